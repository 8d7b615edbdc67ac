#pragma once
// The one object through which the studio uses the real-time engine: it owns the kernel instance,
// opens and closes the audio device, keeps every track's audio alive while the kernel plays it,
// turns the song's settings into kernel parameters, runs recordings with their disk thread and
// reads the meters.
//
// Main thread only, but for a device job (changeDevice). No call waits for the device's cycles to
// come: play and record hand the transport to the cycles, which take it up when they come (a JACK
// server that stopped answering, once it goes on); stop and setTrackAudio wait only for a cycle under
// way to end before they return or free what it may read. Finishing a recording's files waits on the
// disk: handOver leaves that to another thread.

#include "RuruvavOzed/Engine/AudioDeviceInfo.h"
#include "RuruvavOzed/Engine/DiskWriter.h"
#include "RuruvavOzed/Engine/LockRefusals.h"
#include "RuruvavOzed/Engine/RecordTarget.h"
#include "RuruvavOzed/Engine/RecordedFile.h"
#include "RuruvavOzed/Engine/RingReader.h"
#include "RuruvavOzed/Song/ClickSound.h"
#include "RuruvavOzed/Song/Master.h"
#include "RuruvavOzed/Song/ReturnBus.h"
#include "RuruvavOzed/Song/Rides.h"
#include "RuruvavOzed/Song/SampleFile.h"
#include "RuruvavOzed/Song/TempoGrid.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct te_engine te_engine;

class QObject;

namespace RuruvavOzed {

class AudioEngine {
public:
    struct MeterLoudness {
        float momentary = 0, shortTerm = 0, integrated = 0; // LUFS
    };

    // A track's audio as the kernel plays it: shared, never changed, so that the studio holds one
    // copy of a long take for the engine and everyone who reads what the track plays. A long
    // song's tracks are scratch files rather than heap buffers, played through rings the track
    // reader fills: see TakeCache.h and te_engine.h.
    using TrackAudio = std::shared_ptr<const std::vector<float>>;

    // A track's audio in a scratch file: what a long song plays. The kernel never reads the file:
    // each track gets a ring of its own that the ring reader fills from it.
    using TrackFile = std::shared_ptr<const SampleFile>;

    static constexpr int tracks = 16;
    static constexpr size_t maxTargets = 8;

    AudioEngine();
    // Ends the recording, a take handed over and the ring reader here, and the kernel with the audio
    // it plays, but while a server holds a device job in the device's open or close: never waiting
    // for it, the engine then leaves the kernel and that audio to the device threads, and the last of
    // them ends them once it has closed the device.
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    bool isOpen() const;
    double sampleRate() const;
    int bufferFrames() const;
    bool isPlaying() const;
    bool isRecording() const { return disk_ != nullptr; }
    int64_t position() const;
    int64_t ioOffset() const;
    uint64_t xruns() const;
    // Cycles in which a track met audio its ring did not hold yet and played silence from there.
    uint64_t dropouts() const;
    // A track's file whose read the disk refused: the slot that plays it (-1 when none does any
    // more) and why, in the C library's words.
    struct ReadFailure {
        int track = -1;
        std::string reason;
    };
    // The files the disk refused to read since the last call, each file once.
    std::vector<ReadFailure> readFailures();
    // Swaps the kernel took up without their ring holding the fade, TE_SWAP_WAIT_SECONDS after
    // they were asked for (the disk too slow for the new audio), since the last call.
    uint64_t lateSwaps();
    // The memory locks refused and not told yet (the engine's rings, the process's cycle code), each
    // a sentence naming the limit to raise; each refusal is told once (see LockRefusals). The rings'
    // include those whose locks code locked since has taken (te_record_banks_yield).
    std::vector<std::string> lockRefusals();
    float drumBusReduction() const;
    float masterReduction() const;
    MeterLoudness meterLoudness() const;
    const std::optional<AudioDeviceInfo>& device() const { return device_; }

    // Throws EngineError::open with the kernel's status (the device is then forgotten), and
    // std::out_of_range for a buffer size no device can have. A running recording goes on.
    void open(uint32_t deviceID, double sampleRate, int64_t bufferFrames);
    // While a device job is under way the close is one more job, behind it.
    void close();

    struct DeviceJobs;
    // What a device job may do with the engine, on the thread it runs on: open and close the device,
    // nothing else of the engine's.
    class DeviceSide {
    public:
        // As open, and throws what it throws.
        AudioDeviceInfo open(uint32_t deviceID, double sampleRate, int64_t bufferFrames);
        void close();

    private:
        friend class AudioEngine;
        struct Claim;
        DeviceSide(te_engine* e, std::shared_ptr<DeviceJobs> jobs, uint64_t number)
            : e_(e), jobs_(std::move(jobs)), number_(number) {}
        te_engine* e_;
        std::shared_ptr<DeviceJobs> jobs_;
        uint64_t number_;
        bool moved_ = false; // opened or closed: `opened_` is the engine's device now
        std::optional<AudioDeviceInfo> opened_;
    };
    // A job's outcome as its owner takes it in, on the owner's thread.
    using Landing = std::function<void()>;
    using DeviceJob = std::function<Landing(DeviceSide&)>;

    // Opens, reopens or closes the device through `job`: on a thread of its own when `elsewhere` (a
    // JACK server that is busy or stopped answers late, or never) or while an earlier job still runs,
    // else at once on this thread. Only the newest job opens or closes the device: one that gets there
    // after a newer one was given does neither (open and close throw), so that a newer job never
    // waits behind one held by a server; one job at a time moves the device. Only the newest one's
    // landing runs, on this thread, once it is done. Until then the engine counts as closed: isOpen is false, device() is
    // none, play and record throw notOpen, no call waits for the device's cycles, and the returns',
    // master's and drum bus's settings leave the kernel alone (the owner sets them again once the
    // device is open). A job catches what it throws.
    void changeDevice(DeviceJob job, bool elsewhere);
    bool changingDevice() const { return given_ > landed_; }
    // The quit's wait for the jobs given: at most `limit`; true when none moves the device any more
    // (their landings then never run).
    bool settleDevice(std::chrono::milliseconds limit);

    // Throws EngineError::notOpen without a device.
    void play(int64_t from);
    void seek(int64_t to);
    // Stops the transport; when recording, finishes every take file and reports them in target order.
    std::vector<RecordedFile> stop();

    // A recording whose transport has stopped and whose take files are still to be finished: the
    // end of the cycles that may still record, the disk thread's last drain of the rings, the files'
    // sizes and the end of their write-behind, which on a busy disk take as long as the disk does. The engine re-arms no ring and ends no
    // kernel before it is finished.
    class Stopped {
    public:
        // `begun`: te_cycles_begun read after the transport's stop.
        Stopped(te_engine* kernel, std::unique_ptr<DiskWriter> disk, uint64_t begun);
        Stopped(const Stopped&) = delete;
        Stopped& operator=(const Stopped&) = delete;
        // Finishes the files and disarms the rings on the calling thread, any thread; a call while
        // another finishes waits for it, and a later one returns at once. The files in target order.
        std::vector<RecordedFile> finish();
        // Whether the files are finished, waiting at most `limit` for a finish under way elsewhere.
        bool finishedWithin(std::chrono::milliseconds limit);

    private:
        te_engine* const e_;
        std::unique_ptr<DiskWriter> disk_;
        const uint64_t begun_;
        std::mutex lock_;
        std::condition_variable done_;
        bool started_ = false, finished_ = false;
        std::vector<RecordedFile> files_;
    };
    // Stops the transport as stop does, handing a recording's take files over unfinished (null when
    // nothing was recording): the caller finishes them, off the owner's thread.
    std::shared_ptr<Stopped> handOver();
    // A recording's take files, created with their headers written and waiting to be armed: one
    // writer per target, in target order, and the input each one's ring records.
    struct Takes {
        std::vector<int32_t> inputs;
        std::vector<DiskWriter::Slot> files;
        // Closes the files and removes them, for a start given up before it was armed. Writes to
        // the disk, as releasing the writers does.
        void discard();
    };
    // Creates the take files of the first eight targets at `sampleRate`, on any thread: a create
    // can wait on a busy disk as long as a sync does, so the owner's thread leaves it to another.
    // Throws the WAV writer's error for a file that cannot be created.
    static Takes createTakes(double sampleRate, const std::vector<RecordTarget>& targets);
    // Records the takes from the punch-in on, playing from the earlier of the two positions; the
    // takes were made at the device's rate. A recording handed over is finished first: its owner
    // finishes it before (the rings it drains are armed anew here), or this waits for it. Throws EngineError::notOpen without a device; nothing
    // has started then and the takes stay with the caller.
    void recordInto(int64_t playFrom, int64_t punchAt, Takes&& takes);
    // recordInto with the files created here, on the owner's thread; also throws what createTakes
    // throws, before any ring is armed.
    void record(int64_t playFrom, int64_t punchAt, const std::vector<RecordTarget>& targets);

    void setGrid(const TempoGrid& grid);
    void setClick(bool on, double gain, int32_t output);
    void setClickSound(ClickSound sound);
    void setMusicOutput(int32_t firstChannelOfPair);
    void setTrackGain(int32_t track, double gain);
    void setTrackPan(int32_t track, double pan);
    void setSend(int32_t track, ReturnKind kind, double level);
    void setTrackBus(int32_t track, bool drums);
    void setTrackRides(int32_t track, RideParam param, const std::vector<RidePoint>& points);
    void setReturn(const ReturnBus& bus);
    void setMaster(const Master& master);
    void setDrumBus(const Master& drumBus);

    // Read-and-reset peaks.
    float drumBusPeak(int32_t channel);
    float masterPeak(int32_t channel);
    float returnPeak(ReturnKind kind);
    float inputPeak(int32_t channel);
    float trackPeak(int32_t track);

    void setTap(std::optional<int32_t> input);
    // Appends up to `max` tapped samples to `into`; returns how many.
    int readTap(std::vector<float>& into, int max);

    // Without a device, for offline and test use.
    void prepareHeadless(double sampleRate);
    void testCycle(const float* input, uint32_t inputChannels, uint32_t frames);

    // Replaces a track's audio at once (stopping the transport first); tracks outside 0 to 15 are ignored.
    // The engine keeps a reference to shared audio (null plays nothing) and a copy of a plain vector.
    void setTrackAudio(int track, TrackAudio samples);
    void setTrackAudio(int track, const std::vector<float>& samples);
    // Crossfades to new audio while playing; false when the track is out of range, the previous
    // crossfade still runs or the kernel refuses.
    bool swapTrackAudio(int track, TrackAudio samples, int64_t fadeFrames);
    bool swapTrackAudio(int track, const std::vector<float>& samples, int64_t fadeFrames);
    // The same for audio in a scratch file, played through a ring of its own that the ring reader
    // fills around the playhead and the spots the transport may jump to. A swap onto a file is
    // taken up by the kernel once its ring holds the fade's stretch; until then the old audio
    // plays on and the track counts as busy (a further swap is refused).
    void setTrackFile(int track, TrackFile file);
    bool swapTrackFile(int track, TrackFile file, int64_t fadeFrames);

    // For callers that set kernel parameters directly (the latency measurement).
    te_engine* kernel() const { return e_; }

private:
    // What a track slot plays: one of the two, or nothing.
    struct Held {
        TrackAudio heap;
        std::shared_ptr<const TrackRing> ring;
    };
    void setHeld(int track, Held held);
    bool swapHeld(int track, Held held, int64_t fadeFrames);
    void releaseRetired();
    // Hands the reader every ring a slot may read, and `coming` before a slot does.
    void watchRings(const std::shared_ptr<const TrackRing>& coming = nullptr);
    // A ring for the file at the device's rate; null for no samples, or no memory for a ring.
    std::shared_ptr<const TrackRing> ringFor(TrackFile file);
    // Remakes, at the device's rate, the rings made at another (before the device opened, a ring
    // is made for 48 kHz), so that each holds its seconds ahead at the rate the cycle plays.
    void fitRings();

    // Until no cycle that began before this call runs any more: at most one cycle's work.
    void cyclesUnderWayEnd();
    // Takes in job `number`'s outcome, when it is the newest.
    void landDevice(uint64_t number, const DeviceSide& side, const Landing& landing);

    te_engine* e_;
    std::shared_ptr<DeviceJobs> jobs_;
    std::unique_ptr<QObject> jobAnswers_; // the device thread's answers are posted to it
    uint64_t given_ = 0, landed_ = 0;     // device jobs
    std::optional<AudioDeviceInfo> deviceBefore_; // for a job that neither opens nor closes
    LockRefusals lockRefusals_; // the record rings' and the track rings', told once
    std::array<Held, tracks> buffers_;
    // What a slot let go that a cycle may still read: buffers of crossfades, and rings only while a
    // device job or a refit holds them (a crossfade's old ring is the reader's, see RingReader.h).
    std::vector<std::pair<int, Held>> retired_;
    std::unique_ptr<RingReader> reader_;
    std::unique_ptr<DiskWriter> disk_;
    // The last recording handed over: its drain may still read the rings.
    std::shared_ptr<Stopped> stopped_;
    uint64_t lateSwapsTold_ = 0;
    std::optional<AudioDeviceInfo> device_;
};

} // namespace RuruvavOzed
