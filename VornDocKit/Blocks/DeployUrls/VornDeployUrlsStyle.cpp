/*
 * Derives the card's display values in one pass: the rows come first, and the count, the empty
 * flag, the hints and the spoken label all follow from those rows, not from the raw entries.
 */
#include "VornDocKit/Blocks/DeployUrls/VornDeployUrlsStyle.h"

#include "VornDocKit/Primitives/VornDocHrefActivation.h"

namespace VornDocKit {

QString VornDeployUrlsStyle::hint(const QString& address) { return VornDocHrefActivation::hint(address); }

VornDeployUrlsStyle VornDeployUrlsStyle::resolve(const QList<VornDocLedgerProperty>& entries)
{
    VornDeployUrlsStyle style;
    style.rows = VornDocLedgerRow::rows(entries);
    style.environmentCount = int(style.rows.size());
    style.isEmpty = style.rows.isEmpty();
    style.countSentence = countSentenceOf(style.environmentCount);
    style.hints.reserve(style.rows.size());
    // Hints stay parallel to rows, index for index: an address that does nothing still appends its
    // empty text.
    for (const VornDocLedgerRow& row : std::as_const(style.rows)) style.hints << hint(row.value);
    style.accessibilityLabel = title() + VornDocCardWords::spokenSeparator() + style.countSentence.toLower();
    return style;
}

} // namespace VornDocKit
