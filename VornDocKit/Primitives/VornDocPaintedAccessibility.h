#pragma once
// A painted view as a screen reader meets it: one widget whose drawn parts (a title, a link, a cell) are
// its children, each with its own role, name, description and value, its box, and for the parts a
// person presses, the press and focus actions. The parts' readers are made only when a reader asks for
// them and go with the view's next contents (its generation), so a large view costs nothing until it
// is read. A view derives from VornDocPaintedAccessibility (beside QWidget) and calls
// installPaintedAccessibility from its constructor.
#include <QAccessible>
#include <QRect>
#include <QString>

class QWidget;

namespace VornDocKit {

class VornDocPaintedAccessibility {
public:
    virtual ~VornDocPaintedAccessibility() = default;

    // False while the view shows something else (a placard), whose widgets are read as they are.
    virtual bool accessibleItemsShown() const { return true; }
    // The view itself: its role, and its name while its parts are shown (a null name reads the
    // widget's own accessible name).
    virtual QAccessible::Role accessibleViewRole() const { return QAccessible::Grouping; }
    virtual QString accessibleViewName() const { return {}; }

    virtual qsizetype accessibleItemCount() const = 0;
    virtual QAccessible::Role accessibleItemRole(qsizetype item) const = 0;
    // A null name once the view no longer holds the item; other texts may be empty.
    virtual QString accessibleItemText(qsizetype item, QAccessible::Text text) const = 0;
    // In the view's own coordinates.
    virtual QRect accessibleItemRect(qsizetype item) const = 0;
    virtual QAccessible::State accessibleItemState(qsizetype item) const;
    // Parts a person presses read the press action, and the focus action when they take focus.
    virtual bool accessibleItemPressable(qsizetype) const { return false; }
    virtual void accessibleItemPress(qsizetype) {}
    virtual bool accessibleItemFocusable(qsizetype item) const { return accessibleItemPressable(item); }
    virtual void accessibleItemFocus(qsizetype) {}
    // A real widget in the item's place (a card the view holds), read as it reads itself; else none.
    virtual QWidget* accessibleItemWidget(qsizetype) const { return nullptr; }
    // Moves on with every change of the parts' number or order.
    virtual quint64 accessibleItemsGeneration() const = 0;
};

void installPaintedAccessibility();

} // namespace VornDocKit
