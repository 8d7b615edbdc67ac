#include "Platform/ViewKit/Environment.h"

#include "Platform/ViewKit/WindowRepaint.h"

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

// The widgets whose subtrees are told of changes from above by their owners, with how to tell each.
std::unordered_map<const QObject*, std::function<void()>>& deferring() {
    static auto* owners = new std::unordered_map<const QObject*, std::function<void()>>;
    return *owners;
}

// `widget` and what is below it, each widget before its children as findChildren lists them; a subtree
// that defers is handed its owner's call instead.
void collect(QWidget* widget, QList<QPointer<QWidget>>& subtree, QList<QPointer<QWidget>>& deferred) {
    subtree.append(widget);
    const auto& owners = deferring();
    for (QObject* child : widget->children()) {
        if (!child->isWidgetType()) continue;
        if (!owners.empty() && owners.count(child)) {
            deferred.push_back(static_cast<QWidget*>(child));
            continue;
        }
        collect(static_cast<QWidget*>(child), subtree, deferred);
    }
}

void notifySubtree(QWidget* root) {
    // Taken before any widget hears of the change: a view that rebuilds its children on the event deletes
    // widgets of this list, which are then skipped (the new ones read the new value as they are built).
    QList<QPointer<QWidget>> subtree;
    QList<QPointer<QWidget>> deferred;
    collect(root, subtree, deferred);
    // And the widgets resting aside from the tree, as if they stood in it.
    for (const auto& [stand, home] : stands()) {
        if (!home || (home != root && !root->isAncestorOf(home))) continue;
        auto* aside = static_cast<QWidget*>(const_cast<QObject*>(stand));
        if (deferring().count(aside)) {
            deferred.push_back(aside);
            continue;
        }
        collect(aside, subtree, deferred);
    }
    // The owners first: a view that hears of the change next knows which of its subtrees are behind.
    for (const QPointer<QWidget>& widget : deferred) {
        if (!widget) continue;
        const auto owner = deferring().find(widget.data());
        if (owner == deferring().end()) continue;
        const std::function<void()> defer = owner->second;
        defer();
    }
    for (const QPointer<QWidget>& widget : subtree) {
        if (!widget) continue;
        QEvent event(Environment::changeEventType());
        QCoreApplication::sendEvent(widget, &event);
        if (widget) repaintWhereShown(widget);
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

void Environment::deferChanges(QWidget* widget, std::function<void()> defer) {
    auto& owners = deferring();
    if (!defer) {
        owners.erase(widget);
        return;
    }
    if (owners.find(widget) == owners.end())
        QObject::connect(widget, &QObject::destroyed, [](QObject* gone) { deferring().erase(gone); });
    owners.insert_or_assign(widget, std::move(defer));
}

void Environment::notify(QWidget* root) { notifySubtree(root); }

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
