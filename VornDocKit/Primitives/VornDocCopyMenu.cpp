/*
 * Builds a two-entry menu for one use, runs it and calls the callback of the entry chosen. The
 * caller sets the flags and callbacks beforehand; the flags only enable entries and are not
 * checked again afterwards.
 */
#include "VornDocKit/Primitives/VornDocCopyMenu.h"

#include "Platform/ViewKit/MenuOpening.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>

namespace VornDocKit {

void VornDocCopyMenu::exec(QWidget* owner, const QPoint& globalPos, bool fromKeyboard) const
{
    QMenu menu(owner);
    QAction* copyEntry = menu.addAction(QCoreApplication::translate("VornDocCopyMenu", "Copy"));
    copyEntry->setShortcut(QKeySequence::Copy);
    copyEntry->setEnabled(canCopy);
    QAction* allEntry = menu.addAction(QCoreApplication::translate("VornDocCopyMenu", "Select All"));
    allEntry->setShortcut(QKeySequence::SelectAll);
    allEntry->setEnabled(canSelectAll);
    // The text's own commands, as a text field's menu of them reads.
    const QAction* chosen = Platform::ViewKit::MenuOpening::run(menu, globalPos, QStringLiteral("Edit"), fromKeyboard);
    // Both entries exist, so a null result matches neither and nothing runs. The callbacks are
    // tested because calling an empty std::function throws.
    if (chosen == copyEntry && copy) copy();
    else if (chosen == allEntry && selectAll) selectAll();
}

} // namespace VornDocKit
