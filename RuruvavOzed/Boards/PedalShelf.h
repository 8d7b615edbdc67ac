#pragma once
// Where a pedal sits in the picker: its shelf kind, and the filtered, sorted shelves.

#include "RuruvavOzed/Boards/Pedal.h"
#include "RuruvavOzed/Boards/PedalKind.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

enum class PedalSort { kind, name, newest };

namespace PedalSorts {
const std::vector<PedalSort>& allCases();
std::string id(PedalSort sort);     // "kind", "name", "newest"
std::string title(PedalSort sort);  // "By kind", "By name", "Newest first"
} // namespace PedalSorts

namespace SpacePedals {
PedalKind group(SpacePedal pedal);
} // namespace SpacePedals

namespace PedalShelf {

struct Group {
    std::optional<PedalKind> kind;   // none for the name and newest orders
    std::vector<Pedal> pedals;
    bool operator==(const Group&) const = default;
};

PedalKind kind(const Pedal& pedal);
// Whether every word of the search (lower-cased, cut at spaces) occurs in the lower-cased text; a
// search without words matches everything.
bool matches(const std::string& text, const std::string& search);
// `pedals` in registry order; every search word must occur in "name componentName shelf-title".
std::vector<Group> groups(const std::vector<Pedal>& pedals, const std::string& search, PedalSort sort);

} // namespace PedalShelf
} // namespace RuruvavOzed
