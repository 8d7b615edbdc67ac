#pragma once

#include "RuruvavOzed/Boards/ParameterValues.h"
#include "RuruvavOzed/Shop/ShopRef.h"

#include <string>
#include <vector>

namespace RuruvavOzed {

// A ready-made board of the shop, known by its name.
struct ShopBoard {
    struct Slot {
        ShopRef pedal;
        std::string name;
        ParameterValues values;   // the knob values the slot starts with
        bool operator==(const Slot&) const = default;
    };

    std::string name;
    std::string genre;
    std::string line;   // one sentence
    std::vector<Slot> slots_;   // "slots" is a Qt keyword

    bool operator==(const ShopBoard&) const = default;
};

// A set of shop pedals, known by its name.
struct ShopBundle {
    struct Entry {
        ShopRef pedal;
        std::string name;   // the name the pedal is shown and owned under
        bool operator==(const Entry&) const = default;
    };

    std::string name;
    std::string line;
    std::vector<Entry> pedals;

    bool operator==(const ShopBundle&) const = default;
};

} // namespace RuruvavOzed
