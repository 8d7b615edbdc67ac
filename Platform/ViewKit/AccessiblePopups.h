#pragma once
// Popup windows on the accessibility bus while they show. Qt's application element lists its windows
// but leaves every popup out (a menu, a picker's list, a completion's list), so a screen reader looking
// for one found only the main window: with the popups listed, the application's children are its
// windows and then each popup on screen, in the order they opened.
//
// A picker's menu reads as a list instead of a menu, as a combo box's popup does: its rows list items
// named by their titles, the picked one selected, the current one focused as the keyboard moves.
class QMenu;

namespace Platform::ViewKit::AccessiblePopups {

// From now on the application's element lists the popups that show. (Once per application.)
void install();

// `menu`, a pick among values, reads as a list of its rows. Call it before the menu is first shown.
void presentAsList(QMenu& menu);

}  // namespace Platform::ViewKit::AccessiblePopups
