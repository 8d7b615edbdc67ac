#include "Platform/ViewKit/AccessibleControl.h"

#include "Platform/ViewKit/AccessibleMenu.h"
#include "Platform/ViewKit/InputHold.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Platform::ViewKit {

namespace {
class Interface final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    Interface(QWidget* widget, AccessibleControl* control)
        : QAccessibleWidget(widget, control->accessibleRole()), control_(control) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return control_->spokenName();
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
    // A slider whose value has words reads, is bounded and is set in the words' number: Qt's bridge
    // (6.4) carries no value text, and a reader says the current value after the words, which read
    // "0 dB slider 1" with the fader's gain and "2.5 kilohertz slider 0.7" with the EQ point's place.
    QVariant currentValue() const override { return inWords() ? number(control_->accessibleCurrent()) : control_->accessibleCurrent(); }
    void setCurrentValue(const QVariant& value) override {
        if (InputHold::active()) return;
        control_->setAccessibleCurrent(inWords() ? positionOf(value.toDouble()) : value.toDouble());
    }
    // A control that reads as one a click works is pressed as it is clicked: without the action a
    // reader's press (Orca's, voice control's) was answered and did nothing.
    QStringList actionNames() const override {
        QStringList names;
        if (pressable() && widget()->isEnabled()) names << pressAction();
        return names << QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (InputHold::active()) return;
        if (name != pressAction() || !pressable()) return QAccessibleWidget::doAction(name);
        if (widget()->isEnabled()) control_->accessiblePress();
    }
    QVariant maximumValue() const override {
        return inWords() ? std::max(number(lowest()), number(highest())) : control_->accessibleMaximum();
    }
    QVariant minimumValue() const override {
        return inWords() ? std::min(number(lowest()), number(highest())) : control_->accessibleMinimum();
    }
    // A reader writes the value with as many decimals as the step has (Orca), so a slider in words
    // gives the step of the number it reads now: "+3.5 dB" is said 3.5, not 4, and "0 dB" 0.
    QVariant minimumStepSize() const override { return inWords() ? stepOf(number(control_->accessibleCurrent())) : 0.0; }

private:
    bool inWords() const {
        return control_->accessibleRole() == QAccessible::Slider && !control_->accessibleValueText().isEmpty();
    }
    double number(double position) const { return control_->accessibleNumberAt(position); }
    double lowest() const { return std::min(control_->accessibleMinimum(), control_->accessibleMaximum()); }
    double highest() const { return std::max(control_->accessibleMinimum(), control_->accessibleMaximum()); }
    // The position whose words say `wanted` (the middle of those that do, away from the edges where
    // the rounding tips), else the first past it, else the nearest end: the number rises with the
    // position, so halving the range finds it whatever the scale between them (decibels of a gain,
    // hertz of a place on three decades).
    double positionOf(double wanted) const {
        const double low = lowest(), high = highest();
        if (wanted >= low && wanted <= high && number(wanted) == wanted) return wanted;
        if (!(wanted > number(low))) return low;
        if (!(wanted < number(high))) return high;
        const auto edge = [&](bool past) {
            double below = low, above = high;
            for (int i = 0; i < 60; ++i) {
                const double middle = below + (above - below) / 2;
                const double said = number(middle);
                ((past ? said <= wanted : said < wanted) ? below : above) = middle;
            }
            return past ? below : above;
        };
        const double first = edge(false);
        if (number(first) != wanted) return first;
        return first + (edge(true) - first) / 2;
    }
    static double stepOf(double number) {
        if (!std::isfinite(number)) return 1.0;
        double step = 1.0;
        for (int decimals = 0; decimals < 3; ++decimals, step /= 10)
            if (std::fabs(number / step - std::round(number / step)) < 1e-6) return step;
        return step;
    }

    bool pressable() const {
        switch (control_->accessibleRole()) {
        case QAccessible::Button:
        case QAccessible::ButtonMenu:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::PageTab:
        case QAccessible::Link: return true;
        default: return false;
        }
    }

    AccessibleControl* control_;
};

// Qt's AT-SPI bridge (6.4) tells a new name with the element itself in place of the name (the event's
// any_data is a reference to the element), so that a reader that says the name it is told (Orca, of
// the element the keyboard is on) says nothing, and tells no change of the selected state. Such a
// change goes out as AT-SPI gives it and as later Qt sends it (a name as text): a signal of the
// element's, on the bridge's own connection to the accessibility bus (Qt names it "a11y"), from the
// path the bridge gives the element. False where there is no such connection (no bridge, or another
// Qt's); the caller then sends the bridge's own event.
bool tellOnTheBus(QObject* object, const QString& member, const QString& kind, int detail, const QVariant& data) {
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected()) return false;
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(object);
    if (!element) return false;
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(element));
    QDBusMessage told = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), member);
    told << kind << detail << 0 << QVariant::fromValue(QDBusVariant(data)) << QVariantMap();
    return bus.send(told);
}

bool tellNameOnTheBus(QObject* object, const QString& name) {
    return tellOnTheBus(object, QStringLiteral("PropertyChange"), QStringLiteral("accessible-name"), 0, name);
}

// Where the events go on from the relay below: the handler installed before it (a test's recorder), or,
// with none, Qt's own way to the platform's bridge.
QAccessible::UpdateHandler handedOn = nullptr;

// Qt tells a window's activation as a change of its active state, which its bridge (6.4) sends on as
// the window's activation whatever the state is; and a popup that opens tells the window under it
// active again, after the popup's first control took the keyboard, so that a reader (Orca) ended the
// popup's opening with the window's frame ("Oxbane Studio frame."). A popup never takes the active
// window from a window: while one is up, a window told active changed nothing, and goes no further.
bool activeUnderAPopup(QAccessibleEvent* event) {
    if (event->type() != QAccessible::StateChanged || !QApplication::activePopupWidget()) return false;
    QAccessible::State changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    if (!changed.active) return false;
    changed.active = false;
    if (!(changed == QAccessible::State())) return false;
    auto* window = qobject_cast<QWidget*>(event->object());
    return window && window->isWindow() && window->windowType() != Qt::Popup && window->isActiveWindow();
}

void relay(QAccessibleEvent* event);

void handOn(QAccessibleEvent* event) {
    if (handedOn) {
        handedOn(event);
        return;
    }
    // Qt hands an event to the platform only while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(relay);
}

// What a reader was last told of each element, kind by kind. A reader handles every change it is told,
// one after the other, and a view that sets its name, description or value at every refresh to what it
// already was (a ride lane's "Track 1 level ride" at every meter frame) filled Orca's queue with changes
// that changed nothing, so that it said nothing of the keys pressed: such a set goes no further. The
// bridge's events and the names told on the bus are kept apart, as a rename goes out both ways.
struct Told {
    std::optional<QString> name, description, value, busName;
};

QHash<const QObject*, Told>& toldOf() {
    // Never destroyed: an element may outlive the program's statics.
    static auto* told = new QHash<const QObject*, Told>;
    return *told;
}

Told& told(const QObject* object) {
    auto found = toldOf().find(object);
    if (found != toldOf().end()) return *found;
    QObject::connect(object, &QObject::destroyed, [object] { toldOf().remove(object); });
    return *toldOf().insert(object, Told{});
}

// Whether `now` is news to a reader that was last told `last`, which it becomes.
bool news(std::optional<QString>& last, const QString& now) {
    if (last && *last == now) return false;
    last = now;
    return true;
}

// What a change of `type` tells of `element` as it reads now: its name, its description, its value
// (in words where it has them, else its number); none for the other kinds of change.
std::optional<QString> Told::* toldKind(QAccessible::Event type) {
    switch (type) {
    case QAccessible::NameChanged: return &Told::name;
    case QAccessible::DescriptionChanged: return &Told::description;
    case QAccessible::ValueChanged: return &Told::value;
    default: return nullptr;
    }
}

QString readsNow(QAccessibleInterface* element, QAccessible::Event type) {
    switch (type) {
    case QAccessible::NameChanged: return element->text(QAccessible::Name);
    case QAccessible::DescriptionChanged: return element->text(QAccessible::Description);
    default: {
        const QString words = element->text(QAccessible::Value);
        if (!words.isEmpty()) return words;
        QAccessibleValueInterface* value = element->valueInterface();
        return value ? value->currentValue().toString() : QString();
    }
    }
}

// Whether the change `event` tells is one the reader has not been told yet.
bool changesSomething(QAccessibleEvent* event) {
    std::optional<QString> Told::*kind = toldKind(event->type());
    QObject* object = event->object();
    if (!kind || !object) return true;
    QAccessibleInterface* element = event->accessibleInterface();
    if (!element) return true;
    return news(told(object).*kind, readsNow(element, event->type()));
}

// Set while a paced readout tells what it held back, which then goes out as it is.
bool tellingPaced = false;

// A readout marked with AccessibleControl::pace: whether a change is held back, and the wait for it to
// hold still.
class Pacing final : public QObject {
public:
    explicit Pacing(QObject* readout) : QObject(readout), readout_(readout) {
        settle_.setSingleShot(true);
        settle_.setInterval(AccessibleControl::settleTime);
        connect(&settle_, &QTimer::timeout, this, &Pacing::tell);
        all().insert(readout, this);
    }
    ~Pacing() override { all().remove(readout_); }
    static Pacing* of(const QObject* object) { return object ? all().value(object) : nullptr; }

    // A readout's change waits for it to hold still. A slider's (the scrubber's) is renewed at most
    // once a settle time whether it holds still or not, at once when the last renewal is that long
    // past: a reader reviewing it reads the value it was told last (the accessibility library keeps
    // it), and a playing song's bar and beat never hold still, so that a review heard the bar where
    // the song began.
    void hold() {
        held_ = true;
        if (!renewedWhileChanging()) {
            settle_.start(AccessibleControl::settleTime);
            return;
        }
        if (settle_.isActive()) return;
        const qint64 since = told_.isValid() ? told_.elapsed() : AccessibleControl::settleTime;
        settle_.start(int(std::max<qint64>(0, AccessibleControl::settleTime - since)));
    }
    // The readout takes the keyboard: a reader reads it from what it was told last, so a change held
    // back goes out ahead of the landing.
    void tellNow() {
        if (held_) tell();
    }

private:
    bool renewedWhileChanging() const {
        auto* control = dynamic_cast<AccessibleControl*>(readout_);
        return control && control->accessibleRole() == QAccessible::Slider;
    }
    // Never destroyed: a readout may outlive the program's statics.
    static QHash<const QObject*, Pacing*>& all() {
        static auto* paced = new QHash<const QObject*, Pacing*>;
        return *paced;
    }
    void tell() {
        settle_.stop();
        held_ = false;
        told_.start();
        if (!QAccessible::isActive()) return;
        const QScopedValueRollback<bool> telling(tellingPaced, true);
        if (auto* control = dynamic_cast<AccessibleControl*>(readout_))
            AccessibleControl::tellValueInName(*control);
        else
            AccessibleControl::renamed(readout_);
    }

    QObject* readout_;
    QTimer settle_;
    QElapsedTimer told_;
    bool held_ = false;
};

// The control the last focus event told of.
QPointer<QObject> focusTold;

// A text field tells its caret and selection as the keyboard comes to it (a line edit selects its
// text on Tab), before Qt tells the focus: a reader (Orca) then moves to the field without a word, and
// the focus, arriving where it already is, says nothing either, so that an empty field was never
// heard. Such a caret or selection is not told: the focus that follows reads the field whole, caret
// included. A focus Qt never tells (a hidden widget's) lets the field's caret go out again from the
// next turn of the event loop.
bool aheadOfItsFocus(QObject* object) {
    if (!object || object == focusTold || object != QApplication::focusWidget()) return false;
    QTimer::singleShot(0, qApp, [field = QPointer<QObject>(object)] {
        if (field && field == QApplication::focusWidget()) focusTold = field;
    });
    return true;
}

// Every accessibility event of the application passes here on its way to the bridge. A slider of the
// studio's whose value has words tells its change as its new name instead of the standard value event,
// which the bridge carries as a bare number (see AccessibleControl::valueChanged), so that any control
// telling its value the standard way is heard in words, whoever wrote it; a paced readout's changes
// wait for it to hold still (AccessibleControl::pace); a name, description or value set to what it
// already was goes no further.
void relay(QAccessibleEvent* event) {
    if (activeUnderAPopup(event)) return;
    QObject* object = event->object();
    const QAccessible::Event type = event->type();
    if (!tellingPaced) {
        if (!changesSomething(event)) return;
        if (Pacing* pacing = Pacing::of(object)) {
            if (type == QAccessible::NameChanged || type == QAccessible::ValueChanged) {
                pacing->hold();
                return;
            }
            if (type == QAccessible::Focus) pacing->tellNow();
        }
    }
    if (type == QAccessible::ValueChanged) {
        auto* control = dynamic_cast<AccessibleControl*>(object);
        if (control && control->accessibleRole() == QAccessible::Slider && !control->accessibleValueText().isEmpty()) {
            AccessibleControl::tellValueInName(*control);
            return;
        }
    }
    if ((type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged) && aheadOfItsFocus(object))
        return;
    if (type == QAccessible::Focus) focusTold = object;
    handOn(event);
}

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

void AccessibleControl::accessiblePress() {
    auto* widget = dynamic_cast<QWidget*>(this);
    if (!widget) return;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->click();
        return;
    }
    const QPointF middle = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(middle);
    QPointer<QWidget> alive(widget);
    QMouseEvent press(QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // The press may have taken the control away (a row that opens another page).
    if (!alive) return;
    QMouseEvent release(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

void AccessibleControl::toggled(QObject* control) {
    // Qt's bridge tells one kind of change per event: the checked state goes alone, as a checkable
    // push button's does.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
    // A toggle that is on reads as selected too, and Qt's bridge (6.4) tells no change of the
    // selected state at all: a reader that keeps what it was told kept a toggle let go selected. The
    // change goes out as AT-SPI has it, on the bridge's connection (see tellOnTheBus).
    if (!QAccessible::isActive()) return;
    if (QAccessibleInterface* element = QAccessible::queryAccessibleInterface(control))
        tellOnTheBus(control, QStringLiteral("StateChanged"), QStringLiteral("selected"), element->state().selected ? 1 : 0,
                     0);
}

void AccessibleControl::renamed(QObject* object) {
    if (!object || !QAccessible::isActive()) return;
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(object);
    if (!element) return;
    const QString name = element->text(QAccessible::Name);
    if (!news(told(object).busName, name)) return;
    if (tellNameOnTheBus(object, name)) return;
    QAccessibleEvent event(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QString AccessibleControl::spokenName() const {
    return spokenName(accessibleLabel(), context_, accessibleRole() == QAccessible::Slider ? accessibleValueText() : QString());
}

QString AccessibleControl::spokenName(const QString& label, const QString& context, const QString& value) {
    QString name = label;
    for (const QString& part : {context, value})
        if (!part.isEmpty()) name += name.isEmpty() ? part : QStringLiteral(", ") + part;
    return name;
}

void AccessibleControl::tellName() {
    auto* object = dynamic_cast<QObject*>(this);
    if (!object || !QAccessible::isActive()) return;
    const QString name = spokenName();
    if (name == toldName_) return;
    toldName_ = name;
    if (tellNameOnTheBus(object, name)) return;
    QAccessibleEvent renamed(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

void AccessibleControl::setAccessibleContext(const QString& context) {
    if (context == context_) return;
    context_ = context;
    tellName();
}

void AccessibleControl::valueChanged(QObject* control) {
    auto* accessible = dynamic_cast<AccessibleControl*>(control);
    if (!accessible || !QAccessible::isActive()) return;
    QAccessibleValueChangeEvent changed(control, accessible->accessibleCurrent());
    QAccessible::updateAccessibility(&changed);
}

void AccessibleControl::tellValueInName(AccessibleControl& control) { control.tellName(); }

void AccessibleControl::pace(QObject* readout) {
    install();
    if (readout && !Pacing::of(readout)) new Pacing(readout);
}

void AccessibleControl::install() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        handedOn = QAccessible::installUpdateHandler(relay);
        return true;
    }();
    (void)installed;
}

}  // namespace Platform::ViewKit
