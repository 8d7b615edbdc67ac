#pragma once

#include "RuruvavOzed/Export/Loudness.h"
#include "RuruvavOzed/Export/LoudnessTarget.h"

#include <optional>
#include <utility>
#include <vector>

struct mk_kernel;

namespace RuruvavOzed {

/// The eight settings of a bus processor, in its parameter order. Any record with these fields
/// (the song's `Master`) converts through `of`.
struct MasterSettings {
    double glue = 0, attack = 5, release = 5, low = 0, mid = 0, high = 0, gain = 0, ceiling = -1;

    template <typename MasterRecord>
    static MasterSettings of(const MasterRecord& m)
    {
        return {double(m.glue), double(m.attack), double(m.release), double(m.low),
                double(m.mid),  double(m.high),   double(m.gain),    double(m.ceiling)};
    }
};

/// The master bus processor (mk_) run over whole stereo buffers outside real time, with the
/// engine's own code and settings, so an export, an analysis or a loudness match sounds exactly
/// like playback. A model continues from its processor's state between renders; the static
/// operations make a fresh one for every render.
class MasterModel {
public:
    struct Match {
        double gain = 0; ///< dB, a multiple of 0.1 once a loudness was measured
        std::optional<double> integratedLUFS;
        std::optional<double> truePeakDBTP;
    };

    /// Throws std::bad_alloc when the processor cannot be made.
    MasterModel(const MasterSettings& master, int sampleRate);
    template <typename MasterRecord>
    MasterModel(const MasterRecord& master, int sampleRate) : MasterModel(MasterSettings::of(master), sampleRate) {}
    ~MasterModel();
    MasterModel(const MasterModel&) = delete;
    MasterModel& operator=(const MasterModel&) = delete;

    int sampleRate() const { return sampleRate_; }
    /// The processor's delay, which render removes (78 samples at 48000 Hz).
    int latency() const;
    /// The processed pair, aligned with the input and as long as the shorter input.
    std::pair<std::vector<float>, std::vector<float>> render(const std::vector<float>& left,
                                                             const std::vector<float>& right);

    static LoudnessReading measure(const MasterSettings& master, const std::vector<float>& left,
                                   const std::vector<float>& right, int sampleRate);
    /// The master gain that brings the rendered mix to the target (up to three corrections).
    static Match match(const MasterSettings& master, const LoudnessTarget& target, const std::vector<float>& left,
                       const std::vector<float>& right, int sampleRate);

    template <typename MasterRecord>
    static LoudnessReading measure(const MasterRecord& master, const std::vector<float>& left,
                                   const std::vector<float>& right, int sampleRate)
    {
        return measure(MasterSettings::of(master), left, right, sampleRate);
    }
    template <typename MasterRecord>
    static Match match(const MasterRecord& master, const LoudnessTarget& target, const std::vector<float>& left,
                       const std::vector<float>& right, int sampleRate)
    {
        return match(MasterSettings::of(master), target, left, right, sampleRate);
    }

private:
    mk_kernel* kernel_ = nullptr;
    int sampleRate_ = 0;
};

} // namespace RuruvavOzed
