#pragma once
// The data table's grid: one width per column shared by every row, one height per row shared by its
// cells, no gaps. A column is as wide as its widest cell (at most 360); the columns then stretch or
// squeeze to the width to fit, or keep their ideal widths and make the grid wider than its place, which
// the table turns into sideways scrolling. Measuring cells is the dear part, so one cache keeps the ideal
// widths and, per available width in half points, the column widths and row heights.
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace VornDocKit {

class TableGridLayout {
public:
    // The cells the grid places, in row-major order, `columnCount` to a row.
    class Subviews {
    public:
        virtual ~Subviews() = default;
        virtual qsizetype count() const = 0;
        // The size cell `index` wants: unconstrained for no width, else wrapped to that width.
        virtual QSizeF sizeThatFits(qsizetype index, std::optional<double> width) const = 0;
    };

    struct Metrics {
        std::vector<double> columnWidths;
        std::vector<double> rowHeights;
        friend bool operator==(const Metrics&, const Metrics&) = default;
    };

    struct Cache {
        std::optional<std::vector<double>> ideal;
        std::unordered_map<int, Metrics> byWidth;
    };

    int columnCount = 0;
    // The width to fit the columns into; none: the width the grid is offered.
    std::optional<double> fitWidth;

    static Cache makeCache() { return {}; }
    // Every change of the cells measures afresh.
    static void updateCache(Cache& cache) { cache = {}; }

    QSizeF sizeThatFits(std::optional<double> proposedWidth, const Subviews& subviews, Cache& cache) const;
    // Calls `place` with each cell's index and box, rows top to bottom, cells left to right.
    void placeSubviews(const QRectF& bounds, const Subviews& subviews, Cache& cache,
                       const std::function<void(qsizetype index, const QRectF& box)>& place) const;
    const Metrics& metrics(const Subviews& subviews, std::optional<double> availableWidth, Cache& cache) const;

    // The cache key of an available width: half points, rounded half away from zero; -1 for none, for
    // a width of 0 or less and for one that is not finite.
    static int widthKey(std::optional<double> width);
    // Ideal widths stretched to `available`, or squeezed into it down to the 96-point floor.
    static std::vector<double> fitColumnWidths(const std::vector<double>& ideal, double available);
};

} // namespace VornDocKit
