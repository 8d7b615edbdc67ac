#include "Platform/ViewKit/InputHold.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

namespace Platform::ViewKit {

namespace {

int holds = 0;

// "&Open" as a reader says it, and its mnemonic as a key.
QString withoutMnemonic(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

QString mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) + text[i + 1].toUpper();
        ++i;
    }
    return {};
}

// Qt's button face (name, role, states, actions, the box of a check or radio button), its actions
// refused while a hold stands: the bridge's press otherwise clicks a button under the chooser.
class AccessibleButton final : public QAccessibleWidget {
public:
    explicit AccessibleButton(QAbstractButton* button) : QAccessibleWidget(button) {
        addControllingSignal(button->isCheckable() ? QStringLiteral("toggled(bool)") : QStringLiteral("clicked()"));
    }

    QString text(QAccessible::Text t) const override {
        QString text;
        if (t == QAccessible::Accelerator) {
            auto* push = qobject_cast<QPushButton*>(button());
            if (push && push->isDefault())
                text = QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText);
            if (text.isEmpty())
                text = mnemonicOf(button()->text());
        } else if (t == QAccessible::Name) {
            text = widget()->accessibleName();
            if (text.isEmpty())
                text = withoutMnemonic(button()->text());
        }
        return text.isEmpty() ? QAccessibleWidget::text(t) : text;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        QAbstractButton* b = button();
        state.checkable = b->isCheckable();
        if (b->isChecked())
            state.checked = true;
        if (auto* box = qobject_cast<QCheckBox*>(b); box && box->checkState() == Qt::PartiallyChecked)
            state.checkStateMixed = true;
        if (b->isDown())
            state.pressed = true;
        if (auto* push = qobject_cast<QPushButton*>(b)) {
            if (push->isDefault())
                state.defaultButton = true;
            if (push->menu())
                state.hasPopup = true;
        }
        return state;
    }

    QRect rect() const override {
        QAbstractButton* b = button();
        if (!b->isVisible())
            return {};
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        option.icon = b->icon();
        option.iconSize = b->iconSize();
        const QPoint at = b->mapToGlobal(QPoint(0, 0));
        if (qobject_cast<QCheckBox*>(b))
            return b->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, b).translated(at);
        if (qobject_cast<QRadioButton*>(b))
            return b->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, b).translated(at);
        return QAccessibleWidget::rect();
    }

    QAccessible::Role role() const override {
        QAbstractButton* b = button();
        if (auto* push = qobject_cast<QPushButton*>(b); push && push->menu())
            return QAccessible::ButtonMenu;
        if (b->isCheckable())
            return b->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
        return QAccessible::Button;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) {
            if (role() == QAccessible::ButtonMenu)
                names << showMenuAction();
            else if (role() == QAccessible::RadioButton || button()->isCheckable())
                names << toggleAction();
            else
                names << pressAction();
        }
        return names << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (!widget()->isEnabled() || InputHold::active())
            return;
        if (action == pressAction() || action == showMenuAction()) {
            auto* push = qobject_cast<QPushButton*>(button());
            // As a click does, at once: an animated click waits for the button's own timer, which a
            // button that keeps a timer of its own (a pulsing transport button) may never pass on.
            if (push && push->menu())
                push->showMenu();
            else
                button()->click();
        } else if (action == toggleAction()) {
            button()->toggle();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction())
            return {button()->shortcut().toString()};
        return {};
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* buttonFactory(const QString&, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (!button || qobject_cast<QToolButton*>(object))
        return nullptr;
    return new AccessibleButton(button);
}

} // namespace

InputHold::InputHold() {
    ++holds;
    qApp->installEventFilter(this);
}

InputHold::~InputHold() {
    qApp->removeEventFilter(this);
    --holds;
}

bool InputHold::active() {
    return holds > 0;
}

void InputHold::installAccessibleButtons() {
    static const bool installed = [] {
        QAccessible::installFactory(buttonFactory);
        return true;
    }();
    (void)installed;
}

bool InputHold::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType() && !watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::ContextMenu:
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Refused, so that the dragging program shows no drop here.
        static_cast<QDropEvent*>(event)->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return true;
    default:
        return false;
    }
}

} // namespace Platform::ViewKit
