// When what the screen shows in a few places changes after a click, both read off the X server's
// record of what it took in, on its own clock: the click's button release (or a key's press) as the
// server took it, and each look at the places (a GetImage of the screen) as the server took that.
// The test's own thread being late on a loaded machine only spaces its looks out; it never counts
// against the program it watches: a place is known unchanged at its last look that matched, and
// changed by the first that did not.
#pragma once

#include "DesktopInput.h"
#include "ServerRecord.h"

#include <atomic>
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

    // When a click's answer showed at a place, judged by what the place shows once the answer
    // stands, which the caller makes sure of in its own way (a screen reader's look): watch() runs
    // the click on a thread of its own and looks at `place` every `interval` meanwhile, and on after
    // it, until shown() takes the place's look then as the answer's. A place that turns (a spinner)
    // never stands: it is one beside the turning part. The click may be a key: a key acts as it is
    // pressed, so its press stands for a click's release.
    bool watch(const ScreenBox& place, std::function<bool()> click);
    struct Shown {
        // From the click's release: the first look that showed the answer, and the last look before
        // it that showed anything else (none when the first look after the release showed it).
        std::optional<std::chrono::milliseconds> shownBy;
        std::chrono::milliseconds notYetAt{0};
        // On this process's clock: when the click began to be sent (before its release), and when
        // that last look came back (after the server took it in); the span holds the one from the
        // release to that look, for what the program watched did meanwhile.
        std::chrono::steady_clock::time_point clickFrom, notYetSeen;
    };
    // None when the click failed or no release of it was recorded.
    std::optional<Shown> shown();

private:
    // The pixels of `place` now, as the X server holds them.
    std::vector<std::uint8_t> look(const ScreenBox& place);
    void recorded(std::uint8_t category, const std::uint8_t* data, int length);
    // The server's times of this watch's looks, and of the first act (a button's release, a key's
    // press) after look number `armed`, with how many looks came before it; false when the record
    // never held them all.
    bool readRecord(size_t armed, std::vector<std::uint32_t>& lookTimes, std::optional<std::uint32_t>& releasedAt,
                    size_t& looksBefore);

    // watch()'s looks, each by its number among all of this watch's, a digest of its pixels and
    // when it came back; the looks go on while `watching_`.
    struct Look {
        size_t number;
        std::size_t digest;
        std::chrono::steady_clock::time_point back;
    };
    ScreenBox watched_;
    std::vector<Look> watchedLooks_;
    size_t watchArmed_ = 0;
    std::chrono::steady_clock::time_point watchFrom_;
    std::atomic<bool> watching_ = false, watchSent_ = false;
    std::thread watcher_, watchClick_;

    // Looks go out on the record's control connection.
    ServerRecord::Recording record_;
    bool recording_ = false;
    std::thread reader_;
    // The looks this watch has asked for so far (on the calling thread).
    size_t looks_ = 0;

    // What the record has handed over, in the server's order: each of this watch's looks and each
    // act (a button's release, a key's press), with the server's time (ms).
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
