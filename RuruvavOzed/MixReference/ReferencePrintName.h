#pragma once

#include "RuruvavOzed/MixReference/ReferenceSongKey.h"

#include <cstdint>
#include <optional>
#include <string>

namespace RuruvavOzed {

// What a mix or master print's file name says: "Night Drive_DFT_m4l_INST.wav" is revision 4 of
// NIGHT DRIVE, limited (so mastered), instrumental.
struct ReferencePrintName {
    std::string song;   // the song words, upper case, joined by single spaces
    int64_t revision = 0;
    bool limited = false;
    bool master = false;
    bool instrumental = false;

    // None when the name carries no revision token or no song words before it.
    static std::optional<ReferencePrintName> parse(const std::string& fileName);

    bool operator==(const ReferencePrintName&) const = default;
};

} // namespace RuruvavOzed
