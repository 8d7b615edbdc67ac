#pragma once
// What the features grid decides before it draws: how its columns form (as many of at least 160 pt as
// fit, or an authored count held to one to three) and how many cards it has. A phone-sized page always
// draws one column. Pure.
#include "VornDocKit/Blocks/Features/VornPerClassColumns.h"

#include <optional>

namespace VornDocKit {

namespace VornFeaturesMetrics {
inline constexpr double gridSpacing = 12;
inline constexpr double cardPadding = 14;
inline constexpr double cardSpacing = 8;
inline constexpr double glyphCell = 32;
inline constexpr double glyphSize = 20;
inline constexpr double glyphAlpha = 0.12;
inline constexpr double adaptiveMinimum = 160;
inline constexpr int maxColumns = 3;
} // namespace VornFeaturesMetrics

struct VornFeaturesStyle {
    struct Flow {
        enum class Kind : quint8 { adaptive, fixed };
        Kind kind = Kind::fixed;
        double minimum = 0;  // adaptive: the least column width
        int columns = 1;     // fixed: the column count

        static Flow adaptive(double minimum) { return {Kind::adaptive, minimum, 0}; }
        static Flow fixed(int columns) { return {Kind::fixed, 0, columns}; }
        // The count of a fixed flow; none for an adaptive one.
        std::optional<int> count() const { return kind == Kind::fixed ? std::optional<int>(columns) : std::nullopt; }
        friend bool operator==(const Flow&, const Flow&) = default;
    };

    Flow flow;
    int cardCount = 0;

    // The grid's column descriptions: one per fixed column, or the one adaptive column it repeats.
    int gridItems() const { return flow.kind == Flow::Kind::fixed ? flow.columns : 1; }

    static VornFeaturesStyle resolve(const std::optional<VornPerClassColumns>& columns, VornDocSizeClass sizeClass, int cardCount);

    friend bool operator==(const VornFeaturesStyle&, const VornFeaturesStyle&) = default;
};

} // namespace VornDocKit
