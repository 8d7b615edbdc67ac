#pragma once
// The components this process can instantiate: the studio's own units register here at start-up
// (in-process, by description), the platform's N-band EQ is always present, and an LV2 scan can
// add its plug-ins with factories of their own.

#include "Platform/Units/ComponentDescription.h"
#include "Platform/Units/EffectUnit.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Units {

class UnitRegistry {
public:
    // Makes a unit for the exact description it was found under; throws UnitError.
    using Factory = std::function<std::unique_ptr<EffectUnit>(const ComponentDescription&)>;

    struct Component {
        ComponentDescription description;
        std::string name;
    };

    // The process-wide registry, with the N-band EQ registered.
    static UnitRegistry& shared();

    UnitRegistry() = default;
    // A later registration of the same description replaces the earlier one.
    void registerComponent(const ComponentDescription& description, std::string name, Factory factory);
    void unregisterComponent(const ComponentDescription& description);

    // The first component matching a search (0 fields match anything), in registration order.
    std::optional<Component> findNext(const ComponentDescription& search) const;
    std::vector<Component> components(const ComponentDescription& search = {}) const;

    // Throws UnitError(componentNotFound) when nothing matches.
    std::unique_ptr<EffectUnit> instantiate(const ComponentDescription& description) const;

private:
    struct Entry {
        Component component;
        Factory factory;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

} // namespace Platform::Units
