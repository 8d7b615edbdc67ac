/*
 * Supplies the fixed list of the maker's pedals and works out the state of each from the set of
 * installed components. Only the first row carries a component; the announced ones have none and
 * so count as coming. The list is built once and shared, while listing pairs copies of its rows
 * with a state for the set it is given.
 */
#include "RuruvavOzed/Boards/PedalCatalog.h"

#include "PedalKit/Look/PedalTypes.h"

namespace RuruvavOzed {

// Derived from the name on each call, so renaming a row can change its type.
std::optional<std::string> CatalogPedal::type() const {
    if (const auto word = PedalKit::PedalTypes::of(QString::fromStdString(name))) return word->toStdString();
    return std::nullopt;
}

namespace PedalCatalog {

std::string label(Status status) { return status == Status::installed ? "Installed" : "Coming"; }

EffectComponent kessyl() {
    // The last code is the same "Oxbn" that the registry compares with a component's manufacturer.
    return {EffectComponent::code("aufx"), EffectComponent::code("Kzyl"), EffectComponent::code("Oxbn")};
}

const std::vector<CatalogPedal>& pedals() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<CatalogPedal> rows = [] {
        std::vector<CatalogPedal> list{
            {"Kessyl", "A germanium fuzz that cleans up under the guitar's volume knob.", kessyl(), "fuzz-green"}};
        const std::pair<const char*, const char*> announced[] = {
            {"Kessyl Drive", "A mid-forward overdrive for pushing a warm amplifier."},
            {"Kessyl Octave", "An octave-up fuzz that rings brightest above the twelfth fret."},
            {"Kessyl Echo", "A dark tape-style echo with a time knob that glides."},
            {"Kessyl Spring", "A short spring tank with a splashy drip."},
            {"Kessyl Vibe", "A four-stage throb with a lopsided sweep."},
            {"Kessyl Squeeze", "An optical compressor that keeps the pick attack."},
            {"Kessyl Wah", "An envelope filter that opens with the stroke."},
            {"Kessyl Sub", "A clean octave below for single-note lines."},
            {"Kessyl Boost", "A clean boost with a gentle treble lift."},
        };
        // To turn an announced pedal into one that can be installed, give its row a component;
        // status needs no change.
        for (const auto& [name, line] : announced) list.push_back({name, line, std::nullopt, "fuzz-green"});
        return list;
    }();
    return rows;
}

Status status(const CatalogPedal& of, const std::unordered_set<EffectComponent>& installed) {
    // The component is tested before it is dereferenced, so a row without one is coming whatever
    // is installed.
    return of.component && installed.count(*of.component) ? Status::installed : Status::coming;
}

std::vector<std::pair<CatalogPedal, Status>> listing(const std::unordered_set<EffectComponent>& installed) {
    std::vector<std::pair<CatalogPedal, Status>> rows;
    for (const CatalogPedal& p : pedals()) rows.emplace_back(p, status(p, installed));
    return rows;
}

} // namespace PedalCatalog
} // namespace RuruvavOzed
