/*
 * Decides what an info card displays, as plain functions that keep no state between calls. An
 * authored word becomes a VornInfoCardState, resolve() joins that state with the content into a
 * comparable style value, and tint() and vornInfoCardPulse() answer separately for badge colour
 * and loading animation. resolve() takes the state already parsed, so stateFromToken() or
 * vornInfoCardState() runs first when the state starts out as text.
 */
#include "VornDocKit/Blocks/InfoCard/VornInfoCardStyle.h"

#include "Platform/ViewKit/AnimationClock.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/Words.h"

#include <cmath>

namespace VornDocKit {

namespace InfoCardM = VornInfoCardMetrics;

QString rawValue(VornInfoCardState state)
{
    switch (state) {
    case VornInfoCardState::standard: return QStringLiteral("standard");
    case VornInfoCardState::loading: return QStringLiteral("loading");
    case VornInfoCardState::empty: return QStringLiteral("empty");
    }
    // Reached only by a value outside the enumerators, such as a cast of 3, which then reads as
    // standard.
    return QStringLiteral("standard");
}

// Inverts rawValue by trying each state, so the spellings live in one place. The match is exact:
// "Loading" gives nullopt here, while stateFromToken folds the case and gives loading.
std::optional<VornInfoCardState> vornInfoCardState(const QString& raw)
{
    for (VornInfoCardState state : allVornInfoCardStates)
        if (rawValue(state) == raw) return state;
    return std::nullopt;
}

VornInfoCardState VornInfoCardStyle::stateFromToken(const std::optional<QString>& word)
{
    const QString folded = trimBlanks(word.value_or(QString())).toString().toLower();
    if (folded == u"loading") return VornInfoCardState::loading;
    if (folded == u"empty") return VornInfoCardState::empty;
    return VornInfoCardState::standard;
}

QColor VornInfoCardStyle::tint(const QString& intent, const QColor& accent, const VornDocEnvironment& environment)
{
    const QString folded = trimBlanks(intent).toString().toLower();
    const auto scheme = environment.scheme();
    if (folded == u"success") return VornDocColorWords::color(VornDocColorWord::green, scheme);
    if (folded == u"warning" || folded == u"warn") return VornDocColorWords::color(VornDocColorWord::orange, scheme);
    if (folded == u"danger" || folded == u"error" || folded == u"critical") return VornDocColorWords::color(VornDocColorWord::red, scheme);
    if (folded == u"info") return accent;
    // An unlisted word still has a badge, because resolve() only asks for a non-blank intent:
    // "note" shows in the secondary ink.
    return inkColor(Ink::secondary, environment);
}

VornInfoCardStyle VornInfoCardStyle::resolve(const QString& intent, const QString& subtitle, const QString& summary,
                                             const std::optional<QString>& image, const QList<VornInfoFact>& facts,
                                             const QStringList& steps, VornInfoCardState state)
{
    VornInfoCardStyle style;
    style.state = state;
    style.showsImage = !trimBlanks(image.value_or(QString())).isEmpty();
    style.showsSubtitle = !trimSpacesTabsAndNewlines(subtitle).isEmpty();
    style.showsSummary = !trimSpacesTabsAndNewlines(summary).isEmpty();
    style.showsBadge = !trimBlanks(intent).isEmpty();
    // Only the list's length counts, not its text: a single blank step still sets showsSteps and
    // hides all the facts.
    style.showsSteps = !steps.isEmpty();
    style.showsFacts = steps.isEmpty() && !facts.isEmpty();
    style.opacity = state == VornInfoCardState::empty ? InfoCardM::emptyOpacity : 1.0;
    style.isRedacted = state == VornInfoCardState::loading;
    return style;
}

double vornInfoCardPulse(double elapsed)
{
    // The To constant goes in before From, so the swing starts at 1.0 and the card begins at full
    // strength.
    return Platform::ViewKit::swing(elapsed, InfoCardM::loadingPulseSeconds, InfoCardM::loadingPulseTo, InfoCardM::loadingPulseFrom);
}

} // namespace VornDocKit
