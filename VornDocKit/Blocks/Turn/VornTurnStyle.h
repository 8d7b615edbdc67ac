#pragma once
// Every decision about one turn of a conversation: who spoke and the avatar letter, the role's look, the
// time and model shown, whether a body is drawn, and what the head row says. Pure values and functions.
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornTurnStyle {
    enum class Role : quint8 { human, ai, system };

    std::optional<QString> participant;
    QString participantLabel;
    QString initial;
    Role role = Role::human;
    std::optional<QString> time;
    std::optional<QString> model;
    bool hasBody = false;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Turn"); }
    static QString headSymbol() { return QStringLiteral("bubble.left"); }
    static QString glyph() { return QStringLiteral("message-circle"); }
    static QString emptyDetail() { return QStringLiteral("no participant, no body"); }
    static QString blankInitial() { return QStringLiteral("?"); }
    static QString fallbackParticipant() { return QStringLiteral("Participant"); }

    static QString roleRawValue(Role role);
    // Exactly "human", "ai" or "system".
    static std::optional<Role> roleFromRaw(QStringView raw);
    // Trimmed and lower-cased; any other word is human.
    static Role roleFrom(const QString& word);
    // Trimmed of whitespace and line breaks; none when nothing is left.
    static std::optional<QString> trimmed(const std::optional<QString>& value);
    // The first user-perceived character of the trimmed participant, upper-cased; "?" when blank.
    static QString initialOf(const QString& participant);

    static VornTurnStyle resolve(const QString& participant, const std::optional<QString>& time, const QString& role,
                                 const std::optional<QString>& model, const QString& content);

    friend bool operator==(const VornTurnStyle&, const VornTurnStyle&) = default;
};

namespace VornTurnMetrics {
inline constexpr double padding = 14;
inline constexpr double spacing = 10;
inline constexpr double headSpacing = 8;
inline constexpr double avatarSize = 24;
inline constexpr double avatarTintAlpha = 0.16;
inline constexpr double chipPaddingHorizontal = 6;
inline constexpr double chipPaddingVertical = 1;
inline constexpr double chipCornerRadius = 4;
inline constexpr double chipTintAlpha = 0.12;
inline constexpr double systemDash = 4;
} // namespace VornTurnMetrics

} // namespace VornDocKit
