#pragma once
// What the `::recipient-picker` card decides: one recipient or many, the words that follow from it, the
// registry it names and whether its submit is live (only where a host wired one). It resolves nobody: the
// rows under the field stand for the entries a host would look up. Pure.
#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

enum class VornRecipientMode : quint8 { single, multi };

namespace VornRecipientModes {
QString rawValue(VornRecipientMode mode);
// Exactly "single" or "multi"; any other text is no mode.
std::optional<VornRecipientMode> fromRaw(QStringView raw);
const QList<VornRecipientMode>& all();
// Trimmed and lower-cased "multi" is many; every other word, and none, is one.
VornRecipientMode from(const std::optional<QString>& word);
bool isMulti(VornRecipientMode mode);
QString heading(VornRecipientMode mode);
QString fieldPlaceholder(VornRecipientMode mode);
QString submitLabel(VornRecipientMode mode);
} // namespace VornRecipientModes

struct VornRecipientPickerStyle {
    VornRecipientMode mode = VornRecipientMode::single;
    bool isMulti = false;
    QString heading;
    QString modeWord;
    QString placeholder;
    QString submitLabel;
    std::optional<QString> source;
    bool showsSource = false;
    std::optional<QString> action;
    bool isWired = false;
    QString accessibilityLabel;

    bool canSubmit() const { return isWired; }

    static QString glyph() { return QStringLiteral("person.badge.plus"); }
    static QString submitHint() { return QStringLiteral("Hands the chosen recipients to the host this block is wired to"); }
    static QString unboundSentence() { return QStringLiteral("no source"); }

    static VornRecipientPickerStyle resolve(VornRecipientMode mode, const std::optional<QString>& source, const std::optional<QString>& action,
                                            bool isWired);
    // Trimmed; absent when blank.
    static std::optional<QString> named(const std::optional<QString>& value);
    // How much of the room beside its circle a skeleton row's bar takes: 0.5, then 0.08 less a row, never
    // below nothing.
    static double rowWidthFraction(int at);

    friend bool operator==(const VornRecipientPickerStyle&, const VornRecipientPickerStyle&) = default;
};

namespace VornRecipientPickerMetrics {
inline constexpr double padding = 14;
inline constexpr double spacing = 10;
inline constexpr double headSpacing = 8;
inline constexpr double headGlyphSize = 14;
inline constexpr double rowSpacing = 6;
inline constexpr double rowAvatarSize = 22;
inline constexpr double rowBarHeight = 9;
inline constexpr double rowBarCornerRadius = 4;
inline constexpr double rowPaddingHorizontal = 10;
inline constexpr double rowPaddingVertical = 9;
inline constexpr double rowCornerRadius = 6;
inline constexpr double rowFillAlpha = 0.45;
inline constexpr double rowWidthFraction = 0.5;
inline constexpr double rowWidthStep = 0.08;
inline constexpr double submitPaddingHorizontal = 14;
inline constexpr double submitPaddingVertical = 7;
inline constexpr int placeholderRows = 3;
} // namespace VornRecipientPickerMetrics

} // namespace VornDocKit
