/*
 * Derives the chips and rows of a fact card first, because the empty flag and the spoken label are
 * both computed from those results, not from the raw input.
 */
#include "VornDocKit/Primitives/VornDocFactCardStyle.h"

namespace VornDocKit {

VornDocFactCardStyle VornDocFactCardStyle::resolve(const QString& title, const QStringList& order, const QList<VornDocFactChip>& facts,
                                                   const QList<VornDocLedgerProperty>& properties)
{
    VornDocFactCardStyle style;
    style.chips = VornDocCardWords::chips(order, facts);
    style.rows = VornDocLedgerRow::rows(properties);
    // The title does not count: a card with only a title is empty.
    style.isEmpty = style.chips.isEmpty() && style.rows.isEmpty();
    style.accessibilityLabel = VornDocCardWords::spokenLabel(
        {title, VornDocCardWords::chipTexts(style.chips, QStringLiteral(", ")), VornDocCardWords::rowTexts(style.rows)});
    return style;
}

} // namespace VornDocKit
