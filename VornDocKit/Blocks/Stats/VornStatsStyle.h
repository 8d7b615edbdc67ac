#pragma once
// The stat row's decisions and geometry: how many tiles, whether a grid is drawn, the least column
// width; and the colour word a tile's value is tinted by. The Mac stat band draws with the chrome's
// `Mac::StatBand` constants besides `statBandMinWidth`.
#include "VornDocKit/Primitives/VornDocColorWord.h"

#include <QString>

#include <optional>

namespace VornDocKit {

struct VornStatItem {
    QString value;
    QString label;
    std::optional<QString> color;

    // The label, a unit separator and the value.
    QString id() const { return label + QChar(0x1f) + value; }
    friend bool operator==(const VornStatItem&, const VornStatItem&) = default;
};

namespace VornStatsMetrics {
inline constexpr double columnMinimum = 120;
inline constexpr double gridSpacing = 10;
inline constexpr double tileSpacing = 4;
inline constexpr double tilePaddingVertical = 14;
inline constexpr double tilePaddingHorizontal = 10;
inline constexpr double valueMinimumScale = 0.6;
inline constexpr double statBandMinWidth = 96;
} // namespace VornStatsMetrics

struct VornStatsStyle {
    int count = 0;
    bool showsGrid = false;
    double columnMinimum = VornStatsMetrics::columnMinimum;

    static VornStatsStyle resolve(int count);
    // The item's colour word, none for no colour or a word the vocabulary does not know.
    static std::optional<VornDocColorWord> word(const VornStatItem& item);

    friend bool operator==(const VornStatsStyle&, const VornStatsStyle&) = default;
};

} // namespace VornDocKit
