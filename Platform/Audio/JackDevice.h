#pragma once
// The JACK server (jackd, or PipeWire's JACK) as one device: its physical capture and playback
// ports are the device's channels, one mono buffer per channel. Rates follow the server; the
// buffer size is asked of the server. What waits for the server's answer (activating the client and
// connecting its ports, deactivating it, a new buffer size) runs on the device's server calls, so that
// a caller that stops waiting for a server that does not answer (ServerCalls::WaitWhile) gets away.

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/ServerCalls.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace Platform::Audio {

class JackDevice : public AudioDevice {
public:
    // The server named by JACK_DEFAULT_SERVER (or the default one), or null when none runs. A server
    // that is stopped or hung holds the call until it answers, or for ever.
    static std::shared_ptr<JackDevice> probe();
    // The name the device of the server a probe joins has ("JACK", "JACK (<server>)"), and the one a
    // device of `uid` has, when it is a JACK server's.
    static std::string joinedName();
    static std::optional<std::string> nameFor(const std::string& uid);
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
    Status nominalSampleRate(double& rate) const override;
    Status setNominalSampleRate(double rate) override;
    bool isAlive() const override { return !lost_.load(); }
    bool stoppedAnswering(std::chrono::milliseconds quiet) const override;

protected:
    Status startHardware() override;
    void stopHardware() override;
    uint32_t maxCycleFrames() const override { return 8192; }
    Status canCreateIOProc() const override { return lost_.load() ? kBadDevice : kNoError; }

private:
    JackDevice(jack_client_t* client, std::string server);
    static int process(uint32_t frames, void* self);
    // The frames of the cycles the server let pass between the last cycle and this one without
    // running them (I/O thread).
    double framesSkipped(uint32_t cycleFrames, uint32_t frames, uint64_t began, float period);
    static void shutdown(void* self);

    // On the server calls' thread (or at the device's end, when none is left).
    Status activate();
    void deactivate();
    Status askBufferFrames(uint32_t frames);
    // Runs `call` on the server calls, the device kept while it is there, and waits for the answer
    // while `waitOn` says so; at the device's end, when no call is left, on this thread.
    std::optional<Status> onServer(std::function<Status()> call, const std::function<bool()>& waitOn);

    jack_client_t* client_;
    std::string server_;
    std::weak_ptr<JackDevice> self_;
    std::vector<std::string> capture_, playback_; // the physical ports, in order
    std::vector<jack_port_t*> inPorts_, outPorts_;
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
    // The I/O thread's account of the server's clock (see process): the last cycle's frame time,
    // length and the moment its successor was due; and the frames of the cycles the server let
    // pass without running, added to the sample time the clients see.
    uint32_t lastFrames_ = 0; // jack_nframes_t
    uint32_t lastLength_ = 0;
    uint64_t lastDue_ = 0;    // jack_time_t, µs
    double skippedFrames_ = 0;
    double owedCycles_ = 0; // periods lost, not yet a whole cycle
    ServerCalls calls_;
};

} // namespace Platform::Audio
