#pragma once
// Environment values: a widget sets a value under a key and every widget below it reads it; the nearest
// setter wins. Setting a different value repaints the whole subtree and sends each widget in it an
// environment-change event, so views that cache something derived from a value can refresh it.
#include <QEvent>
#include <QVariant>

#include <functional>

class QWidget;

namespace Platform::ViewKit {

class Environment {
public:
    static void set(QWidget* widget, const char* key, const QVariant& value);
    static void remove(QWidget* widget, const char* key);
    // The value of the nearest widget at or above `widget` that set `key`; invalid when none did.
    static QVariant lookup(const QWidget* widget, const char* key);
    // `stand`, a widget kept outside the tree its children belong to (a document's rows resting aside
    // from it), and every widget below it read their values as `home`'s children do, and hear of every
    // change `home` hears of. It holds until `stand` goes; a `home` gone leaves them their own parents'.
    static void standFor(QWidget* stand, const QWidget* home);
    // `widget` and everything below it hear of a change made above them through `defer`, which the walk
    // calls instead of going in: their owner tells them itself (notify), before they are painted. A
    // document's far rows hold tens of thousands of widgets that need not hear in the change's own turn.
    // It holds until `widget` goes, or an empty `defer` ends it.
    static void deferChanges(QWidget* widget, std::function<void()> defer);
    // Sends `root` and every widget below it (past those that defer, and those standing for one of them)
    // the change event, and repaints them, as a change set on `root` does.
    static void notify(QWidget* root);

    template <class T>
    static T value(const QWidget* widget, const char* key, const T& fallback) {
        const QVariant v = lookup(widget, key);
        return v.canConvert<T>() ? v.value<T>() : fallback;
    }

    // The type of the event sent to every widget of a subtree whose environment changed.
    static QEvent::Type changeEventType();
};

}  // namespace Platform::ViewKit
