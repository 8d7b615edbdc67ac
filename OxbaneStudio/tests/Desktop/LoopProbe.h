// Whether the studio's window answers, asked from outside as a window manager asks it: a
// _NET_WM_PING sent to the window every 50 ms, each answer timed. Qt answers the ping from its
// event loop on the GUI thread, so an answer's wait is how long that thread did not run its events.
//
// The answer goes to the root window for the window manager alone, so the probe reads it, and its
// own ping, off the X server's record of requests (the RECORD extension), each stamped with the
// server's time as the server took it in. A wait is the studio's answer's stamp less the ping's:
// the probe's own thread being late on a loaded machine (when it reads, when it sends the next
// round) never counts against the studio.
//
// Nor does the studio's GUI thread standing ready while other programs hold every core: each wait
// is also given less the time that thread stood in the run queue meanwhile (see ReadyTime), and
// less the time it slept while the X server, or the studio's thread that reads the X connection,
// stood in the run queue (a round trip the thread makes to a server that no core runs, a reply or
// the ping itself not yet read off the connection, the ping and its answer waiting in the server),
// which is what the studio itself kept the window waiting.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <thread>

#include "ReadyTime.h"
#include "ServerRecord.h"

#include <xcb/xcb.h>

namespace OxbaneStudioDesktop {

class LoopProbe {
public:
    static constexpr std::chrono::milliseconds interval{50};

    // Starts pinging `window` (the studio's own top-level window, not a frame around it), whose
    // events process `studio` runs on its main thread.
    LoopProbe(xcb_window_t window, pid_t studio);
    ~LoopProbe();
    LoopProbe(const LoopProbe&) = delete;
    LoopProbe& operator=(const LoopProbe&) = delete;

    // The X server records requests for the probe: both connections stand.
    bool connected() const { return recording_; }

    struct Waits {
        // The longest the studio took to answer a ping; a ping still unanswered counts for as long as
        // it has waited.
        std::chrono::milliseconds longest{0};
        // The longest of the same waits less the time the studio's GUI thread stood ready for a core.
        std::chrono::milliseconds longestOwn{0};
        // Of that wait, the time the GUI thread ran on a core; the rest of it the thread slept (on
        // the disk, a lock, another thread). Said with a wait over its bound, to tell work from waiting.
        std::chrono::milliseconds longestOwnOnCore{0};
        // Of the same wait, the time taken off because the GUI thread slept while the X server or the
        // studio's reader of the X connection stood ready: said beside the others, so that a reader
        // sees what their share was.
        std::chrono::milliseconds longestOwnXReady{0};
        int answered = 0;
    };
    // The waits since the last call (or since the start), and a fresh count from now on.
    Waits take();

private:
    void send();
    void read();
    void recorded(std::uint32_t replyTime, const std::uint8_t* data, int length);
    // A wait of the studio's from `from` to `to` (the server's clock) into `waits_`.
    void counted(std::uint32_t from, std::uint32_t to);
    std::chrono::milliseconds own(std::chrono::milliseconds wait, ReadyTime::Clock::time_point from,
                                  ReadyTime::Clock::time_point to) const;
    std::chrono::milliseconds xReady(ReadyTime::Clock::time_point from, ReadyTime::Clock::time_point to) const;
    // A wait and its own share into `waits`, the longest kept with its time on a core.
    void keep(Waits& waits, std::chrono::milliseconds wait, std::chrono::milliseconds own,
              std::optional<std::pair<ReadyTime::Clock::time_point, ReadyTime::Clock::time_point>> span) const;

    // Pings go out on the record's control connection.
    ServerRecord::Recording record_;
    xcb_window_t studio_ = 0;
    xcb_atom_t protocols_ = 0, ping_ = 0;
    bool recording_ = false;

    std::mutex mutex_;
    std::condition_variable answered_;
    bool stopping_ = false, started_ = false;
    Waits waits_;
    // The round in flight: its number, when the probe sent it (its own clock), and when the server
    // took in the ping (its clock, ms; valid once `pingTaken_`).
    std::uint32_t round_ = 0;
    bool pingTaken_ = false, answerTaken_ = true;
    std::uint32_t pingAt_ = 0;
    std::chrono::steady_clock::time_point sentAt_{};
    std::thread sender_, reader_;
    ReadyTime ready_;
};

} // namespace OxbaneStudioDesktop
