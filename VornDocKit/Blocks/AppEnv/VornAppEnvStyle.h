#pragma once
// The app environment card's display decisions: one row per named variable, trimmed, with its description
// or none and whether it is required, the count and required sentences, and the card's spoken label. The
// card lists names only: a value or default never reaches it.
#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornAppEnvVar {
    QString name;
    std::optional<QString> description;
    bool required = false;
    friend bool operator==(const VornAppEnvVar&, const VornAppEnvVar&) = default;
};

struct VornAppEnvRow {
    int index = 0;
    QString name;
    std::optional<QString> description;
    bool isRequired = false;
    int id() const { return index; }
    friend bool operator==(const VornAppEnvRow&, const VornAppEnvRow&) = default;
};

struct VornAppEnvStyle {
    QList<VornAppEnvRow> rows;
    bool isEmpty = true;
    QString countSentence;
    int requiredCount = 0;
    std::optional<QString> requiredLabel;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Environment"); }
    static QString headSymbol() { return QStringLiteral("gearshape"); }
    static QString glyph() { return QStringLiteral("settings"); }
    static QString emptyDetail() { return QStringLiteral("no variables declared"); }
    static QString requiredWord() { return QStringLiteral("required"); }
    static QString emptyCountSentence() { return QStringLiteral("No variables"); }

    static VornAppEnvStyle resolve(const QList<VornAppEnvVar>& vars);

    friend bool operator==(const VornAppEnvStyle&, const VornAppEnvStyle&) = default;
};

namespace VornAppEnvMetrics {
inline constexpr double padding = 12;
inline constexpr double spacing = 8;
inline constexpr double headSpacing = 6;
inline constexpr double headGlyph = 16;
inline constexpr double rowSpacing = 8;
inline constexpr double rowLabelSpacing = 8;
inline constexpr double rowTextSpacing = 2;
inline constexpr double pillPaddingHorizontal = 6;
inline constexpr double pillPaddingVertical = 2;
inline constexpr double pillCornerRadius = 4;
inline constexpr double pillTintAlpha = 0.14;
inline constexpr double cornerRadius = 8;
} // namespace VornAppEnvMetrics

} // namespace VornDocKit
