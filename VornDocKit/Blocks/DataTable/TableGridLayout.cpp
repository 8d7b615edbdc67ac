/*
 * Lays out a flat list of cells, row by row, as a grid with shared column widths and row heights.
 * Sizing and placing both go through metrics(), which measures the cells and keeps the result per
 * width in the caller's cache, so placing at a width already sized needs no new measuring. A set
 * fitWidth takes precedence over the proposed width and the bounds in both.
 */
#include "VornDocKit/Blocks/DataTable/TableGridLayout.h"

#include "VornDocKit/Blocks/DataTable/VornDataTableStyle.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace VornDocKit {

namespace GridM = VornDataTableMetrics;

int TableGridLayout::widthKey(std::optional<double> width)
{
    if (!width || !std::isfinite(*width) || *width <= 0) return -1;
    return static_cast<int>(std::round(*width * 2));
}

std::vector<double> TableGridLayout::fitColumnWidths(const std::vector<double>& ideal, double available)
{
    if (ideal.empty()) return {};
    const double sum = std::accumulate(ideal.begin(), ideal.end(), 0.0);
    std::vector<double> widths(ideal.size());
    // With room to spare the columns grow in proportion to fill the width: ideals of 50 and 100 in
    // 300 become 100 and 200. If all ideals are 0 there is no proportion to keep, and each column
    // gets an equal part.
    if (sum <= available) {
        for (size_t i = 0; i < ideal.size(); ++i)
            widths[i] = sum > 0 ? available / sum * ideal[i] : available / static_cast<double>(ideal.size());
        return widths;
    }
    // Squeeze: columns that fit their share keep their ideal width; when none of the rest does, they
    // share what is left in proportion, none below the floor.
    std::vector<size_t> open(ideal.size());
    std::iota(open.begin(), open.end(), size_t{0});
    double remaining = available;
    // Ideals of 40, 200 and 300 in 300: the share is 100, so 40 is kept and 260 is left. The share
    // is now 130, which neither of the others fits, so they get 260 × 200 / 500 = 104 and 156.
    // Each round settles a column or ends the loop. The floor is applied last and can take the
    // total past the available width.
    while (!open.empty()) {
        const double share = remaining / static_cast<double>(open.size());
        std::vector<size_t> still;
        double kept = 0;
        for (size_t column : open) {
            if (ideal[column] <= share) {
                widths[column] = ideal[column];
                kept += ideal[column];
            } else {
                still.push_back(column);
            }
        }
        if (still.size() == open.size()) {
            double openSum = 0;
            for (size_t column : open) openSum += ideal[column];
            for (size_t column : open)
                widths[column] = std::max(openSum > 0 ? remaining * ideal[column] / openSum : 0.0, GridM::minColumnWidth);
            break;
        }
        remaining -= kept;
        open = std::move(still);
    }
    return widths;
}

// Needs a columnCount above 0, as it divides by it; both callers test that first. The result
// refers into the cache and is good only as long as its entry. The cells' contents are not part of
// the key, so a cache serves one set of cells.
const TableGridLayout::Metrics& TableGridLayout::metrics(const Subviews& subviews, std::optional<double> availableWidth,
                                                         Cache& cache) const
{
    const int key = widthKey(availableWidth);
    if (const auto found = cache.byWidth.find(key); found != cache.byWidth.end()) return found->second;
    const qsizetype count = subviews.count();
    const auto columns = static_cast<size_t>(columnCount);
    // Ideal widths do not depend on the width available, so they are measured once and used again
    // for each new width.
    if (!cache.ideal || cache.ideal->size() != columns) {
        std::vector<double> ideal(columns, 0.0);
        for (qsizetype i = 0; i < count; ++i) {
            double& column = ideal[static_cast<size_t>(i % columnCount)];
            column = std::max(column, subviews.sizeThatFits(i, std::nullopt).width());
        }
        // The cap keeps one very long cell from claiming most of the table when widths are shared
        // out.
        for (double& width : ideal) width = std::min(width, GridM::maxColumnWidth);
        cache.ideal = std::move(ideal);
    }
    Metrics metrics;
    metrics.columnWidths = VornDataTableStyle::columns(*cache.ideal, availableWidth).widths;
    // Rounds up so that a last row with gaps counts: 7 cells in 3 columns give (7 + 2) / 3 = 3
    // rows.
    metrics.rowHeights.assign(static_cast<size_t>((count + columnCount - 1) / columnCount), 0.0);
    for (qsizetype i = 0; i < count; ++i) {
        const double width = metrics.columnWidths[static_cast<size_t>(i % columnCount)];
        double& row = metrics.rowHeights[static_cast<size_t>(i / columnCount)];
        // Heights come after the widths because a cell is measured at its column's final width,
        // where its text may wrap. The tallest cell sets the row.
        row = std::max(row, subviews.sizeThatFits(i, width).height());
    }
    return cache.byWidth.emplace(key, std::move(metrics)).first->second;
}

QSizeF TableGridLayout::sizeThatFits(std::optional<double> proposedWidth, const Subviews& subviews, Cache& cache) const
{
    if (columnCount <= 0 || subviews.count() == 0) return {0, 0};
    const Metrics& grid = metrics(subviews, fitWidth ? fitWidth : proposedWidth, cache);
    return {std::accumulate(grid.columnWidths.begin(), grid.columnWidths.end(), 0.0),
            std::accumulate(grid.rowHeights.begin(), grid.rowHeights.end(), 0.0)};
}

void TableGridLayout::placeSubviews(const QRectF& bounds, const Subviews& subviews, Cache& cache,
                                    const std::function<void(qsizetype, const QRectF&)>& place) const
{
    const qsizetype count = subviews.count();
    if (columnCount <= 0 || count == 0) return;
    const Metrics& grid = metrics(subviews, fitWidth ? fitWidth : std::optional<double>(bounds.width()), cache);
    double y = bounds.top();
    for (size_t row = 0; row < grid.rowHeights.size(); ++row) {
        double x = bounds.left();
        for (size_t column = 0; column < grid.columnWidths.size(); ++column) {
            const qsizetype index = static_cast<qsizetype>(row) * columnCount + static_cast<qsizetype>(column);
            // Cells run out only in the last row: with 7 cells in 3 columns, index 7 ends the
            // placing.
            if (index >= count) return;
            // Each cell gets the full height of its row, not just its own.
            place(index, QRectF(x, y, grid.columnWidths[column], grid.rowHeights[row]));
            x += grid.columnWidths[column];
        }
        y += grid.rowHeights[row];
    }
}

} // namespace VornDocKit
