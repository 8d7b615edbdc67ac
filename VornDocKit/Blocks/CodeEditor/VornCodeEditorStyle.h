#pragma once
// Every display decision of the code editor well: the code drawn read-only under its head or, with no
// code, the placard; the language chip, the line numbers of the gutter, the document it is bound to, the
// placard's line and the spoken label. The content is kept exactly as authored.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace VornDocKit {

struct VornCodeEditorStyle {
    enum class Well { editor, placard };
    static constexpr std::array allWells{Well::editor, Well::placard};
    static QString rawValue(Well well) { return well == Well::editor ? QStringLiteral("editor") : QStringLiteral("placard"); }

    Well well = Well::placard;
    std::optional<QString> lang;
    std::optional<QString> langChip;
    bool showsLang = false;
    bool lineNumbers = false;
    bool showsGutter = false;
    QStringList gutter;
    int lineCount = 0;
    QString content;
    std::optional<QString> source;
    std::optional<QString> sourceLine;
    bool isBound = false;
    std::optional<QString> detail;
    QString accessibilityLabel;

    static QString heading() { return QStringLiteral("Code editor"); }
    static QString readOnly() { return QStringLiteral("read-only"); }
    static QString emptySentence() { return QStringLiteral("No content authored"); }
    static QString glyph() { return QStringLiteral("chevron.left.forwardslash.chevron.right"); }

    // Trimmed of white space and line breaks; none when nothing is left.
    static std::optional<QString> named(const std::optional<QString>& text);

    static VornCodeEditorStyle resolve(const QString& content, const std::optional<QString>& lang,
                                       const std::optional<QString>& source, bool lineNumbers);

    friend bool operator==(const VornCodeEditorStyle&, const VornCodeEditorStyle&) = default;
};

namespace VornCodeEditorMetrics {
inline constexpr double headSpacing = 8;
inline constexpr double headPaddingHorizontal = 12;
inline constexpr double headPaddingVertical = 6;
inline constexpr double chipPaddingHorizontal = 5;
inline constexpr double chipPaddingVertical = 2;
inline constexpr double chipCornerRadius = 4;
inline constexpr double bodyPadding = 12;
inline constexpr double gutterSpacing = 10;
inline constexpr double gutterTopInset = 10;
inline constexpr double cornerRadius = 8;
inline constexpr double footnoteSpacing = 6;
} // namespace VornCodeEditorMetrics

} // namespace VornDocKit
