#pragma once
// What the controller keeps of the audio interfaces beside what the window shows: choices made in
// this session, a server's silences, the tuner's open on its way and the round trips known. Main
// thread only; AppModel holds one.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace OxbaneStudio {

struct DeviceState {
    bool bufferPicked = false; // the user picked a buffer size in this session
    // The song's own interface appeared while another played the song in its place: the song goes
    // back to it once no take or play runs and no open is on its way (each tick asks again).
    bool songsDeviceBack = false;
    // Since when the open interface's server has not answered: from its last cycle, not from when
    // that was noticed a second later.
    std::optional<std::chrono::steady_clock::time_point> silentSince;
    std::chrono::steady_clock::duration recordingSilence{}; // of the recording under way
    std::chrono::steady_clock::time_point recordingSince{}; // when R started it
    bool tunerOpening = false; // the tuner's interface opens off the window's thread
    // The round trips measured in this session, by Latency::key: every write of latency.json holds
    // them all, so that the queue may drop a write a newer one replaces.
    std::map<std::string, std::int64_t> measuredLatencies;
    // latency.json as the start read it, before the window showed: an interface opened on the window's
    // thread (a song opened from the window) reads no file there.
    std::map<std::string, std::int64_t> storedLatencies;
    std::string floorDevice; // the interface an empty-input measurement listens to
};

} // namespace OxbaneStudio
