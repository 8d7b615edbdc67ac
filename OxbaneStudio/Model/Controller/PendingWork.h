#pragma once
// The controller's calls waiting on the studio clock: each handle held keeps its call due, and
// dropping it (a newer call in its place, or the controller's end) keeps it from running. Main
// thread only; AppModel holds one.

#include "OxbaneStudio/Model/Controller/StudioClock.h"

#include <map>
#include <memory>

namespace OxbaneStudio {

struct PendingWork {
    std::shared_ptr<StudioClock::Pending> board;   // the debounced board render
    std::shared_ptr<StudioClock::Pending> measure; // the end of the loop-back's recording
    std::shared_ptr<StudioClock::Pending> save;    // the debounced save
    std::shared_ptr<StudioClock::Pending> focus;   // the keyboard given back to the window after a load
    // The mixes waiting for the board renders to settle, by their number.
    std::map<int, std::shared_ptr<StudioClock::Pending>> settles;
    int settleCounter = 0;
    // A track's swap the engine has not taken yet, tried again later, by track.
    std::map<int, std::shared_ptr<StudioClock::Pending>> swapRetries;
};

} // namespace OxbaneStudio
