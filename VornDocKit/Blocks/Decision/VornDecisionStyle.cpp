/*
 * Turns a status word, the presence of a date, the number of deciders and the reading style into
 * one VornDecisionStyle value. resolve makes that value; the font methods and tint then read it,
 * with an empty size standing for a system text style.
 */
#include "VornDocKit/Blocks/Decision/VornDecisionStyle.h"

#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"
#include "VornDocKit/Words.h"

namespace VornDocKit {

namespace DecisionM = VornDecisionMetrics;

// Gives the stable name of a verdict. The return after the switch covers a value outside the
// enumerators.
QString VornDecisionStyle::rawValue(Verdict verdict)
{
    switch (verdict) {
    case Verdict::proposed: return QStringLiteral("proposed");
    case Verdict::accepted: return QStringLiteral("accepted");
    case Verdict::rejected: return QStringLiteral("rejected");
    case Verdict::superseded: return QStringLiteral("superseded");
    case Verdict::other: return QStringLiteral("other");
    }
    return QStringLiteral("other");
}

// Inverts rawValue by searching allVerdicts, so a new verdict must be added to that array to be
// found. The match is exact: approved gives nothing here, although verdictFrom reads it as
// accepted.
std::optional<VornDecisionStyle::Verdict> VornDecisionStyle::verdictFromRaw(const QString& raw)
{
    for (Verdict verdict : allVerdicts)
        if (rawValue(verdict) == raw) return verdict;
    return std::nullopt;
}

VornDecisionStyle::Verdict VornDecisionStyle::verdictFrom(const QString& status)
{
    // Folding first lets an authored " Approved " compare equal to approved. Only the ends are
    // trimmed.
    const QString folded = trimSpacesTabsAndNewlines(status).toString().toLower();
    if (folded == u"accepted" || folded == u"approved") return Verdict::accepted;
    if (folded == u"proposed" || folded == u"draft") return Verdict::proposed;
    if (folded == u"rejected" || folded == u"declined") return Verdict::rejected;
    if (folded == u"superseded" || folded == u"deprecated") return Verdict::superseded;
    return Verdict::other;
}

QColor VornDecisionStyle::tint(Verdict verdict, const VornDocEnvironment& environment)
{
    const auto scheme = environment.scheme();
    switch (verdict) {
    case Verdict::proposed: return VornDocColorWords::color(VornDocColorWord::blue, scheme);
    case Verdict::accepted: return VornDocColorWords::color(VornDocColorWord::green, scheme);
    case Verdict::rejected: return VornDocColorWords::color(VornDocColorWord::red, scheme);
    case Verdict::superseded: return VornDocColorWords::color(VornDocColorWord::gray, scheme);
    // Leaves the switch for the accent below, which depends on the theme and not on a colour word.
    case Verdict::other: break;
    }
    return environment.vornTheme.accent;
}

QFont VornDecisionStyle::chipFont() const
{
    // The weight is passed on both paths, so the chip stays semibold in either reading.
    return chipSize ? VornDocFonts::systemFont(*chipSize, QFont::DemiBold) : textStyleFont(TextStyle::caption2, QFont::DemiBold);
}

QFont VornDecisionStyle::metaFont() const
{
    return metaSize ? VornDocFonts::systemFont(*metaSize) : textStyleFont(TextStyle::caption);
}

QFont VornDecisionStyle::bodyFont() const
{
    return bodySize ? VornDocFonts::systemFont(*bodySize) : textStyleFont(TextStyle::footnote);
}

VornDecisionStyle VornDecisionStyle::resolve(const QString& status, bool hasDate, qsizetype deciderCount,
                                             VornDocReadingStyle reading)
{
    VornDecisionStyle style;
    style.verdict = verdictFrom(status);
    // The label keeps the authored case and spacing even though the verdict was read from a folded
    // copy.
    style.chipLabel = status.isEmpty() ? QStringLiteral("status") : status;
    style.showsDate = hasDate;
    style.showsDeciders = deciderCount > 0;
    // In the standard reading the sizes stay empty and the spacing stays 0. Here the spacing
    // becomes 13.5 * (1.65 - 1.2) = 6.075.
    if (reading == VornDocReadingStyle::dorIdu) {
        style.chipSize = DecisionM::dorIduChipSize;
        style.metaSize = DecisionM::dorIduMetaSize;
        style.bodySize = DecisionM::dorIduBodySize;
        style.bodyLineSpacing = DecisionM::dorIduBodyLineSpacing;
        style.dorIdu = true;
    }
    return style;
}

} // namespace VornDocKit
