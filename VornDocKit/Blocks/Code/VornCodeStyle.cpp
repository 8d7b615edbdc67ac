/*
 * Turns the reading style and the presence of a language, path or highlights into one value that
 * the card draws from, and maps card kinds to names and back.
 */
#include "VornDocKit/Blocks/Code/VornCodeStyle.h"

#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

namespace VornDocKit {

namespace CodeM = VornCodeMetrics;

QString VornCodeStyle::rawValue(Card card)
{
    return card == Card::dorIdu ? QStringLiteral("dorIdu") : QStringLiteral("standard");
}

// Searches by way of rawValue(), so both directions share one spelling; the match is
// case-sensitive, and an unknown name gives nullopt.
std::optional<VornCodeStyle::Card> VornCodeStyle::cardFromRaw(const QString& raw)
{
    for (Card card : allCards)
        if (rawValue(card) == raw) return card;
    return std::nullopt;
}

QFont VornCodeStyle::font() const
{
    if (!codeSize) return textStyleMonoFont(TextStyle::footnote);
    return VornDocTypography::monospaced(VornDocFonts::systemFont(*codeSize));
}

VornCodeStyle VornCodeStyle::resolve(VornDocReadingStyle reading, bool hasLanguage, bool hasPath, qsizetype highlightCount)
{
    VornCodeStyle style;
    style.showsHeader = hasLanguage || hasPath;
    style.showsLanguage = hasLanguage;
    style.showsPath = hasPath;
    style.highlights = highlightCount > 0;
    // The standard branch leaves codeSize unset and lineSpacing at 0, so font() falls back to the
    // footnote style; dorIdu sets 12.5 and 5.
    if (reading == VornDocReadingStyle::dorIdu) {
        style.card = Card::dorIdu;
        style.codeSize = CodeM::dorIduCodeSize;
        style.lineSpacing = CodeM::dorIduLineSpacing;
        style.paddingVertical = CodeM::dorIduPaddingVertical;
        style.paddingHorizontal = CodeM::dorIduPaddingHorizontal;
        style.cornerRadius = CodeM::dorIduRadius;
    } else {
        style.paddingVertical = CodeM::standardPadding;
        style.paddingHorizontal = CodeM::standardPadding;
        style.cornerRadius = CodeM::standardRadius;
    }
    return style;
}

} // namespace VornDocKit
