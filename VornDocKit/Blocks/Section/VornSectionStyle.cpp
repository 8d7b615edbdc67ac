/*
 * Turns the block's raw words into display decisions, and the decided background into a colour.
 * resolve() takes no environment, so a style is plain comparable data; color() brings in the
 * accent, chrome and scheme later, when the card asks for its fill. Absent input is accepted
 * throughout, and no word is refused: what can't be matched falls to the default tint, and a blank
 * line becomes no line.
 */
#include "VornDocKit/Blocks/Section/VornSectionStyle.h"

#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/Words.h"

namespace VornDocKit {

namespace {

// Scales the alpha the colour already has instead of replacing it: a colour with alpha 0.5 scaled
// by 0.5 ends at 0.25, and a clear one stays clear.
QColor sectionTint(QColor color, double alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

} // namespace

std::optional<QString> nonBlankLine(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    QString trimmed = trimSpacesAndTabs(*text).toString();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

namespace VornSectionBackgrounds {

QString rawValue(VornSectionBackground background)
{
    switch (background) {
    case VornSectionBackground::defaultTint: return QStringLiteral("default");
    case VornSectionBackground::muted: return QStringLiteral("muted");
    case VornSectionBackground::dark: return QStringLiteral("dark");
    case VornSectionBackground::accent: return QStringLiteral("accent");
    case VornSectionBackground::warning: return QStringLiteral("warning");
    case VornSectionBackground::danger: return QStringLiteral("danger");
    case VornSectionBackground::success: return QStringLiteral("success");
    case VornSectionBackground::none: return QStringLiteral("none");
    }
    return QStringLiteral("default");
}

VornSectionBackground named(const std::optional<QString>& word)
{
    if (!word) return VornSectionBackground::defaultTint;
    // Trimming and lowering first lets the plain comparisons below suffice: " Grey " becomes
    // "grey" and gives muted.
    const QString w = trimSpacesAndTabs(*word).toString().toLower();
    using B = VornSectionBackground;
    if (w == u"muted" || w == u"gray" || w == u"grey") return B::muted;
    if (w == u"dark") return B::dark;
    if (w == u"accent" || w == u"primary") return B::accent;
    if (w == u"warning" || w == u"warn") return B::warning;
    if (w == u"danger" || w == u"error") return B::danger;
    if (w == u"success") return B::success;
    if (w == u"none" || w == u"transparent") return B::none;
    // "default" and the empty word have no test of their own; they land here with the unknown
    // words.
    return B::defaultTint;
}

QColor color(VornSectionBackground background, const QColor& accent, const VornDocEnvironment& environment)
{
    using Source = VornChromeColorStyle::Source;
    const auto role = [&](VornChromeRole r) { return VornChromeColorStyle{Source::of(r)}.resolve(environment); };
    // Warning, danger and success share one thin wash of a colour picked for the current scheme.
    const auto system = [&](VornDocColorWord word) {
        return sectionTint(VornDocColorWords::color(word, environment.scheme()), 0.08);
    };
    switch (background) {
    case VornSectionBackground::defaultTint: return sectionTint(role(VornChromeRole::docCard), 0.5);
    case VornSectionBackground::muted: return role(VornChromeRole::docCard);
    case VornSectionBackground::dark: return role(VornChromeRole::docInset);
    case VornSectionBackground::accent: return sectionTint(accent, 0.08);
    case VornSectionBackground::warning: return system(VornDocColorWord::orange);
    case VornSectionBackground::danger: return system(VornDocColorWord::red);
    case VornSectionBackground::success: return system(VornDocColorWord::green);
    // Alpha 0 is what the card's paint tests for to skip the fill.
    case VornSectionBackground::none: return Qt::transparent;
    }
    return Qt::transparent;
}

} // namespace VornSectionBackgrounds

VornSectionStyle VornSectionStyle::resolve(const std::optional<QString>& bg, const std::optional<QString>& headline,
                                           const std::optional<QString>& subtitle, int childCount, bool isCapped)
{
    VornSectionStyle style;
    style.background = VornSectionBackgrounds::named(bg);
    style.headline = nonBlankLine(headline);
    style.subtitle = nonBlankLine(subtitle);
    // Uses the trimmed lines, so a blank headline with a subtitle still has a head, and two blank
    // lines have none.
    style.hasHead = style.headline || style.subtitle;
    style.isCapped = isCapped;
    style.isEmpty = childCount == 0;
    return style;
}

} // namespace VornDocKit
