/*
 * Keeps a locked list of component descriptions, each with a name and a factory, and makes units
 * from it. Searches walk the list in order, so the earliest matching entry wins. Results are
 * copied out under the lock and stay valid when the list changes afterwards.
 */
#include "Platform/Units/UnitRegistry.h"

#include "Platform/Units/NBandEQUnit.h"

namespace Platform::Units {

UnitRegistry& UnitRegistry::shared() {
    // Initialisation of a local static runs once even with several threads calling. The registry
    // is never deleted, so it can still be used while other statics are being destroyed at exit.
    static UnitRegistry* registry = [] {
        auto* r = new UnitRegistry;
        r->registerComponent(NBandEQUnit::description(), "AUNBandEQ", [](const ComponentDescription& d) {
            return std::unique_ptr<EffectUnit>(new NBandEQUnit(d));
        });
        return r;
    }();
    return *registry;
}

void UnitRegistry::registerComponent(const ComponentDescription& description, std::string name, Factory factory) {
    std::lock_guard lock(mutex_);
    // Replacing in place keeps the entry's position, so a new registration does not change which
    // component a broad search finds first.
    for (Entry& e : entries_)
        if (e.component.description == description) {
            e.component.name = std::move(name);
            e.factory = std::move(factory);
            return;
        }
    entries_.push_back({{description, std::move(name)}, std::move(factory)});
}

void UnitRegistry::unregisterComponent(const ComponentDescription& description) {
    // A description that is not registered is ignored.
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& e) { return e.component.description == description; });
}

std::optional<UnitRegistry::Component> UnitRegistry::findNext(const ComponentDescription& search) const {
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_)
        if (e.component.description.matches(search)) return e.component;
    return std::nullopt;
}

std::vector<UnitRegistry::Component> UnitRegistry::components(const ComponentDescription& search) const {
    std::lock_guard lock(mutex_);
    std::vector<Component> found;
    for (const Entry& e : entries_)
        if (e.component.description.matches(search)) found.push_back(e.component);
    return found;
}

std::unique_ptr<EffectUnit> UnitRegistry::instantiate(const ComponentDescription& description) const {
    Factory factory;
    ComponentDescription exact;
    {
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_)
            if (e.component.description.matches(description)) {
                factory = e.factory;
                // The request may hold wildcards, so the factory is given the registered
                // description instead; an all-zero request yields the first entry with its full
                // description.
                exact = e.component.description;
                break;
            }
    }
    // The factory runs outside the lock: a unit may look the registry up while it is made.
    if (!factory) throw UnitError(Status::componentNotFound, describe(Status::componentNotFound));
    return factory(exact);
}

} // namespace Platform::Units
