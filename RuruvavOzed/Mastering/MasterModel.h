#pragma once

#include "RuruvavOzed/Export/Loudness.h"
#include "RuruvavOzed/Export/LoudnessTarget.h"
#include "RuruvavOzed/Song/Master.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct mk_kernel;

namespace RuruvavOzed {

/// The master bus processor (mk_) run over whole stereo buffers outside real time, with the
/// engine's own code and settings, so an export, an analysis or a loudness match sounds exactly
/// like playback. A model continues from its processor's state between renders; the static
/// operations make a fresh one for every render.
class MasterModel {
public:
    /// A stereo input read a block at a time, from its start as often as a render needs: buffers
    /// held whole, or a mix kept on disk.
    class Input {
    public:
        virtual ~Input() = default;
        virtual std::int64_t frames() const = 0;
        /// Frames [at, at + n) into left and right. May throw; the render then ends with it.
        virtual void read(std::int64_t at, std::size_t n, float* left, float* right) const = 0;
    };

    /// The most renders a match makes: a first measurement and up to three corrections.
    static constexpr int maxPasses = 4;

    struct Match {
        double gain = 0; ///< dB, a multiple of 0.1 once a loudness was measured
        std::optional<double> integratedLUFS;
        std::optional<double> truePeakDBTP;
    };

    /// The song's master settings at a rate; the processor clamps them. Its `on` flag and target
    /// are not consulted: the model always processes. Throws std::bad_alloc when the processor
    /// cannot be made.
    MasterModel(const Master& master, int sampleRate);
    ~MasterModel();
    MasterModel(const MasterModel&) = delete;
    MasterModel& operator=(const MasterModel&) = delete;

    int sampleRate() const { return sampleRate_; }
    /// The processor's delay, which render removes (78 samples at 48000 Hz).
    int latency() const;
    /// The processed pair, aligned with the input and as long as the shorter input.
    std::pair<std::vector<float>, std::vector<float>> render(const std::vector<float>& left,
                                                             const std::vector<float>& right);
    /// The same samples as render written over the pair's own (both cut to the shorter one).
    void renderInPlace(std::vector<float>& left, std::vector<float>& right);
    /// The same samples as render, of an input read a block at a time, handed to `emit` a block
    /// at a time in order instead of held whole.
    void renderEach(const Input& input,
                    const std::function<void(const float* left, const float* right, std::size_t frames)>& emit);

    /// Runs `frames` frames through the processor over their own samples, continuing from the
    /// frames before: what comes out lags what went in by latency(), as in playback. The caller
    /// aligns and flushes (render does both).
    void process(float* left, float* right, std::size_t frames);

    /// Renders through a fresh model and measures the result.
    static LoudnessReading measure(const Master& master, const std::vector<float>& left,
                                   const std::vector<float>& right, int sampleRate);
    static LoudnessReading measure(const Master& master, const Input& input, int sampleRate);
    /// The master gain that brings the rendered mix to the target (at most maxPasses renders of
    /// the whole input).
    static Match match(const Master& master, const LoudnessTarget& target, const std::vector<float>& left,
                       const std::vector<float>& right, int sampleRate);
    static Match match(const Master& master, const LoudnessTarget& target, const Input& input, int sampleRate);

private:
    mk_kernel* kernel_ = nullptr;
    int sampleRate_ = 0;
};

} // namespace RuruvavOzed
