#pragma once
// The owners of the songs this studio holds (SongOwner): the open song's, and those of songs closed
// whose last writes or takes are still on their way, in the order closed. Main thread only; AppModel
// holds one.

#include "OxbaneStudio/Model/Controller/SongLock.h"
#include "OxbaneStudio/Model/Controller/SongOwner.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace OxbaneStudio {

struct SongOwners {
    std::unique_ptr<SongOwner> open;
    std::vector<std::unique_ptr<SongOwner>> closing;

    // Every owner not ended: the open song's first, then the closing ones in the order closed.
    std::vector<SongOwner*> all() const;
    // The owner of the song at `identity`, open or closing; null when none holds it.
    SongOwner* of(const SongLock::Identity& identity) const;
    // The owner whose takes finish as `finish`, and where they are in its list.
    std::pair<SongOwner*, std::size_t> finishingOf(std::uint64_t finish) const;
    // Whether a stopped recording's take files are still being finished, in any song.
    bool takesFinishing() const;
};

} // namespace OxbaneStudio
