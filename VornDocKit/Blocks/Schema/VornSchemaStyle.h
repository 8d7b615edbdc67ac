#pragma once
// The schema card's display decisions: the trimmed name ("Schema" when none is written), one grid row
// per named field through the model's row rule (a blank type reads "string"), the field count and the
// head's spoken label.
#include "VornDocKit/Blocks/Model/VornModelStyle.h"
#include "VornDocKit/Primitives/VornDocCardMetrics.h"
#include "VornDocKit/Primitives/VornDocSchemaGrid.h"

namespace VornDocKit {

struct VornSchemaStyle : VornFieldCardStyle {
    static QString defaultName() { return QStringLiteral("Schema"); }
    static QString tag() { return QStringLiteral("schema"); }
    static QString headSymbol() { return QStringLiteral("square.3.layers.3d"); }

    static VornSchemaStyle resolve(const std::optional<QString>& name, const QList<VornModelField>& fields);

    friend bool operator==(const VornSchemaStyle&, const VornSchemaStyle&) = default;
};

// The field grid is the model card's: its rows, columns and pills take that card's numbers.
namespace VornSchemaMetrics {
inline constexpr double padding = VornDocCardMetrics::padding;
inline constexpr double spacing = VornDocCardMetrics::spacing;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double rowSpacing = VornModelMetrics::rowSpacing;
inline constexpr double columnSpacing = VornModelMetrics::columnSpacing;
inline constexpr double nameColumnWidth = VornModelMetrics::nameColumnWidth;
inline constexpr double typeColumnWidth = VornModelMetrics::typeColumnWidth;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
inline constexpr double tagPaddingHorizontal = 6;
inline constexpr double tagPaddingVertical = 1;
inline constexpr double tagCornerRadius = 4;
inline constexpr double pillSpacing = VornModelMetrics::pillSpacing;
inline constexpr double pillPaddingHorizontal = VornModelMetrics::pillPaddingHorizontal;
inline constexpr double pillPaddingVertical = VornModelMetrics::pillPaddingVertical;
inline constexpr double pillCornerRadius = VornModelMetrics::pillCornerRadius;
inline constexpr double pillTintAlpha = VornModelMetrics::pillTintAlpha;
inline constexpr double chipPaddingHorizontal = VornDocCardMetrics::chipPaddingHorizontal;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
}  // namespace VornSchemaMetrics

}  // namespace VornDocKit
