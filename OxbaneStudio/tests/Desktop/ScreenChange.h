// When what the screen shows in a few places changes after a click, both read off the X server's
// record of what it took in, on its own clock: the click's button release as the server took it,
// and each look at the places (a GetImage of the screen) as the server took that. The test's own
// thread being late on a loaded machine only spaces its looks out; it never counts against the
// program it watches: a place is known unchanged at its last look that matched, and changed by the
// first that did not.
#pragma once

#include "DesktopInput.h"
#include "ServerRecord.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

namespace OxbaneStudioDesktop {

class ScreenChange {
public:
    static constexpr std::chrono::milliseconds interval{10};

    ScreenChange();
    ~ScreenChange();
    ScreenChange(const ScreenChange&) = delete;
    ScreenChange& operator=(const ScreenChange&) = delete;

    // The X server records for the watch: both connections stand and the record has begun.
    bool connected() const { return recording_; }

    struct Seen {
        // From the click's release: the last look that still showed the place as before, and the
        // first that showed it changed (none while it never changed).
        std::chrono::milliseconds unchangedAt{0};
        std::optional<std::chrono::milliseconds> changedBy;
    };
    // What `places` show now is taken as "before"; then `click` (which clicks, through the real
    // input) runs on a thread of its own while each place is looked at every `interval` until it has
    // changed or `limit` has passed. One answer per place, in order; none at all when the click
    // failed or no button release was recorded after the places were first taken. A place that
    // changed before the release counts as never changed.
    std::optional<std::vector<Seen>> afterClick(const std::vector<ScreenBox>& places, const std::function<bool()>& click,
                                                std::chrono::milliseconds limit);

private:
    // The pixels of `place` now, as the X server holds them.
    std::vector<std::uint8_t> look(const ScreenBox& place);
    void recorded(std::uint8_t category, const std::uint8_t* data, int length);

    // Looks go out on the record's control connection.
    ServerRecord::Recording record_;
    bool recording_ = false;
    std::thread reader_;
    // The looks this watch has asked for so far (on the calling thread).
    size_t looks_ = 0;

    // What the record has handed over, in the server's order: each of this watch's looks and each
    // button release, with the server's time (ms).
    struct Recorded {
        bool release = false;
        std::uint32_t time = 0;
    };
    std::mutex mutex_;
    std::condition_variable arrived_;
    bool ended_ = false;
    std::vector<Recorded> recorded_;
};

} // namespace OxbaneStudioDesktop
