#pragma once
// The objects the loader lists, by file and place (dl_iterate_phdr): what a device's open loaded into
// the process is what its list holds after the open that it did not before, whatever the files are
// called (an ALSA pcm's modules, a sound server's client's plug-ins, a LADSPA plug-in a pcm runs),
// the two lists taken in one LoadingTurn with the open: every other open of the devices' code (the
// device list's probes of ALSA's pcms, another device's open or close) waits for it, or it for them.

#include <link.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Audio {

// The one turn at what loads and unloads a device's code: ALSA's global state (its configuration,
// the modules its pcms' opens load and its cache of them lets go), a pcm's open, probe or close,
// a JACK client's open, and a device's lists of the loader's objects around its own open. Turns are
// taken in the order they were asked for (a scan's next probe waits behind a device's start that
// asked first, however quickly the scan asks again). Held for as long as the object lives; never
// on an audio thread. A holder that may wait on a sound server (a JACK client's open, a pcm's open
// or probe, which a server that is stopped keeps for as long as it is) is waited for
// `kServerHeldAtMost` from when it took the turn: past it the next one takes the turn over, beside
// the call that hangs, which then gives back nothing. Every change of the turn (taken, marked,
// taken over, given back) wakes every waiter, and every wait has a deadline, so that no waiter
// sleeps through a holder's mark made after it looked.
class LoadingTurn {
public:
    static constexpr std::chrono::milliseconds kServerHeldAtMost{1000};

    explicit LoadingTurn(bool waitsOnAServer = false)
    {
        Shared& s = shared();
        std::unique_lock hold(s.lock);
        turn_ = s.asked++;
        while (s.serving != turn_) {
            const auto now = std::chrono::steady_clock::now();
            if (s.serving + 1 == turn_ && s.holderWaitsOnAServer) {
                const auto overdue = s.since + kServerHeldAtMost;
                if (now >= overdue) {
                    s.serving = turn_;
                    break;
                }
                s.given.wait_until(hold, overdue);
            } else {
                // The holder's mark comes with a wake-up; the deadline is for a holder that was
                // marked before this waiter became the next one.
                s.given.wait_until(hold, now + kServerHeldAtMost);
            }
        }
        s.holderWaitsOnAServer = waitsOnAServer;
        s.since = std::chrono::steady_clock::now();
        s.given.notify_all();
    }
    ~LoadingTurn()
    {
        Shared& s = shared();
        const std::lock_guard hold(s.lock);
        if (s.serving != turn_)
            return; // taken over meanwhile
        ++s.serving;
        s.holderWaitsOnAServer = false;
        s.given.notify_all();
    }
    LoadingTurn(const LoadingTurn&) = delete;
    LoadingTurn& operator=(const LoadingTurn&) = delete;

private:
    struct Shared {
        std::mutex lock;
        std::condition_variable given;
        uint64_t asked = 0, serving = 0; // the turns asked for, and the one that holds or is due
        bool holderWaitsOnAServer = false;
        std::chrono::steady_clock::time_point since;
    };
    static Shared& shared()
    {
        // Never destroyed: a device's thread may still open or close as the process ends.
        static auto* s = new Shared();
        return *s;
    }
    uint64_t turn_ = 0;
};

class LoadedObjects {
public:
    // The loader's list now. Allocates: never on the audio thread.
    static LoadedObjects now()
    {
        LoadedObjects listed;
        ::dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                if (info->dlpi_name && info->dlpi_name[0] == '/')
                    static_cast<LoadedObjects*>(data)->objects_.emplace_back(info->dlpi_name, info->dlpi_addr);
                return 0;
            },
            &listed);
        return listed;
    }

    // The files of the objects listed here and not in `before` (an object unloaded and loaded again
    // elsewhere meanwhile counts as loaded anew).
    std::vector<std::string> since(const LoadedObjects& before) const
    {
        std::vector<std::string> loaded;
        for (const auto& object : objects_)
            if (std::find(before.objects_.begin(), before.objects_.end(), object) == before.objects_.end())
                loaded.push_back(object.first);
        return loaded;
    }

private:
    std::vector<std::pair<std::string, uintptr_t>> objects_;
};

} // namespace Platform::Audio
