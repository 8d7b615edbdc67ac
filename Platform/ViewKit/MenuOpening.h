#pragma once
// Opening a toolkit menu (a QMenu) so that a screen reader hears it: the menu carries a name the reader
// says as it opens, and one opened from the keyboard puts the keyboard on its first row, as a menu bar's
// menus do (a picker's on its value), so that the reader says where the keyboard is and the arrows walk
// on from there. A menu the
// pointer opened leaves its rows to the pointer.
#include <QPoint>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace Platform::ViewKit::MenuOpening {

// Names `menu` for screen readers and, when `fromKeyboard`, has the keyboard land on its row once the
// menu shows: the row checked now (a picker opens on its value), else the first that can be chosen.
// For a menu opened with popup() rather than run().
void prepare(QMenu& menu, const QString& name, bool fromKeyboard);

// For a menu its opener keeps and shows itself (a tool button's): at every opening the menu takes the
// opener's name, and the keyboard lands as prepare() has it when the keyboard opened it, that is when
// Tab (or a menu giving the keyboard back) put the keyboard on the opener.
void follow(QMenu& menu, QWidget* opener);

// What a screen reader calls `widget`: the menu it opens is named after it.
QString nameOf(QWidget* widget);

// Names a menu bar's `menu` after its title as the bar shows it ("&File" reads "File"): Qt gives the
// menu under the title no name of its own, so a reader said a nameless menu as it opened.
void nameAfterTitle(QMenu& menu);

// From now on Shift+F10 opens the context menu of the widget holding the keyboard, at its caret or
// middle, as the menu key does: the desktops' second key for it, which the window system, unlike the
// menu key, hands on as a plain key. (Once per application; later calls do nothing.)
void openContextMenusOnShiftF10();

// From now on a text field's own context menu (Qt's Undo, Cut, Copy, Paste…) reads as the studio's
// menus do: named after its field, each row named by its words alone with its shortcut told as the
// row's shortcut, where Qt puts both in the row's text ("Cut\tCtrl+X"). (Once per application.)
void nameTextFieldMenus();

// Prepares `menu` and runs it at `at` (global) as QMenu::exec does: the row chosen, or none.
QAction* run(QMenu& menu, const QPoint& at, const QString& name, bool fromKeyboard);

}  // namespace Platform::ViewKit::MenuOpening
