#pragma once
// A menu built of widgets (buttons and labels in a popover, held by columns and a scroll area), presented
// to screen readers as the toolkit's own menus are: one popup menu named after the menu, whose children
// are its rows in the order they stand, each a menu item (a pick among several reads checked while it is
// the pick), a heading, a line of text or a separator. The widgets that only hold the rows (columns,
// scroll areas, their viewports) are not presented: a reader walking the menu meets rows and nothing else.
#include <QString>

class QObject;
class QWidget;

namespace Platform::ViewKit::AccessibleMenu {

enum class Row { item, pick, heading, text, separator };

// `menu` reads as a popup menu named `name`. Call it before the menu is first shown.
void present(QWidget* menu, const QString& name);

// `row`, anywhere inside a presented menu, is one of its rows. Its name is its accessible name when it
// has one, else its text. Call it before the row is first shown.
void mark(QWidget* row, Row kind);

// Whether `object` is a presented menu or one of its rows: the kit's other accessibility factories
// leave it to this one, whichever of them Qt asks first.
bool presentsItself(const QObject* object);

}  // namespace Platform::ViewKit::AccessibleMenu
