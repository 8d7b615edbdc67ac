#pragma once
// What the sign-up card decides before it draws: its destination (trimmed, absent when blank or the
// parser's refusal), its placeholder or the default one, its pitch, the caption's words, the spoken
// description of where it would post, and whether the placard stands in. Pure.
#include <QString>

#include <optional>

namespace VornDocKit {

namespace VornSubscribeMetrics {
inline constexpr double padding = 16;
inline constexpr double spacing = 10;
inline constexpr double fieldSpacing = 8;
inline constexpr double buttonPaddingHorizontal = 14;
inline constexpr double buttonPaddingVertical = 7;
inline constexpr double buttonCornerRadius = 8;
inline constexpr double disabledAlpha = 0.45;
} // namespace VornSubscribeMetrics

struct VornSubscribeStyle {
    static inline const QString headSymbol = QStringLiteral("envelope");
    static inline const QString title = QStringLiteral("Subscribe");
    static inline const QString emptyDetail = QStringLiteral("no action, no pitch");
    static inline const QString buttonLabel = QStringLiteral("Subscribe");
    static inline const QString noActionCaption = QStringLiteral("no action");
    static inline const QString refusedAction = QStringLiteral("#");
    static inline const QString glyph = QStringLiteral("mail");
    static inline const QString defaultPlaceholder = QStringLiteral("you@example.com");

    std::optional<QString> action;
    QString placeholder;
    bool usesDefaultPlaceholder = true;
    std::optional<QString> pitch;
    QString actionCaption;
    bool isEmpty = true;
    QString accessibilityLabel;

    static VornSubscribeStyle resolve(const std::optional<QString>& action, const std::optional<QString>& placeholder, const QString& content);
    // Trimmed of white space and line breaks; absent when blank.
    static std::optional<QString> text(const std::optional<QString>& text);
    // The same, the parser's "#" for a refused address reading as none.
    static std::optional<QString> destination(const std::optional<QString>& action);
    static bool canSubmit(const QString& typed) { return submission(typed).has_value(); }
    static std::optional<QString> submission(const QString& typed) { return text(typed); }

    friend bool operator==(const VornSubscribeStyle&, const VornSubscribeStyle&) = default;
};

} // namespace VornDocKit
