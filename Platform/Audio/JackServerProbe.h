#pragma once
// What the device list needs of the JACK server a client of this process joins (whether it answers,
// its physical ports, rate and buffer size), asked in a child process: the probe program built with
// the studio (oxb-jack-probe), found beside the running program, else where the build made it.
// A server that is stopped or hung keeps a new client's open inside libjack until it goes on, or for
// ever, holding libjack's own locks and threads; in a child nothing of the studio waits in there, no
// client of the studio's own is opened and closed for a look, and a probe whose caller no longer
// wants its answer is killed (its process group) at once, and one that has not answered within a
// bound of seconds is killed too, whoever waits. A probe ends with the thread that started it, so
// that the quit leaves none behind.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Audio {

struct JackServerInfo {
    std::string server; // the name the probe joined ("default" for the default server)
    double rate = 0;
    uint32_t bufferFrames = 0;
    // Of the first physical port of each side, in frames.
    uint32_t captureLatency = 0, playbackLatency = 0;
    // The physical ports, in the server's order: the capture ports are read from, the playback
    // ports written to.
    std::vector<std::string> capture, playback;
};

struct JackProbeAnswer {
    bool answered = false; // false: the caller stopped waiting first, or the probe was silent; it was killed
    std::optional<JackServerInfo> server; // none: no server took the probe's client
    bool silent = false; // no whole answer came within the probe's bound: the server is not answering
};

// Probes the server named `server` and waits for the answer while the calling thread's
// ServerCalls::WaitWhile scopes want it (asked every few milliseconds), for a few seconds at most.
// A probe that cannot be started, or whose answer does not read, finds no server.
JackProbeAnswer probeJackServer(const std::string& server);

// What the probe program printed, read; none when it is not a whole answer.
std::optional<std::optional<JackServerInfo>> readJackProbeAnswer(const std::string& printed, const std::string& server);

// Where the probe program is (a stand-in a test named, else the studio's own); empty when it is nowhere.
std::filesystem::path jackProbeProgram();

// The program the probes run from now on, in a test: a stand-in of the test's own, or the studio's
// own again when empty. Only code names one: nothing the user sets or runs the studio with does.
void standInJackProbe(const std::filesystem::path& program);

} // namespace Platform::Audio
