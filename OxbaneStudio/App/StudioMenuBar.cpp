#include "OxbaneStudio/App/StudioMenuBar.h"

#include <QStyleOptionMenuItem>

namespace OxbaneStudio {

void StudioMenuBar::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenuBar::initStyleOption(option, action);
    // The title the keyboard is on reads as an open one, the look the style highlights.
    if ((option->state & QStyle::State_Selected) && hasFocus())
        option->state |= QStyle::State_Sunken;
}

} // namespace OxbaneStudio
