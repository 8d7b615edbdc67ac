/*
 * Turns a modal's name, optional title and child count into the words and flags to display.
 */
#include "VornDocKit/Blocks/Modal/VornModalStyle.h"

#include "VornDocKit/Words.h"

namespace VornDocKit {

VornModalStyle VornModalStyle::resolve(const QString& name, const std::optional<QString>& title, int childCount)
{
    VornModalStyle style;
    const QString trimmedName = trimSpacesAndTabs(name).toString();
    const QString trimmedTitle = trimSpacesAndTabs(title.value_or(QString())).toString();
    // A missing title or one of only spaces and tabs counts as unwritten: name "Help" then gives
    // "Open Help".
    style.usesName = trimmedTitle.isEmpty();
    style.label = style.usesName ? trimmedName : trimmedTitle;
    style.launcherLabel = QStringLiteral("Open ") + style.label;
    style.isEmpty = childCount == 0;
    return style;
}

} // namespace VornDocKit
