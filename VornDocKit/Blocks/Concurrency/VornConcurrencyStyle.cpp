/*
 * Works out what the card shows in one pass. The chips come first, and the count, sentence, rows,
 * empty flag and spoken label are then read from them, so they cannot disagree; the order of the
 * steps matters for that reason.
 */
#include "VornDocKit/Blocks/Concurrency/VornConcurrencyStyle.h"

namespace VornDocKit {

const QStringList& VornConcurrencyStyle::chipOrder()
{
    // resolve() pairs its values with these same four names, so a name changed here has to change
    // there too.
    static const QStringList order{QStringLiteral("type"), QStringLiteral("hard_limit"), QStringLiteral("soft_limit"), QStringLiteral("https")};
    return order;
}

VornConcurrencyStyle VornConcurrencyStyle::resolve(const std::optional<QString>& concurrencyType, std::optional<std::uint32_t> hardLimit,
                                                   std::optional<std::uint32_t> softLimit, bool forceHttps)
{
    VornConcurrencyStyle style;
    // The limits are shown as authored, never checked against each other.
    style.chips = VornDocCardWords::chips(chipOrder(), {{QStringLiteral("type"), word(concurrencyType)},
                                                        {QStringLiteral("hard_limit"), numberWord(hardLimit)},
                                                        {QStringLiteral("soft_limit"), numberWord(softLimit)},
                                                        {QStringLiteral("https"), forceHttps ? httpsForced() : QString()}});
    // Counts chips and not numeric limits: forced HTTPS alone gives 1.
    style.limitCount = style.chips.size();
    style.countSentence = countSentenceOf(style.limitCount);
    style.chipRows = VornDocCardWords::chipRows(style.chips, chipsPerRow);
    style.isEmpty = style.chips.isEmpty();
    // Limits of 25 and 20 read as the title, the lowered count sentence, then the text of both
    // chips; the empty arm stops after the sentence.
    style.accessibilityLabel = style.isEmpty ? title() + VornDocCardWords::spokenSeparator() + style.countSentence.toLower()
                                             : title() + QStringLiteral(", ") + style.countSentence.toLower() +
                                                   VornDocCardWords::spokenSeparator() +
                                                   VornDocCardWords::chipTexts(style.chips, QStringLiteral(", "));
    return style;
}

} // namespace VornDocKit
