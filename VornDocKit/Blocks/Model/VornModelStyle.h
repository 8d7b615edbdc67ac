#pragma once
// The model card's display decisions: the trimmed name (or "Model"), the drawn field rows through the
// shared schema rows, the count text and the sentence the head reads as. Pure, no environment. The schema
// card resolves its fields the same way, under its own name.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"
#include "VornDocKit/Primitives/VornDocSchemaGrid.h"

#include <optional>

namespace VornDocKit {

// A card of named fields: the trimmed name, else `fallbackName`; one row per named field (a blank type
// reads "string"); the count and its sentence; the head read as the name and the count.
struct VornFieldCardStyle {
    QString name;
    QList<VornModelRow> rows;
    bool isEmpty = true;
    int fieldCount = 0;
    QString fieldCountLabel;
    QString accessibilityLabel;

    static QString defaultFieldType() { return QStringLiteral("string"); }
    static QString emptyCountLabel() { return QStringLiteral("No fields"); }
    static QString emptyDetail() { return QStringLiteral("no fields declared"); }

    static VornFieldCardStyle resolve(const std::optional<QString>& name, const QList<VornModelField>& fields,
                                      const QString& fallbackName);

    friend bool operator==(const VornFieldCardStyle&, const VornFieldCardStyle&) = default;
};

struct VornModelStyle : VornFieldCardStyle {
    static QString defaultName() { return QStringLiteral("Model"); }
    static QString headSymbol() { return QStringLiteral("cylinder.split.1x2"); }

    static VornModelStyle resolve(const std::optional<QString>& name, const QList<VornModelField>& fields);

    friend bool operator==(const VornModelStyle&, const VornModelStyle&) = default;
};

namespace VornModelMetrics {
inline constexpr double padding = VornDocCardMetrics::padding;
inline constexpr double spacing = VornDocCardMetrics::spacing;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double rowSpacing = 8;
inline constexpr double columnSpacing = 10;
inline constexpr double nameColumnWidth = 132;
inline constexpr double typeColumnWidth = 132;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
inline constexpr double pillSpacing = 6;
inline constexpr double pillPaddingHorizontal = 6;
inline constexpr double pillPaddingVertical = 2;
inline constexpr double pillCornerRadius = 4;
inline constexpr double pillTintAlpha = 0.14;
inline constexpr double chipPaddingHorizontal = VornDocCardMetrics::chipPaddingHorizontal;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
} // namespace VornModelMetrics

} // namespace VornDocKit
