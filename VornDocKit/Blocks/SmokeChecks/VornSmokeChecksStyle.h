#pragma once
// The smoke-check card's display decisions: the trimmed script, one row per check whose method and path
// are not blank (numbered over the rows kept), the tone of each method and expected status, the count,
// the placard arm and the card's spoken label.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornDocKit {

struct VornSmokeCheck {
    QString method;
    QString path;
    std::uint16_t expected = 0;
    friend bool operator==(const VornSmokeCheck&, const VornSmokeCheck&) = default;
};

// The kind of request a method makes.
enum class VornSmokeMethodTone : quint8 { read, write, destructive, other };
// Whether the expected status is a 2xx.
enum class VornSmokeStatusTone : quint8 { success, other };
QString rawValue(VornSmokeMethodTone tone);
QString rawValue(VornSmokeStatusTone tone);

struct VornSmokeChecksRow {
    int index = 0;
    QString method;  // trimmed, as the author cased it
    QString path;
    std::uint16_t expected = 0;
    VornSmokeMethodTone methodTone = VornSmokeMethodTone::other;
    VornSmokeStatusTone statusTone = VornSmokeStatusTone::other;
    friend bool operator==(const VornSmokeChecksRow&, const VornSmokeChecksRow&) = default;
};

struct VornSmokeChecksStyle {
    std::optional<QString> script;
    QList<VornSmokeChecksRow> rows;
    QString countSentence;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Smoke Checks"); }
    static QString emptyCountSentence() { return QStringLiteral("No checks"); }
    static QString emptyDetail() { return QStringLiteral("no script, no checks"); }
    static QString glyph() { return QStringLiteral("check-circle"); }
    static QString headSymbol() { return QStringLiteral("checkmark.circle"); }

    static std::optional<QString> trimmedScript(const std::optional<QString>& text);
    static VornSmokeMethodTone methodTone(const QString& method);
    static VornSmokeStatusTone statusTone(std::uint16_t status);
    static QString countSentenceOf(qsizetype count);

    static VornSmokeChecksStyle resolve(const std::optional<QString>& script, const QList<VornSmokeCheck>& checks);

    friend bool operator==(const VornSmokeChecksStyle&, const VornSmokeChecksStyle&) = default;
};

namespace VornSmokeChecksMetrics {
inline constexpr double padding = VornDocCardMetrics::padding;
inline constexpr double spacing = VornDocCardMetrics::spacing;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
inline constexpr double chipPaddingHorizontal = 8;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
inline constexpr double rowSpacing = VornDocCardMetrics::rowSpacing;
inline constexpr double columnSpacing = 10;
inline constexpr double methodWidth = 64;
inline constexpr double pillPaddingHorizontal = 6;
inline constexpr double pillPaddingVertical = 2;
inline constexpr double pillCornerRadius = 4;
inline constexpr double pillTintAlpha = 0.14;
}  // namespace VornSmokeChecksMetrics

}  // namespace VornDocKit
