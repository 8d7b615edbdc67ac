#pragma once
// What the `::chat-input-simple` composer decides: its prompt, which well draws, whether it can send and
// whether Return sends, and the one-line reading of `action=` as a verb and a target. The action is never
// followed; the write belongs to the host's `vornDocChatSubmit`. Pure.
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace VornDocKit {

enum class VornChatInputArm : quint8 { standard, macComposer };

namespace VornChatInputArms {
QString rawValue(VornChatInputArm arm);
// Exactly "standard" or "macComposer"; any other text is no arm.
std::optional<VornChatInputArm> fromRaw(QStringView raw);
const QList<VornChatInputArm>& all();
VornChatInputArm resolve(bool macComposer);
// Trimmed and lower-cased: "maccomposer", "mac-composer", "composer" and "mac" are the Mac composer,
// anything else the standard well.
VornChatInputArm from(const std::optional<QString>& word);
} // namespace VornChatInputArms

// The minimal reading of an action: a verb and a target, and for `mutate` a payload.
struct VornChatInputAction {
    QString verb;
    QString target;
    std::optional<QString> payload;
    friend bool operator==(const VornChatInputAction&, const VornChatInputAction&) = default;
};

struct VornChatInputStyle {
    QString placeholder;
    bool usesFallbackPlaceholder = false;
    VornChatInputArm arm = VornChatInputArm::standard;
    bool isEnabled = true;
    bool isBound = false;
    bool canSend = false;
    bool submitsOnReturn = false;
    std::optional<QString> actionVerb;
    std::optional<QString> actionTarget;
    QString actionRow;
    std::optional<double> fieldTextSize;

    static QString fallbackPlaceholder() { return QStringLiteral("Message…"); }
    static QString noAction() { return QStringLiteral("—"); }
    static QString sendLabel() { return QStringLiteral("Send"); }
    static QString sendHint() { return QStringLiteral("Sends the message"); }
    static QString accessibilityLabel() { return QStringLiteral("Message input"); }

    static VornChatInputStyle resolve(const std::optional<QString>& placeholder, const std::optional<QString>& action,
                                      const QString& draft, VornChatInputArm arm, bool isEnabled, bool isBound);
    // "open:x", "invoke:x", "mutate:x[:payload]"; any other text invokes itself whole. Blank is no action.
    static std::optional<VornChatInputAction> action(const std::optional<QString>& text);
    // Hands the trimmed draft to the host once when there is one and it is not blank; returns what was sent.
    static std::optional<QString> submit(const QString& draft, const std::function<void(const QString&)>& to);
    // White space and line breaks off both ends.
    static QString trimmed(const QString& text) { return text.trimmed(); }

    friend bool operator==(const VornChatInputStyle&, const VornChatInputStyle&) = default;
};

namespace VornChatInputMetrics {
inline constexpr double spacing = 8;
inline constexpr double fieldPaddingHorizontal = 12;
inline constexpr double fieldPaddingVertical = 8;
inline constexpr double sendGlyphSize = 22;
inline constexpr double composerGap = 8;
inline constexpr double composerPadding = 10;
inline constexpr double composerFieldPaddingVertical = 9;
inline constexpr double composerFieldPaddingHorizontal = 14;
inline constexpr double composerFieldTextSize = 13.5;
inline constexpr double composerFieldBorderWidth = 1;
inline constexpr double composerSendSize = 36;
inline constexpr double composerSendGlyphSize = 15;
// A theme button radius from which the standard well is a capsule.
inline constexpr double capsuleFromRadius = 100;
} // namespace VornChatInputMetrics

} // namespace VornDocKit
