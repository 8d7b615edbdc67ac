#pragma once
// Every decision about an authored conversation: which side a message sits on, whether its sender and
// time show, how a reaction reads and is filled, and what the thread as a whole says (placard or
// conversation, bound source, the action attributes it carries, its counts). Pure values and functions.
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace VornDocKit {

enum class VornChatSide : quint8 { own, them };

namespace VornChatSides {
QString rawValue(VornChatSide side);
// Exactly "own" or "them".
std::optional<VornChatSide> fromRaw(QStringView raw);
// An authored side word: "own" or "me" in any case and padding is own; anything else, or none, is them.
VornChatSide from(const std::optional<QString>& word);
} // namespace VornChatSides

struct VornChatReaction {
    QString label;
    std::optional<std::uint32_t> count;
    bool isMine = false;
    friend bool operator==(const VornChatReaction&, const VornChatReaction&) = default;
};

struct VornChatMessage {
    VornChatSide side = VornChatSide::them;
    std::optional<QString> sender;
    std::optional<QString> timestamp;
    QString text;
    QList<VornChatReaction> reactions;
    friend bool operator==(const VornChatMessage&, const VornChatMessage&) = default;
};

struct VornChatThreadStyle {
    bool isPlacard = true;
    QString label;
    std::optional<QString> detail;
    bool isBound = false;
    QStringList actions;
    int messageCount = 0;
    int ownCount = 0;
    int reactionCount = 0;
    bool hasMine = false;

    static QString heading() { return QStringLiteral("Chat thread"); }
    static QString glyph() { return QStringLiteral("bubble.left.and.bubble.right"); }
    static QString accessibilityLabel() { return QStringLiteral("Chat thread"); }
    static QString ownSpeaker() { return QStringLiteral("You"); }

    static VornChatThreadStyle resolve(const std::optional<QString>& source, const std::optional<QString>& onAction,
                                       const std::optional<QString>& onReact, const std::optional<QString>& onDocOpen,
                                       const QList<VornChatMessage>& messages);
    // The label alone, or with its count after a space once the count is 2 or more.
    static QString reactionLabel(const QString& label, std::optional<std::uint32_t> count);

    friend bool operator==(const VornChatThreadStyle&, const VornChatThreadStyle&) = default;
};

struct VornChatBubbleStyle {
    enum class Fill : quint8 { accentSoft, tertiary };
    struct Reaction {
        QString text;
        bool isMine = false;
        Fill fill = Fill::tertiary;
        int id = 0;
        // What assistive technology reads for the pill.
        QString accessibilityLabel() const;
        friend bool operator==(const Reaction&, const Reaction&) = default;
    };

    VornChatSide side = VornChatSide::them;
    bool isOwn = false;
    QString sender;
    bool showsSender = false;
    std::optional<QString> timestamp;
    QList<Reaction> reactions;
    QString accessibilityLabel;

    static QString fillRawValue(Fill fill);
    static VornChatBubbleStyle resolve(const VornChatMessage& message);

    friend bool operator==(const VornChatBubbleStyle&, const VornChatBubbleStyle&) = default;
};

namespace VornChatThreadMetrics {
inline constexpr double gap = 8;
inline constexpr double textSpacing = 4;
inline constexpr double paddingHorizontal = 12;
inline constexpr double paddingVertical = 8;
inline constexpr double cornerRadius = 14;
inline constexpr double oppositeMinWidth = 40;
inline constexpr double reactionSpacing = 4;
inline constexpr double reactionPaddingHorizontal = 6;
inline constexpr double reactionPaddingVertical = 2;
inline constexpr double reactionMineFillOpacity = 0.18;
} // namespace VornChatThreadMetrics

} // namespace VornDocKit
