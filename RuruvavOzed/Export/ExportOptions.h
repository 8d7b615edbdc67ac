#pragma once

#include "RuruvavOzed/Export/ExportStems.h"

#include <cstdint>
#include <set>

namespace RuruvavOzed {

/// The choices of one export; every field has a default, so ExportOptions{} is valid.
struct ExportOptions {
    ExportStems stems = ExportStems::both;
    std::set<std::int64_t> withoutVocals;  ///< tracks left out of a second reference mix
    bool distroKid = false;                ///< also write the stereo mix as "<song> - DistroKid.wav"
    bool ridesIntoStems = false;           ///< print track files through their level rides

    bool operator==(const ExportOptions&) const = default;
};

} // namespace RuruvavOzed
