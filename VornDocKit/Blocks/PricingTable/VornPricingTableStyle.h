#pragma once
// What the pricing table decides before it draws: whether anything shows, whether the header row does,
// and which tiers are featured (named by `highlight`, or written in bold) and which one is the viewer's
// own (named by `current`). Only column 0 is ever compared. Pure.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace VornDocKit {

namespace VornPricingTableMetrics {
inline constexpr double cellPaddingHorizontal = 12;
inline constexpr double cellPaddingVertical = 10;
inline constexpr double cornerRadius = 10;
inline constexpr double rowDividerOpacity = 0.5;
inline constexpr double featuredFillOpacity = 0.08;
inline constexpr double markFillOpacity = 0.16;
inline constexpr double markPaddingHorizontal = 8;
inline constexpr double markPaddingVertical = 2;
inline constexpr double markSpacing = 8;
} // namespace VornPricingTableMetrics

using VornPricingRows = std::vector<QStringList>;

struct VornPricingTableStyle {
    static inline const QString currentMark = QStringLiteral("Current");

    bool showsTable = false;
    bool showsHeader = false;
    int rowCount = 0;
    QList<int> featuredRows;
    QList<int> currentRows;

    bool isFeatured(int row) const { return featuredRows.contains(row); }
    bool isCurrent(int row) const { return currentRows.contains(row); }

    static VornPricingTableStyle resolve(int headerCount, const VornPricingRows& rows, const std::optional<QString>& highlight,
                                         const std::optional<QString>& current);
    // Wrapped in two asterisks each side, with something left inside: "**Pro**".
    static bool isBold(const QString& text);
    // The name without its bold wrapper, trimmed.
    static QString tierName(const QString& text);
    // Whether a wanted name picks a row's column-0 text: case, surrounding blanks and a bold wrapper aside.
    static bool matches(const std::optional<QString>& wanted, const QString& cell);

    friend bool operator==(const VornPricingTableStyle&, const VornPricingTableStyle&) = default;
};

} // namespace VornDocKit
