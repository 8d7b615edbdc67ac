#pragma once
// The JACK server (jackd, or PipeWire's JACK) as one device: its physical capture and playback
// ports are the device's channels, one mono buffer per channel. Rates follow the server; the
// buffer size is asked of the server. The device is made from what a probe of the server found (see
// JackServerProbe) and lists as that at once; its own client joins the server behind it. Every call
// of libjack that waits for the server (a client's open, its activation and port connections, its
// deactivation, a new buffer size, its close) runs on one thread for the whole process, in order:
// libjack does not take a second open or close beside one the server keeps, and a caller that stops
// waiting for a server that does not answer (ServerCalls::WaitWhile) gets away. The device's end runs
// there too, so whoever lets the device go never waits for its server. No thread of libjack's in
// this process is cancelled where it may hold a lock or allocate (see JackClientThreads): a device's
// client leaves once the process's other clients leave too, and until then stays deactivated.

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/JackClientThreads.h"
#include "Platform/Audio/JackCycles.h"
#include "Platform/Audio/JackServerProbe.h"
#include "Platform/Audio/LoadedObjects.h"
#include "Platform/Audio/ServerCalls.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace Platform::Audio {

class JackDevice : public AudioDevice {
public:
    // The device of the server a probe found; its client joins the server on the server calls'
    // thread, and the device's end runs there. Never waits.
    static std::shared_ptr<JackDevice> join(JackServerInfo server);
    // The server a client of this process joins: the one JACK_DEFAULT_SERVER names, else "default".
    static std::string joinedServer();
    // Waits, at most `limit` and while the calling thread's WaitWhile scopes want it, until the
    // JACK calls given before this one are over (the ends of devices let go of): a server that
    // answers has closed their clients then, before anything asks it to quit. For a scan, never
    // the window's thread.
    static void callsGivenEnd(std::chrono::milliseconds limit);
    // The name the device of the server a probe joins has ("JACK", "JACK (<server>)"), and the one a
    // device of `uid` has, when it is a JACK server's.
    static std::string joinedName();
    // Whether a JACK call (a client's open, activation, deactivation, new buffer size or close) has
    // waited longer than `after` for its server. Any thread; never waits.
    static bool callWaitingLongerThan(std::chrono::milliseconds after);
    static std::optional<std::string> nameFor(const std::string& uid);
    // What keeps in memory the code the device's client runs: the client library (`client`, a
    // function of it: JACK's, or a sound server's in its place), and the objects its client's open
    // loaded into the process (`loaded`, their files: PipeWire's JACK library loads its loops'
    // plug-ins and modules as its client joins, and its support plug-in as it is itself loaded, which
    // are listed with them; JACK's own loads none), which its process thread runs. Called as a
    // device is started, on the server calls' thread before the client's first cycle; none until it
    // is set. Any thread.
    using CodeKeeper = void (*)(const void* client, const std::vector<std::string>& loaded);
    static void setCodeKeeper(CodeKeeper keeper);
    ~JackDevice() override;

    Status uid(std::string& out) const override;
    Status name(std::string& out) const override;
    Status manufacturer(std::string& out) const override;
    Status modelUID(std::string& out) const override;
    Status transportType(uint32_t& out) const override;
    Status streamConfiguration(Scope scope, std::vector<uint32_t>& channelsPerBuffer) const override;
    Status channelName(Scope scope, uint32_t element, std::string& out) const override;
    Status latency(Scope scope, uint32_t& frames) const override;
    Status bufferFrameSize(uint32_t& frames) const override;
    Status setBufferFrameSize(uint32_t frames) override;
    Status bufferFrameSizeRange(double& minimum, double& maximum) const override;
    bool bufferFrameSizeIsShared() const override { return true; }
    bool jumpsShowOneCycleLate() const override { return true; }
    Status nominalSampleRate(double& rate) const override;
    Status setNominalSampleRate(double rate) override;
    bool isAlive() const override { return !lost_.load(); }
    bool stoppedAnswering(std::chrono::milliseconds quiet) const override;

protected:
    Status startHardware() override;
    void stopHardware() override;
    uint32_t maxCycleFrames() const override { return kMaxCycleFrames; }
    Status canCreateIOProc() const override { return lost_.load() ? kBadDevice : kNoError; }

private:
    // The longest cycle the device copies its inputs for; the cycle reads it as a constant, not
    // through the virtual call, which is code outside the cycle's own.
    static constexpr uint32_t kMaxCycleFrames = 8192;
    explicit JackDevice(JackServerInfo server);
    // The device's deleter: its end runs on the server calls' thread, behind the calls given before.
    static void end(JackDevice* device);
    static int process(uint32_t frames, void* self);
    // What the client's shutdown callback reaches: it outlives the device, for a client that stays
    // open after it (see leave).
    struct Link;
    static void shutdown(void* link);
    // The end of a client of the server calls' thread, deactivated: closed once every client of the
    // process leaves, kept open until then.
    struct Leaving;
    static void leave(Leaving client);

    // On the server calls' thread (or at the device's end, when none is left).
    void open();
    Status activate();
    void deactivate();
    Status askBufferFrames(uint32_t frames);
    // Runs `call` on the server calls, the device kept while it is there, and waits for the answer
    // while `waitOn` says so; at the device's end, when no call is left, on this thread.
    std::optional<Status> onServer(std::function<Status()> call, const std::function<bool()>& waitOn);

    // What the probe found; the physical ports, in order. The device reads the rest of it from its
    // client once that has joined.
    const JackServerInfo found_;
    const std::vector<std::string>& capture_ = found_.capture;
    const std::vector<std::string>& playback_ = found_.playback;
    // Set once, on the server calls' thread, when the client joined; null before, or when it could not.
    std::atomic<jack_client_t*> client_{nullptr};
    Link* link_ = nullptr;          // made with the client
    JackClientThreads libjackMade_; // the sockets and threads its open made
    std::vector<std::string> libjackLoaded_; // the objects its open loaded
    std::weak_ptr<JackDevice> self_;
    std::vector<jack_port_t*> inPorts_, outPorts_; // registered with the client, before it is set
    std::atomic<bool> lost_{false};
    // Whether the device is started (the control side's word): an activation that answers after its
    // caller stopped waiting, or after a stop, deactivates the client again.
    std::atomic<bool> wanted_{false};
    bool active_ = false; // the client is active on the server (the server calls' thread)
    // The server's buffer size before this client first changed it; 0 while it has not. Put back
    // when the device stops (closed by the studio, or at quit) and when the device goes.
    uint32_t serverFrames_ = 0;
    void putBackServerFrames();
    oxb_audio_buffer_list inList_{}, outList_{};
    // The inputs as the last two calls copied them (I/O thread; channel after channel,
    // maxCycleFrames each): `handed_` is the half the last call handed to the clients held; and
    // which calls the clients get (see JackCycles).
    std::vector<float> inCopy_;
    size_t handed_ = 1;
    JackCycles cycles_;
    ServerCalls& calls_; // the process's one thread of JACK calls
};

} // namespace Platform::Audio
