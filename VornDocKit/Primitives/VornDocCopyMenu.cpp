#include "VornDocKit/Primitives/VornDocCopyMenu.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>

namespace VornDocKit {

void VornDocCopyMenu::exec(QWidget* owner, const QPoint& globalPos) const
{
    QMenu menu(owner);
    QAction* copyEntry = menu.addAction(QCoreApplication::translate("VornDocCopyMenu", "Copy"));
    copyEntry->setShortcut(QKeySequence::Copy);
    copyEntry->setEnabled(canCopy);
    QAction* allEntry = menu.addAction(QCoreApplication::translate("VornDocCopyMenu", "Select All"));
    allEntry->setShortcut(QKeySequence::SelectAll);
    allEntry->setEnabled(canSelectAll);
    const QAction* chosen = menu.exec(globalPos);
    if (chosen == copyEntry && copy) copy();
    else if (chosen == allEntry && selectAll) selectAll();
}

} // namespace VornDocKit
