#pragma once
// The column grid's one decision: two cards to a row that share the width, or, when two readable cards
// cannot both fit the width measured for the block, the same grid scrolling sideways with every card at
// least 140 pt wide. The rule is the kit's grid overflow rule; the rows and the lone last card's empty
// partner follow from the count.
#include <QList>

#include <optional>

namespace VornDocKit {

namespace VornColumnsMetrics {
inline constexpr double columnSpacing = 12;
inline constexpr double rowSpacing = 12;
inline constexpr double cardPadding = 12;
inline constexpr double cardCornerRadius = 8;
inline constexpr double minColumnWidth = 140;
inline constexpr int cellsPerRow = 2;
} // namespace VornColumnsMetrics

struct VornColumnsStyle {
    // The width before any measurement.
    static constexpr double unknownWidth = -1;

    bool scrolls = false;
    // While scrolling, the least width of every card; none when the cards share the width.
    std::optional<double> cellWidth;
    // The cell positions of each row, two at most.
    QList<QList<int>> rows;
    bool padsLastRow = false;
    bool isEmpty = true;

    static VornColumnsStyle resolve(int count, double availableWidth);

    friend bool operator==(const VornColumnsStyle&, const VornColumnsStyle&) = default;
};

} // namespace VornDocKit
