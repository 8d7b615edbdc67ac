#pragma once
// The studio maker's separately installed pedal product (Kessyl) and the pedals announced for it,
// each with whether it is installed on this computer.

#include "RuruvavOzed/Boards/EffectComponent.h"

#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace RuruvavOzed {

struct CatalogPedal {
    std::string name;   // also the row's id
    std::string line;
    std::optional<EffectComponent> component;
    std::string paint;

    const std::string& id() const { return name; }
    // The type word the look model gives the name, or none.
    std::optional<std::string> type() const;
    bool operator==(const CatalogPedal&) const = default;
};

namespace PedalCatalog {
enum class Status { installed, coming };
std::string label(Status status);   // "Installed", "Coming"

EffectComponent kessyl();           // aufx Kzyl Oxbn
const std::vector<CatalogPedal>& pedals();
Status status(const CatalogPedal& of, const std::unordered_set<EffectComponent>& installed);
std::vector<std::pair<CatalogPedal, Status>> listing(const std::unordered_set<EffectComponent>& installed);
} // namespace PedalCatalog

} // namespace RuruvavOzed
