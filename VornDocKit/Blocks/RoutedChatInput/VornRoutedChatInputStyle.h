#pragma once
// Every decision about the routed composer: the prompt, the cleaned mode chips and which one is chosen,
// the sentence naming where a send would post, whether the draft can go, and the one send a host hears.
// The kit never posts: the write is the host's `onSend`. Pure values and functions.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace VornDocKit {

struct VornRoutedChatSend {
    QString text;
    std::optional<QString> mode;
    friend bool operator==(const VornRoutedChatSend&, const VornRoutedChatSend&) = default;
};

struct VornRoutedChatInputStyle {
    using OnSend = std::function<void(const VornRoutedChatSend&)>;

    QString placeholder;
    bool usesFallbackPlaceholder = true;
    QStringList modes;
    std::optional<int> selectedIndex;
    std::optional<QString> selectedMode;
    QString action;
    bool hasAction = false;
    QString actionSentence;
    bool canSend = false;
    QString accessibilityLabel;

    bool hasModes() const { return !modes.isEmpty(); }

    static QString fallbackPlaceholder() { return QStringLiteral("Type a message\u2026"); }
    static QString noActionSentence() { return QStringLiteral("no action \u2014 the parser dropped an external target"); }
    static QString sendGlyph() { return QStringLiteral("send"); }
    static QString sendLabel() { return QStringLiteral("Send"); }
    static QString accessibilityTitle() { return QStringLiteral("Chat input"); }

    static VornRoutedChatInputStyle resolve(const QString& action, const std::optional<QString>& placeholder, const QStringList& modes,
                                            int selectedIndex, const QString& draft);
    // Trimmed, blank ones dropped, order and duplicates kept.
    static QStringList cleanedModes(const QStringList& modes);
    // None without modes; an index outside them is the first.
    static std::optional<int> selection(int index, int count);
    static QString actionSentenceFor(const QString& action);
    static QString trimmed(const QString& text) { return text.trimmed(); }
    // Delivers the trimmed draft with the mode once when it is not blank and a callback is given.
    static std::optional<VornRoutedChatSend> send(const QString& draft, const std::optional<QString>& mode, const OnSend& to);

    friend bool operator==(const VornRoutedChatInputStyle&, const VornRoutedChatInputStyle&) = default;
};

namespace VornRoutedChatInputMetrics {
inline constexpr double padding = 14;
inline constexpr double spacing = 10;
inline constexpr double chipSpacing = 6;
inline constexpr double chipPaddingHorizontal = 10;
inline constexpr double chipPaddingVertical = 4;
inline constexpr double chipTintAlpha = 0.14;
inline constexpr double fieldSpacing = 8;
inline constexpr double fieldPaddingHorizontal = 12;
inline constexpr double fieldPaddingVertical = 8;
inline constexpr double sendGlyphSize = 18;
} // namespace VornRoutedChatInputMetrics

} // namespace VornDocKit
