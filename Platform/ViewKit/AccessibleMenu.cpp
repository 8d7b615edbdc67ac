#include "Platform/ViewKit/AccessibleMenu.h"

#include "Platform/ViewKit/InputHold.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace Platform::ViewKit::AccessibleMenu {

namespace {

constexpr const char* menuName = "_oxb_accessibleMenu";
constexpr const char* rowKind = "_oxb_accessibleMenuRow";

bool isMenu(const QObject* object) { return object->property(menuName).isValid(); }
bool isRow(const QObject* object) { return object->property(rowKind).isValid(); }

QWidget* menuAround(const QWidget* row)
{
    for (QWidget* up = row->parentWidget(); up; up = up->parentWidget())
        if (isMenu(up)) return up;
    return nullptr;
}

// The menu's rows in the order they stand: its marked descendants (findChildren walks depth first, in
// the order the widgets were made), those it does not show left out.
QList<QWidget*> rowsOf(const QWidget* menu)
{
    QList<QWidget*> rows;
    for (QWidget* widget : menu->findChildren<QWidget*>())
        if (isRow(widget) && widget->isVisibleTo(menu) && menuAround(widget) == menu) rows.append(widget);
    return rows;
}

class MenuInterface final : public QAccessibleWidget {
public:
    explicit MenuInterface(QWidget* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return widget()->property(menuName).toString();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return int(rowsOf(widget()).size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> rows = rowsOf(widget());
        return index >= 0 && index < rows.size() ? QAccessible::queryAccessibleInterface(rows.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(rowsOf(widget()).indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }
};

class RowInterface final : public QAccessibleWidget {
public:
    RowInterface(QWidget* row, Row kind) : QAccessibleWidget(row, roleOf(kind)), kind_(kind) {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget())) return button->text();
        if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
        return {};
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (kind_ == Row::pick) {
            s.checkable = true;
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget())) s.checked = button->isChecked();
        }
        return s;
    }
    QAccessibleInterface* parent() const override
    {
        if (QWidget* menu = menuAround(widget())) return QAccessible::queryAccessibleInterface(menu);
        return QAccessibleWidget::parent();
    }
    // A row reads as one element: what draws it inside is not presented.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressable()) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override
    {
        if (InputHold::active()) return;
        if (name == pressAction() && pressable()) {
            // The press may close the menu and take the row with it: it runs once the reader's call is answered.
            QMetaObject::invokeMethod(widget(), [button = QPointer(static_cast<QAbstractButton*>(widget()))] {
                if (button) button->click();
            }, Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    static QAccessible::Role roleOf(Row kind)
    {
        switch (kind) {
        case Row::item:
        case Row::pick: return QAccessible::MenuItem;
        case Row::heading: return QAccessible::Heading;
        case Row::text: return QAccessible::StaticText;
        case Row::separator: return QAccessible::Separator;
        }
        return QAccessible::MenuItem;
    }
    bool pressable() const
    {
        return (kind_ == Row::item || kind_ == Row::pick) && qobject_cast<QAbstractButton*>(widget()) && widget()->isEnabled();
    }

    Row kind_;
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (isMenu(widget)) return new MenuInterface(widget);
    if (isRow(widget)) return new RowInterface(widget, static_cast<Row>(widget->property(rowKind).toInt()));
    return nullptr;
}

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

// Qt made and kept an interface for a widget as soon as it said something changed (its name, its text),
// which a widget does while it is being made: that one is let go, and the next question makes this
// kit's. The widget is not on screen yet, so no reader holds the one let go.
void adopt(QWidget* widget)
{
    QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(widget);
    if (existing && !dynamic_cast<MenuInterface*>(existing) && !dynamic_cast<RowInterface*>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

}  // namespace

void present(QWidget* menu, const QString& name)
{
    install();
    menu->setProperty(menuName, name);
    adopt(menu);
}

void mark(QWidget* row, Row kind)
{
    install();
    row->setProperty(rowKind, static_cast<int>(kind));
    adopt(row);
}

bool presentsItself(const QObject* object) { return isMenu(object) || isRow(object); }

}  // namespace Platform::ViewKit::AccessibleMenu
