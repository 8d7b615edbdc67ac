#pragma once
// What a screen reader is told, heard inside the test's own process: every event the studio sends
// through Qt's accessibility layer, in order, with what the control read at that moment. The offscreen
// platform has no bridge to a reader, so Qt's layer stays off and drops every event; it is turned on
// here as Qt's own accessibility tests turn it on, and handed back off when the listener goes.
//
// The recorder is Qt's update handler from the program's start, before any control installs the
// studio's own relay of events (AccessibleControl::install), which hands every event, and the names
// it tells after a value's change, on to the handler it found: so the recorder hears what the relay
// adds as well.
#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <vector>

namespace reader {

struct Event {
    QAccessible::Event type;
    QPointer<QObject> object;
    QVariant value;                // a value change's new value
    QAccessible::State changed;    // a state change's states
    QString name, valueText;       // what the control read as the event went out
    QAccessible::State state;
};

class Events {
public:
    Events() {
        (void)installed;
        one() = this;
        QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
        accessibility_ = platform ? platform->accessibility() : nullptr;
        EXPECT_NE(accessibility_, nullptr) << "the platform offers no accessibility layer";
        if (accessibility_) accessibility_->setActive(true);
    }
    ~Events() {
        if (accessibility_) accessibility_->setActive(false);
        one() = nullptr;
    }
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    const std::vector<Event>& all() const { return events_; }
    void clear() { events_.clear(); }
    // The events of `type` sent for `object`.
    std::vector<Event> of(const QObject* object, QAccessible::Event type) const {
        std::vector<Event> found;
        for (const Event& e : events_)
            if (e.object == object && e.type == type) found.push_back(e);
        return found;
    }

private:
    static Events*& one() {
        static Events* listening = nullptr;
        return listening;
    }
    // With no listener the events go nowhere: no bridge is there to take them.
    static void heard(QAccessibleEvent* event) {
        Events* self = one();
        if (!self) return;
        Event e{event->type(), event->object(), {}, {}, {}, {}, {}};
        if (event->type() == QAccessible::ValueChanged)
            e.value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
        if (event->type() == QAccessible::StateChanged)
            e.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        if (QAccessibleInterface* node = event->accessibleInterface()) {
            e.name = node->text(QAccessible::Name);
            e.valueText = node->text(QAccessible::Value);
            e.state = node->state();
        }
        self->events_.push_back(e);
    }

    static inline const bool installed = [] {
        QAccessible::installUpdateHandler(&Events::heard);
        return true;
    }();

    QPlatformAccessibility* accessibility_ = nullptr;
    std::vector<Event> events_;
};

}  // namespace reader
