#pragma once

#include <map>

namespace RuruvavOzed {

// Makes the newest render request of a track win over older ones still running. Main thread only.
struct RenderTickets {
    int counter = 0;
    std::map<int, int> newest;   // track number -> newest ticket

    int begin(int track) {
        newest[track] = ++counter;
        return counter;
    }
    bool isCurrent(int ticket, int track) const {
        const auto it = newest.find(track);
        return it != newest.end() && it->second == ticket;
    }
    // Tickets issued before stay stale for good: the counter keeps counting.
    void reset() { newest.clear(); }
};

} // namespace RuruvavOzed
