#include "Platform/ViewKit/AccessibleControl.h"

#include "Platform/ViewKit/AccessibleMenu.h"
#include "Platform/ViewKit/InputHold.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QWidget>

namespace Platform::ViewKit {

namespace {
class Interface final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    Interface(QWidget* widget, AccessibleControl* control)
        : QAccessibleWidget(widget, control->accessibleRole()), control_(control) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: {
            const QString& context = control_->accessibleContext();
            return context.isEmpty() ? control_->accessibleLabel()
                                     : control_->accessibleLabel() + QStringLiteral(", ") + context;
        }
        case QAccessible::Value: return control_->accessibleValueText();
        default: return QAccessibleWidget::text(t);
        }
    }
    // Asked each time: a control may change what it is (a footer that becomes a button).
    QAccessible::Role role() const override { return control_->accessibleRole(); }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (control_->accessibleHidden()) s.invisible = true;
        if (control_->accessibleSelected()) s.selectable = s.selected = true;
        if (control_->accessibleCheckable()) {
            s.checkable = true;
            s.checked = control_->accessibleChecked();
        }
        return s;
    }
    int childCount() const override { return control_->accessibleChildrenHidden() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        return control_->accessibleChildrenHidden() ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return control_->accessibleChildrenHidden() ? -1 : QAccessibleWidget::indexOfChild(child);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface && control_->accessibleRole() == QAccessible::Slider)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return control_->accessibleCurrent(); }
    void setCurrentValue(const QVariant& value) override {
        if (!InputHold::active()) control_->setAccessibleCurrent(value.toDouble());
    }
    void doAction(const QString& name) override {
        if (!InputHold::active()) QAccessibleWidget::doAction(name);
    }
    QVariant maximumValue() const override { return control_->accessibleMaximum(); }
    QVariant minimumValue() const override { return control_->accessibleMinimum(); }
    QVariant minimumStepSize() const override { return 0.0; }

private:
    AccessibleControl* control_;
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    auto* control = dynamic_cast<AccessibleControl*>(object);
    if (!widget || !control || AccessibleMenu::presentsItself(object)) return nullptr;
    return new Interface(widget, control);
}
}  // namespace

QAccessible::State AccessibleToggle::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = s.selected = isOn();
    return s;
}

QStringList AccessibleToggle::actionNames() const {
    return {toggleAction(), pressAction(), setFocusAction()};
}

void AccessibleToggle::doAction(const QString& name) {
    auto* button = qobject_cast<QAbstractButton*>(widget());
    if ((name == toggleAction() || name == pressAction()) && button) {
        if (button->isEnabled() && !InputHold::active()) button->click();
    } else {
        QAccessibleWidget::doAction(name);
    }
}

void AccessibleControl::toggled(QObject* control) {
    // Qt's bridge tells one kind of change per event: the checked state goes alone, as a checkable
    // push button's does.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}

void AccessibleControl::setAccessibleContext(const QString& context) {
    if (context == context_) return;
    context_ = context;
    auto* object = dynamic_cast<QObject*>(this);
    if (!object || !QAccessible::isActive()) return;
    QAccessibleEvent renamed(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

void AccessibleControl::install() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

}  // namespace Platform::ViewKit
