#pragma once
// Every display decision of the `::gate` access-code card, and its geometry. The card is a picture of a
// form: its button is disabled by rule and nothing in the kit ever posts the code.
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornGateStyle {
    bool showsTitle = false;
    bool showsSubtitle = false;
    bool showsError = false;
    // Trimmed, or the default when blank: never empty.
    QString fieldLabel;
    QString submitLabel;
    QString submitAccessibilityLabel;

    // The kit never enables the submit button.
    bool isSubmitEnabled() const { return false; }

    static QString defaultFieldLabel() { return QStringLiteral("Access code"); }
    static QString defaultSubmitLabel() { return QStringLiteral("Unlock"); }

    // Texts are trimmed of horizontal blanks only: a title of a line break alone is drawn. The action is
    // no input, as nothing reads it.
    static VornGateStyle resolve(const std::optional<QString>& title, const std::optional<QString>& subtitle,
                                 const std::optional<QString>& fieldLabel, const std::optional<QString>& submitLabel,
                                 const std::optional<QString>& error);

    friend bool operator==(const VornGateStyle&, const VornGateStyle&) = default;
};

namespace VornGateMetrics {
inline constexpr double padding = 16;
inline constexpr double spacing = 12;
inline constexpr double headerSpacing = 10;
inline constexpr double titleSpacing = 2;
inline constexpr double lockSide = 36;
inline constexpr double lockCornerFallback = 8;
// The chip radius a theme writes for "pill".
inline constexpr double pillRadiusSentinel = 999;
inline constexpr double lockTintAlpha = 0.12;
inline constexpr double dotCount = 6;
inline constexpr double dotSide = 7;
inline constexpr double dotSpacing = 6;
inline constexpr double fieldSpacing = 6;
inline constexpr double fieldMinHeight = 36;
inline constexpr double fieldPaddingHorizontal = 10;
inline constexpr double fieldCornerRadius = 6;
inline constexpr double submitPaddingVertical = 10;
inline constexpr double submitFillAlpha = 0.6;
} // namespace VornGateMetrics

} // namespace VornDocKit
