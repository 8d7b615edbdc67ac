#pragma once
// The process-wide list of audio devices. Virtual devices are always present (the built-in one and
// any a test plugs in); JACK and ALSA devices appear when their server or PCM can be opened.
// OXB_AUDIO_BACKENDS (comma list of "jack", "alsa"; empty or "none" for neither) narrows the
// hardware probe, for headless machines and tests. From the first call of `shared` on, a card or a
// JACK server that comes or goes makes the list scan the hardware again and tell its listeners.
// The first call never waits for a JACK server nor its probe: the list has a server once its first
// look has found it, and the listeners hear of it then. A JACK server is probed in a child process
// (see JackServerProbe): scans wait for it only while their callers want its answer, side by side,
// and never with the list locked. The hardware watch never waits for one: the cards' scan it runs is
// over in milliseconds (each of its probes takes its turn with the devices' opens, a JACK client's
// waited for a second at most: see LoadingTurn), and the server's look runs on a thread of its own
// (a server that is stopped keeps each probe until the probe's bound, and is asked again until it
// goes on; a card plugged in meanwhile is listed all the same).

#include "Platform/Audio/AudioDevice.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <mutex>
#include <vector>

namespace Platform::Audio {

class HardwareWatch;

class AudioSystem {
public:
    static AudioSystem& shared();

    std::vector<DeviceID> devices() const;
    std::shared_ptr<AudioDevice> device(DeviceID id) const;
    // The explicitly chosen default when set and still present, else the first hardware device
    // with outputs, else the built-in virtual device.
    DeviceID defaultOutputDevice() const;
    void setDefaultOutputDevice(DeviceID id);
    DeviceID builtInVirtualDevice() const { return builtIn_; }

    // Registers a device and tells the device-list listeners; returns its new id.
    DeviceID add(std::shared_ptr<AudioDevice> device);
    // Stops and forgets a device (unplugged) and tells the listeners.
    void remove(DeviceID id);
    // Probes the hardware backends again, dropping hardware devices that went away; the hardware
    // watch calls it on its own thread. A scan whose caller stops wanting the JACK server's answer
    // (ServerCalls::WaitWhile) returns without changing the list, as does one whose probe the server
    // did not answer within the probe's bound (the list's look asks the server again then).
    void rescanHardware();
    // The same scan for a device of `uid` no scan listed yet: only the backend such a device comes
    // from, so that a device that is not a JACK server's never waits for one that does not answer.
    void rescanHardwareFor(const std::string& uid);
    // A device found itself gone (its server quit, its card answers that it is no more): the watch
    // scans again on its own thread. Any thread; never blocks.
    void deviceLost();
    // The same scan on the watch's thread, for a caller that must not wait for the backends (a JACK
    // server that is busy or stopped answers a new client late, or never): the device-list
    // listeners hear of what it changed. Any thread; never blocks.
    void rescanLater();
    // Whether a scan, or opening or closing a device, may wait for a server that is busy or stopped
    // (it answers late, or never): the JACK backend is wanted and the socket of the server a client
    // joins is there, or the ALSA backend is and a sound server's socket that ALSA's pcms reach
    // (PulseAudio's, PipeWire's). Any thread; never blocks.
    bool mayWaitForAServer() const;
    // The name of the JACK server a scan has asked to join, or a device's call has waited on, for
    // longer than `after` without an answer (stopped or hung), else of a device whose open or probe
    // a sound server has kept that long, if any. Any thread; never waits for a scan.
    std::optional<std::string> unansweredServer(std::chrono::milliseconds after) const;
    // The name of the JACK server a client of this process joins while the list may still be without
    // it: its socket is there, no device of it is listed, and a look at it is under way or none has
    // answered yet (the studio's start, a server just started). A device missing from the list then
    // may be missing only until the server answers. Any thread; never waits.
    std::optional<std::string> pendingServer() const;
    // Whether the list's own look at the JACK server is under way (after the first call, the
    // server's socket coming or going, a device that found itself gone): its probes come and go
    // until it ends. Any thread; never waits for the look.
    bool looksAtServer() const;
    // Whether a device of `uid` is listed and not lost: a scan would find nothing new for it.
    bool lists(const std::string& uid) const;
    // The name of the device of `uid`: the listed one's, else the one a backend gives such a device.
    std::optional<std::string> nameOf(const std::string& uid) const;

    Status addDeviceListListener(oxb_audio_listener listener, void* client);
    // Once this returns, the listener is not running and will not be called again: its client may
    // be freed. A listener may remove itself (or another) while it is being called.
    Status removeDeviceListListener(oxb_audio_listener listener, void* client);

private:
    AudioSystem();
    // The JACK backend is wanted and the socket of the server a client joins is there.
    bool jackServerThere() const;
    // A socket of a sound server ALSA's pcms reach is there (PulseAudio's, PipeWire's): a look at the
    // disk, made off the window's thread (the start's first scan, the watch's), whose answer
    // soundServer_ keeps for the window's questions.
    static bool lookForSoundServer();
    ~AudioSystem();
    void notifyDeviceList();
    void hardwareChanged();
    // Looks at the JACK server on a thread of its own, or once more after the look under way.
    void lookAtServerLater();
    // The look: a scan with the server's probe, asked again while the server's socket is there and
    // the server took no client yet.
    void lookAtServer();
    // rescanHardware, with the JACK probe or without it (the first scan, on the first caller's thread);
    // false when the probe was silent (no answer within its bound: see JackServerProbe).
    bool scan(bool jack);

    struct Entry {
        std::shared_ptr<AudioDevice> device;
        bool hardware = false;
    };
    mutable std::recursive_mutex lock_;
    // Whether a sound server's socket was there at the start's scan or the watch's last one: once
    // seen it stays true, so that a server that goes and comes back is still waited for off the
    // window's thread (a job there that no server needed costs nothing but the hop).
    std::atomic<bool> soundServer_{false};
    // Held while listeners are called, so a removal waits for a call already under way; taken
    // before lock_ and never while lock_ is held.
    std::recursive_mutex calling_;
    std::vector<Entry> entries_;
    std::vector<std::pair<oxb_audio_listener, void*>> listeners_;
    DeviceID nextID_ = 1;
    DeviceID builtIn_ = 0;
    DeviceID chosenDefault_ = 0;
    std::recursive_mutex scanning_; // taken before lock_, once the scan's JACK probe is over
    // The JACK probes under way: when each began (steady clock), under lock_; and the newest probe
    // whose answer the list took, so that an older one that answers later changes nothing.
    std::vector<std::pair<uint64_t, std::chrono::steady_clock::time_point>> probing_;
    uint64_t probesBegun_ = 0, probeApplied_ = 0;
    // When the first of the probes that were silent since the last answer began, under lock_.
    std::optional<std::chrono::steady_clock::time_point> silentSince_;
    // A look at the server runs (its thread), and another is due once it is over; under lock_.
    bool looking_ = false, lookAgain_ = false;
    std::unique_ptr<HardwareWatch> watch_;
};

} // namespace Platform::Audio
