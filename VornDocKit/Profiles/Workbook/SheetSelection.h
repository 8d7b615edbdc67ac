#pragma once
// The grid's rectangular selection as plain values, and the rules that move, extend and clamp it like a
// spreadsheet's. Row −1 is the heading row; data rows count across the whole sheet, loaded or not.
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace VornDocKit {

struct SheetCell {
    int row = 0;
    int col = 0;
    friend constexpr bool operator==(SheetCell, SheetCell) = default;
};
inline size_t qHash(SheetCell c, size_t seed = 0) { return qHashMulti(seed, c.row, c.col); }

// Inclusive on all four sides.
struct SheetRect {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    friend constexpr bool operator==(const SheetRect&, const SheetRect&) = default;

    struct Size {
        int rows;
        int cols;
        friend constexpr bool operator==(Size, Size) = default;
    };
    constexpr bool contains(int row, int col) const { return top <= row && row <= bottom && left <= col && col <= right; }
    constexpr Size size() const { return {bottom - top + 1, right - left + 1}; }
};

struct SheetGridBounds {
    int rowCount = 0;
    int colCount = 0;
    int pageRows = 20;
    friend constexpr bool operator==(const SheetGridBounds&, const SheetGridBounds&) = default;
};

enum class SheetMove { up, down, left, right, pageUp, pageDown, home, end };
QString rawValue(SheetMove move);
// The move a raw value names exactly ("pageUp"); any other text, in any other case, names none.
std::optional<SheetMove> sheetMove(const QString& rawValue);

struct SheetSelection {
    SheetCell anchor;
    SheetCell focus;
    friend constexpr bool operator==(const SheetSelection&, const SheetSelection&) = default;

    static constexpr int headerRow = -1;
    static constexpr int defaultPageRows = 20;

    SheetRect rect() const;
    static SheetCell clamp(SheetCell cell, const SheetGridBounds& bounds);
    static SheetSelection select(SheetCell cell, const SheetGridBounds& bounds);
    // The whole column, from the heading row to the last row.
    static SheetSelection column(int column, const SheetGridBounds& bounds);
    SheetSelection extended(SheetCell target, const SheetGridBounds& bounds) const;
    SheetSelection moved(SheetMove move, const SheetGridBounds& bounds, bool extend) const;
};
inline size_t qHash(const SheetSelection& s, size_t seed = 0) { return qHashMulti(seed, s.anchor, s.focus); }

}  // namespace VornDocKit
