#pragma once
// A live chain on an audio device: a source (one input channel of the device, or a recorded track
// played in a loop), a chain of effect units, a level tap and a volume, played as one more client of
// the device, beside the studio engine and any other graph. Configured on the control thread while
// stopped; the device's I/O thread only renders.
//
// The tap's peak and the volume are atomics: the I/O thread neither locks nor allocates. A device
// that went away or changed its rate is reported by `configurationChanged`, which the owner polls.

#include "Platform/Audio/AudioBuffers.h"
#include "Platform/Units/EffectUnit.h"
#include "Platform/Units/UnitChain.h"

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Platform::Audio {
class AudioDevice;
}
namespace Platform::DSP {
class RateConverter;
}

namespace Platform::Units {

class LiveGraphError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LiveGraph {
public:
    static constexpr uint32_t maximumFrames = 4096;

    LiveGraph();
    ~LiveGraph();
    LiveGraph(const LiveGraph&) = delete;
    LiveGraph& operator=(const LiveGraph&) = delete;

    // Sources (while stopped). An input channel counted from 0 across the device's input buffers.
    void listen(uint32_t inputChannel);
    // A mono track at its own rate, looped. At another rate than the device's it is converted
    // from start on a worker of its own, ahead of what plays: where the worker has not got to
    // yet (only on a starved machine) the graph plays silence and waits there, never skipping.
    void play(std::vector<float> samples, double rate);
    // A track of `length` samples at its own rate that `read` gives a block at a time (samples
    // [at, at + n) into out), called on the graph's worker only, never on the device's thread: a
    // long track is never held whole. The worker keeps a few seconds at the device's rate ahead of
    // what plays, looping as `play` does, converting each pass from its start; where it has not
    // got to yet the graph plays silence and waits there.
    struct TrackReader {
        int64_t length = 0;
        std::function<void(int64_t at, size_t n, float* out)> read;
    };
    void play(TrackReader track, double rate);
    // Samples of a read track ready ahead of what plays (0 for a track given whole, or stopped).
    int64_t samplesAhead() const;
    bool isPlayingTrack() const { return (track_ && !track_->empty()) || (reader_.read && reader_.length > 0); }
    // True while stopped, and once the whole track is at the device's rate (a track read as it
    // plays never is whole: true).
    bool isTrackConverted() const;

    // The units in signal order (not owned; kept alive by the caller until stop). Each gets the
    // device's rate, two channels and its frame capacity at start.
    void setChain(std::vector<EffectUnit*> chain);

    // Binds to a device and starts playing. Throws LiveGraphError with a sentence, or UnitError
    // from a unit's allocation; on failure nothing stays allocated or installed.
    void start(std::shared_ptr<Platform::Audio::AudioDevice> device);
    // Stops the I/O procedure and deallocates the chain's units. Safe to call twice.
    void stop();
    bool isRunning() const { return running_; }
    double sampleRate() const { return rate_; }

    // Linear output gain after the tap, any thread, any time.
    void setVolume(float volume) { volume_.store(volume, std::memory_order_relaxed); }
    float volume() const { return volume_.load(std::memory_order_relaxed); }
    // The largest absolute sample after the chain since the last call, then 0.
    float takePeak() { return peak_.exchange(0.0f, std::memory_order_acq_rel); }
    // Device cycles rendered since start.
    uint64_t cycles() const { return cycles_.load(std::memory_order_relaxed); }

    // True once the device is gone (unplugged, its server quit) or runs at another rate than the
    // graph was built for.
    bool configurationChanged() const;

private:
    static int32_t render(const oxb_audio_buffer_list* input, const oxb_audio_time* inputTime,
                          oxb_audio_buffer_list* output, const oxb_audio_time* outputTime, void* self);
    void renderCycle(const oxb_audio_buffer_list* input, oxb_audio_buffer_list* output) noexcept;
    void fillSource(const oxb_audio_buffer_list* input, uint32_t offset, uint32_t frames) noexcept;
    // The loop for a device at `rate`: the track itself, or the room its conversion fills as a
    // worker converts it. Throws LiveGraphError when the rates cannot be converted.
    void prepareLoop(double rate);
    // Lets go of the loop; its worker, if still converting, stops after its piece.
    void abandonLoop();
    struct Loop;
    static void convertAhead(std::shared_ptr<const std::vector<float>> track,
                             std::unique_ptr<DSP::RateConverter> converter, std::shared_ptr<Loop> loop);
    // The stretch ahead of a read track's playhead: `capacity` samples the worker fills and the
    // device's thread empties, each side publishing its count.
    struct Ahead;
    // `converter` (null: the track is at the device's rate) converts the first pass.
    static void readAhead(TrackReader track, double trackRate, double rate, std::unique_ptr<DSP::RateConverter> converter,
                          std::shared_ptr<Ahead> ahead);

    std::shared_ptr<Platform::Audio::AudioDevice> device_;
    uint32_t ioProc_ = 0;
    bool running_ = false;
    double rate_ = 0;

    uint32_t inputChannel_ = 0;
    std::shared_ptr<const std::vector<float>> track_; // at its own rate, as given
    double trackRate_ = 0;
    // The track at the device's rate, shared with the worker that converts it; the I/O thread
    // reads it through the pointer alone, never touching the count.
    std::shared_ptr<Loop> loop_;
    uint64_t loopAt_ = 0;
    TrackReader reader_; // a track read as it plays, instead of track_
    std::shared_ptr<Ahead> ahead_;
    uint64_t aheadAt_ = 0; // samples the device has taken from ahead_

    std::vector<EffectUnit*> units_;
    UnitChain chain_;
    std::vector<float> source_;     // two channels back to back, maximumFrames each
    std::vector<float> out_;        // the chain's output, two channels
    uint32_t block_ = 0;            // frames the source holds for the pull

    std::atomic<float> volume_{1.0f};
    std::atomic<float> peak_{0.0f};
    std::atomic<uint64_t> cycles_{0};
};

} // namespace Platform::Units
