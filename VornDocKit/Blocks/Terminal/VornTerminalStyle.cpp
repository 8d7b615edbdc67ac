/*
 * Resolves the two authored attributes into what the card shows and reads aloud. Both are
 * normalised first, and each later decision uses the normalised values, so blank input counts as
 * absent throughout.
 */
#include "VornDocKit/Blocks/Terminal/VornTerminalStyle.h"

#include "VornDocKit/Blocks/Route/VornRouteStyle.h"

#include <QStringList>

namespace VornDocKit {

std::optional<QString> VornTerminalStyle::named(const std::optional<QString>& text) { return VornRouteStyle::named(text); }

QString VornTerminalStyle::promptFor(const std::optional<QString>& directory)
{
    // "~/code" gives "~/code $"; an absent directory gives "~ $".
    return named(directory).value_or(homeDirectory()) + u' ' + promptSymbol();
}

QString VornTerminalStyle::label(const std::optional<QString>& shell, const QString& prompt)
{
    // For zsh in ~/code this reads "Terminal, zsh, ~/code $".
    QStringList parts{heading()};
    if (shell) parts << *shell;
    parts << prompt;
    return parts.join(QStringLiteral(", "));
}

VornTerminalStyle VornTerminalStyle::resolve(const std::optional<QString>& shell, const std::optional<QString>& cwd)
{
    VornTerminalStyle style;
    style.shell = named(shell);
    style.cwd = named(cwd);
    // Filled in even for the placard, where it is "~ $" and the label ignores it.
    style.promptText = promptFor(style.cwd);
    style.isPlacard = !style.shell && !style.cwd;
    style.showsShellChip = style.shell.has_value();
    style.accessibilityLabel = style.isPlacard ? heading() + QStringLiteral(". ") + placardDetail() : label(style.shell, style.promptText);
    return style;
}

}  // namespace VornDocKit
