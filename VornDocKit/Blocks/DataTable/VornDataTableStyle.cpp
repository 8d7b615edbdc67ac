/*
 * Resolves the inputs of one table into a style, and decides from measured column widths whether
 * the columns fill a width or scroll. Sizes are set only for the dorIdu reading; left unset, they
 * make the font getters fall back on text styles.
 */
#include "VornDocKit/Blocks/DataTable/VornDataTableStyle.h"

#include "VornDocKit/Blocks/DataTable/DataTablePreview.h"
#include "VornDocKit/Blocks/DataTable/TableGridLayout.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <cmath>
#include <numeric>

namespace VornDocKit {

namespace TableM = VornDataTableMetrics;

VornDataTableStyle VornDataTableStyle::resolve(VornDocReadingStyle reading, bool hasCaption, bool hasTotal, bool sortable,
                                               qsizetype rowCount)
{
    VornDataTableStyle style;
    if (reading == VornDocReadingStyle::dorIdu) {
        style.headerSize = TableM::dorIduHeaderSize;
        style.cellSize = TableM::dorIduCellSize;
        style.captionSize = TableM::dorIduCaptionSize;
        style.footerSize = TableM::dorIduFooterSize;
    }
    style.showsCaption = hasCaption;
    style.showsTotal = hasTotal;
    style.sortable = sortable;
    // The row count and the footer words come from one preview, so they cannot disagree.
    const DataTablePreview preview{rowCount};
    style.visibleRowCount = static_cast<int>(preview.visibleRows());
    style.footerText = preview.footerText();
    return style;
}

// With no usable width the ideal widths stand. A fit of 420 accepts fitted widths summing to
// 420.4, within the 0.5 slack for rounding, but at 421 the columns scroll at their ideal widths,
// not the squeezed ones.
VornDataTableStyle::Columns VornDataTableStyle::columns(const std::vector<double>& ideal, std::optional<double> fit)
{
    if (ideal.empty()) return Columns::fill({});
    // The finite test is needed for NaN, which would pass the `<= 0` test.
    if (!fit || !std::isfinite(*fit) || *fit <= 0) return Columns::fill(ideal);
    std::vector<double> fitted = TableGridLayout::fitColumnWidths(ideal, *fit);
    if (fitted.empty()) return Columns::fill(std::move(fitted));
    // The 0.0 start keeps the sum in double; an integer 0 would drop the fractions at each step.
    if (std::accumulate(fitted.begin(), fitted.end(), 0.0) <= *fit + TableM::widthSlack) return Columns::fill(std::move(fitted));
    return Columns::scroll(ideal);
}

namespace {
QFont tableFont(std::optional<double> size, TextStyle textStyle, QFont::Weight weight)
{
    return size ? VornDocFonts::systemFont(*size, weight) : textStyleFont(textStyle, weight);
}
}  // namespace

QFont VornDataTableStyle::headerFont() const { return tableFont(headerSize, TextStyle::caption, QFont::DemiBold); }
QFont VornDataTableStyle::cellFont() const { return tableFont(cellSize, TextStyle::footnote, QFont::Normal); }
// Shares the cells' size and differs only in weight.
QFont VornDataTableStyle::totalFont() const { return tableFont(cellSize, TextStyle::footnote, QFont::DemiBold); }
QFont VornDataTableStyle::captionFont() const { return tableFont(captionSize, TextStyle::caption, QFont::Normal); }
QFont VornDataTableStyle::footerFont() const { return tableFont(footerSize, TextStyle::caption, QFont::Normal); }

} // namespace VornDocKit
