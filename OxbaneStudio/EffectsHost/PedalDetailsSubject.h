#pragma once
// The pedal whose page is laid over the main window's section area.

#include <string>

namespace OxbaneStudio {

struct PedalDetailsSubject {
    std::string key; // a page with another key is built fresh
    bool operator==(const PedalDetailsSubject&) const = default;
};

} // namespace OxbaneStudio
