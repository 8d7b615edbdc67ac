#pragma once
// The schema card's display decisions: the trimmed name ("Schema" when none is written), one grid row
// per named field through the model's row rule (a blank type reads "string"), the field count and the
// head's spoken label.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"
#include "VornDocKit/Primitives/VornDocSchemaGrid.h"

#include <optional>

namespace VornDocKit {

struct VornSchemaStyle {
    QString name;
    QList<VornModelRow> rows;
    bool isEmpty = true;
    int fieldCount = 0;
    QString fieldCountLabel;
    QString accessibilityLabel;

    static QString defaultName() { return QStringLiteral("Schema"); }
    static QString defaultFieldType() { return QStringLiteral("string"); }
    static QString tag() { return QStringLiteral("schema"); }
    static QString emptyCountLabel() { return QStringLiteral("No fields"); }
    static QString emptyDetail() { return QStringLiteral("no fields declared"); }
    static QString headSymbol() { return QStringLiteral("square.3.layers.3d"); }

    static VornSchemaStyle resolve(const std::optional<QString>& name, const QList<VornModelField>& fields);

    friend bool operator==(const VornSchemaStyle&, const VornSchemaStyle&) = default;
};

namespace VornSchemaMetrics {
inline constexpr double padding = VornDocCardMetrics::padding;
inline constexpr double spacing = VornDocCardMetrics::spacing;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double rowSpacing = 8;
inline constexpr double columnSpacing = 10;
inline constexpr double nameColumnWidth = 132;
inline constexpr double typeColumnWidth = 132;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
inline constexpr double tagPaddingHorizontal = 6;
inline constexpr double tagPaddingVertical = 1;
inline constexpr double tagCornerRadius = 4;
inline constexpr double pillSpacing = 6;
inline constexpr double pillPaddingHorizontal = 6;
inline constexpr double pillPaddingVertical = 2;
inline constexpr double pillCornerRadius = 4;
inline constexpr double pillTintAlpha = 0.14;
inline constexpr double chipPaddingHorizontal = VornDocCardMetrics::chipPaddingHorizontal;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
}  // namespace VornSchemaMetrics

}  // namespace VornDocKit
