/*
 * Holds every display decision of the card as plain values, so two cards can be compared by
 * comparing their styles. resolve() fills the fields from the raw inputs with the help of the
 * small static functions, and the metrics namespace gives the sizes, nearly all taken from the
 * shared card metrics.
 */
#pragma once
// The CI/CD card's display decisions: the trimmed provider or the muted fallback chip, the ledger of the
// pipeline's settings and their count, the empty arm and the label of its head.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"
#include "VornDocKit/Primitives/VornDocCardWords.h"

#include <optional>

namespace VornDocKit {

struct VornCicdStyle {
    std::optional<QString> provider;
    QString providerLabel;
    // Starts true, as isEmpty does, because a default style has neither provider nor rows;
    // providerLabel stays empty until resolve() fills it.
    bool usesFallbackProvider = true;
    QList<VornDocLedgerRow> rows;
    // Counted from rows rather than from the properties passed in, so the number agrees with the
    // ledger.
    qsizetype settingCount = 0;
    QString countSentence;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("CI/CD"); }
    // Has the same text as title(), so tell the fallback apart by usesFallbackProvider, not by
    // comparing labels.
    static QString fallbackProvider() { return QStringLiteral("CI/CD"); }
    static QString glyph() { return QStringLiteral("refresh-cw"); }
    static QString headSymbol() { return QStringLiteral("arrow.clockwise"); }
    static QString emptyDetail() { return QStringLiteral("no provider, no settings"); }
    static QString emptyCountSentence() { return QStringLiteral("No settings"); }

    static std::optional<QString> providerOf(const std::optional<QString>& provider) { return VornDocCardWords::present(provider); }
    static QString countSentenceOf(qsizetype count)
    {
        return VornDocCardWords::countSentence(count, QStringLiteral("setting"), QStringLiteral("settings"));
    }

    static VornCicdStyle resolve(const std::optional<QString>& provider, const QList<VornDocLedgerProperty>& properties);

    friend bool operator==(const VornCicdStyle&, const VornCicdStyle&) = default;
};

namespace VornCicdMetrics {
inline constexpr double padding = VornDocCardMetrics::padding;
inline constexpr double spacing = VornDocCardMetrics::spacing;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
// The one size set here; the others follow the shared card metrics and change with them.
inline constexpr double chipPaddingHorizontal = 8;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
inline constexpr double keyWidth = VornDocCardMetrics::keyWidth;
inline constexpr double rowSpacing = VornDocCardMetrics::rowSpacing;
inline constexpr double columnSpacing = VornDocCardMetrics::columnSpacing;
} // namespace VornCicdMetrics

} // namespace VornDocKit
