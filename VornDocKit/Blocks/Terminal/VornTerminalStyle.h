#pragma once
// The terminal card's display decisions: the trimmed shell and directory, the prompt ("~/code $", the
// home prompt "~ $" without a directory), whether the title row names the shell, the placard arm when
// neither is authored, and the label the card reads as.
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornTerminalStyle {
    std::optional<QString> shell;
    std::optional<QString> cwd;
    QString promptText;
    bool showsShellChip = false;
    bool isPlacard = true;
    QString accessibilityLabel;

    static QString homeDirectory() { return QStringLiteral("~"); }
    static QString promptSymbol() { return QStringLiteral("$"); }
    static QString heading() { return QStringLiteral("Terminal"); }
    static QString placardDetail() { return QStringLiteral("a shell mounts here"); }
    static QString glyph() { return QStringLiteral("terminal"); }

    // The kit's trim-or-absent rule, the route card's own.
    static std::optional<QString> named(const std::optional<QString>& text);
    static QString promptFor(const std::optional<QString>& directory);
    static QString label(const std::optional<QString>& shell, const QString& prompt);
    static VornTerminalStyle resolve(const std::optional<QString>& shell, const std::optional<QString>& cwd);

    friend bool operator==(const VornTerminalStyle&, const VornTerminalStyle&) = default;
};

namespace VornTerminalMetrics {
inline constexpr double dotSize = 9;
inline constexpr double dotSpacing = 6;
inline constexpr double dotAlpha = 0.8;
inline constexpr double contentSpacing = 4;
inline constexpr double promptTopInset = 6;
inline constexpr double padding = 12;
inline constexpr double cornerRadius = 8;
inline constexpr double cardAlpha = 0.85;
}  // namespace VornTerminalMetrics

}  // namespace VornDocKit
