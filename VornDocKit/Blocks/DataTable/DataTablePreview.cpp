/*
 * Words the footer with the count of all rows, not of the hidden ones: 21 rows read as 21.
 */
#include "VornDocKit/Blocks/DataTable/DataTablePreview.h"

namespace VornDocKit {

std::optional<QString> DataTablePreview::footerText() const
{
    if (rowCount <= previewRows) return std::nullopt;
    return QString::number(rowCount) + QStringLiteral(" rows · open as spreadsheet");
}

} // namespace VornDocKit
