#include "Platform/ViewKit/Environment.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Platform::ViewKit {

namespace {

// What each widget set, by key. Kept beside the widgets rather than as Qt properties: every paint
// of a themed view looks its palette up through all its parents, and a property read first searches
// each widget's static properties by name. Main thread only, as widgets are.
using Values = std::map<std::string, QVariant, std::less<>>;

std::unordered_map<const QObject*, Values>& table() {
    static auto* values = new std::unordered_map<const QObject*, Values>;
    return *values;
}

// The widgets standing for another, by the widget each stands for.
std::unordered_map<const QObject*, QPointer<const QWidget>>& stands() {
    static auto* homes = new std::unordered_map<const QObject*, QPointer<const QWidget>>;
    return *homes;
}

void notifySubtree(QWidget* root) {
    // Taken before any widget hears of the change: a view that rebuilds its children on the event deletes
    // widgets of this list, which are then skipped (the new ones read the new value as they are built).
    QList<QPointer<QWidget>> subtree{root};
    for (QWidget* child : root->findChildren<QWidget*>()) subtree.append(child);
    // And the widgets resting aside from the tree, as if they stood in it.
    for (const auto& [stand, home] : stands()) {
        if (!home || (home != root && !root->isAncestorOf(home))) continue;
        auto* aside = static_cast<QWidget*>(const_cast<QObject*>(stand));
        subtree.append(aside);
        for (QWidget* child : aside->findChildren<QWidget*>()) subtree.append(child);
    }
    for (const QPointer<QWidget>& widget : subtree) {
        if (!widget) continue;
        QEvent event(Environment::changeEventType());
        QCoreApplication::sendEvent(widget, &event);
        if (widget) widget->update();
    }
}
}  // namespace

QEvent::Type Environment::changeEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void Environment::set(QWidget* widget, const char* key, const QVariant& value) {
    auto& values = table();
    auto entry = values.find(widget);
    if (entry == values.end()) {
        QObject::connect(widget, &QObject::destroyed, [](QObject* gone) { table().erase(gone); });
        entry = values.emplace(widget, Values()).first;
    } else if (const auto before = entry->second.find(std::string_view(key));
               before != entry->second.end() && before->second == value) {
        return;
    }
    entry->second.insert_or_assign(std::string(key), value);
    notifySubtree(widget);
}

void Environment::remove(QWidget* widget, const char* key) {
    const auto entry = table().find(widget);
    if (entry == table().end()) return;
    const auto found = entry->second.find(std::string_view(key));
    if (found == entry->second.end()) return;
    entry->second.erase(found);
    notifySubtree(widget);
}

QVariant Environment::lookup(const QWidget* widget, const char* key) {
    const auto& values = table();
    if (values.empty()) return {};
    const std::string_view name(key);
    for (const QWidget* w = widget; w;) {
        const auto entry = values.find(w);
        const QWidget* at = w;
        w = w->parentWidget();
        if (entry == values.end()) continue;
        const auto found = entry->second.find(name);
        if (found != entry->second.end()) return found->second;
        // A widget standing for another has an entry of its own, so that only such entries are looked at.
        if (const auto stand = stands().find(at); stand != stands().end() && stand->second) w = stand->second;
    }
    return {};
}

void Environment::standFor(QWidget* stand, const QWidget* home) {
    auto& values = table();
    if (values.find(stand) == values.end()) {
        QObject::connect(stand, &QObject::destroyed, [](QObject* gone) {
            table().erase(gone);
            stands().erase(gone);
        });
        values.emplace(stand, Values());
    }
    stands().insert_or_assign(stand, QPointer<const QWidget>(home));
}

}  // namespace Platform::ViewKit
