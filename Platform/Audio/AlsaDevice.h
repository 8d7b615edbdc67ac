#pragma once
// An ALSA PCM ("default", a card's "hw:CARD=…,DEV=…", or any PCM the configuration names) as one
// device with one interleaved buffer per direction, as many channels as the PCM has in that
// direction (two for a PCM that takes any count, such as "default" or "null"). The stream is always
// 32-bit float: the plug layer converts to whatever the card takes, and the rate is resampled by
// ALSA when the card cannot run it.

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/LoadedObjects.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

typedef struct _snd_pcm snd_pcm_t;

namespace Platform::Audio {

class AlsaDevice : public AudioDevice {
public:
    // The device when its playback side opens, else null. `shown` is the name the list shows (the
    // PCM's description); empty for the PCM's own.
    static std::shared_ptr<AlsaDevice> probe(const std::string& pcm, const std::string& shown = {});
    // Every PCM worth offering, "default" first: each card's devices and the PCMs the configuration
    // describes with a hint, each once; those that do not open are left out. The configuration is
    // read anew on every call.
    static std::vector<std::shared_ptr<AlsaDevice>> probeAll();
    ~AlsaDevice() override;

    Status uid(std::string& out) const override;
    Status name(std::string& out) const override;
    Status manufacturer(std::string& out) const override;
    Status modelUID(std::string& out) const override;
    Status transportType(uint32_t& out) const override;
    Status streamConfiguration(Scope scope, std::vector<uint32_t>& channelsPerBuffer) const override;
    Status latency(Scope scope, uint32_t& frames) const override;
    Status bufferFrameSize(uint32_t& frames) const override;
    Status setBufferFrameSize(uint32_t frames) override;
    Status bufferFrameSizeRange(double& minimum, double& maximum) const override;
    Status nominalSampleRate(double& rate) const override;
    Status setNominalSampleRate(double rate) override;
    Status availableNominalSampleRates(std::vector<RateRange>& out) const override;

    // What keeps a running PCM's code in memory: ALSA's library (`client`, a function of it), and the
    // objects the PCM's open loaded into the process (`loaded`, their files: the modules ALSA loaded,
    // a rate converter's, a sound server's client's with its plug-ins, a LADSPA plug-in, and what
    // those load in turn), with those an earlier open of the same modules loaded and left loaded (a
    // sound server's client's support plug-ins, which stay once loaded). Nothing of a PCM the device
    // does not run: a module a probe of another PCM left loaded is let go before the device's open,
    // and no probe, nor another device's open or close, runs beside it (see LoadingTurn).
    // Called once as a run starts, on the device's own thread before its first cycle, the PCMs open
    // until that run ends; none until it is set. Any thread.
    using CodeKeeper = void (*)(const void* client, const std::vector<std::string>& loaded);
    static void setCodeKeeper(CodeKeeper keeper);

    uint64_t cyclesRun() const { return cycles_.load(); }
    // False once the PCM said its device is gone (a card unplugged while it ran).
    bool isAlive() const override { return !lost_.load(); }
    // No cycle came for `quiet` while the device runs: its PCM's writes wait on a sound server that
    // stopped answering (SIGSTOP, hung), or on a card that does. Any thread; never blocks.
    bool stoppedAnswering(std::chrono::milliseconds quiet) const override;
    // The name the list shows of a PCM whose open or probe has waited longer than `after` (a sound
    // server that does not answer keeps a client's open until it goes on), if any. Any thread;
    // never waits for an open.
    static std::optional<std::string> unansweredOpen(std::chrono::milliseconds after);

protected:
    Status startHardware() override;
    void stopHardware() override;
    uint32_t maxCycleFrames() const override { return kMaxFrames; }

private:
    AlsaDevice(std::string pcm, std::string shown, uint32_t inputs, uint32_t outputs, std::vector<double> rates);
    // What a run of the device's I/O thread holds: its PCMs, its buffers and its account of where
    // it is. The thread owns it and lets it go at its end, the PCMs closed then: a stop that finds
    // the thread inside a sound server's call (which a stopped server keeps for as long as it is)
    // leaves it to end there on its own, never joined on the stopping thread.
    struct Run;
    // The I/O cycles until stopped; true when the card went away. It reaches the device only
    // inside `run.inDevice`, which a stop waits out.
    bool ioLoop(Run& run) noexcept;
    // The thread's end: its PCMs closed in the loader's turn, the run let go.
    static void endRun(Run& run);

    static constexpr uint32_t kMaxFrames = 8192;
    std::string pcm_;
    std::string shown_;
    uint32_t inputs_;  // 0 without a capture side
    uint32_t outputs_;
    std::vector<double> rates_;
    double rate_ = 48000;
    std::atomic<uint32_t> frames_{256};
    // The running PCMs, for their delays (null once a stop began); the run owns them and closes
    // them only after. The window's thread reads the delays while a device job stops the device.
    mutable std::mutex viewed_;
    snd_pcm_t* playback_ = nullptr;
    snd_pcm_t* capture_ = nullptr;
    std::shared_ptr<Run> run_; // the run under way, and the last one until it has ended
    std::atomic<uint64_t> cycles_{0};
    std::atomic<bool> lost_{false};
};

} // namespace Platform::Audio
