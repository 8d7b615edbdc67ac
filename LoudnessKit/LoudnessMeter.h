#pragma once

#include "LoudnessKit/AudioBuffer.h"
#include "LoudnessKit/LoudnessMeasurement.h"
#include "LoudnessKit/WAVFormat.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace LoudnessKit {

/// Offline BS.1770-4 / EBU R 128 measurement of a whole buffer in 64-bit floating point: gated
/// integrated loudness, loudest momentary and short-term loudness, loudness range, true and
/// sample peak, overs and silences. Keeps no state; any thread, several at once.
struct LoudnessMeter {
    static constexpr double absoluteGateLUFS = -70;
    static constexpr double relativeGateLU = -10;

    /// What a measurement works out. `integratedOnly` leaves the true peak out (its oversampling
    /// is most of the work) for callers that need the loudness alone.
    enum class Scope { everything, integratedOnly };

    /// Never fails: what cannot be measured comes back absent. A buffer whose rate is not a
    /// finite positive number has no loudness and no true peak (only sample peaks, overs and
    /// silence counts in samples are meaningful there). Channels weigh as channelWeights(count).
    static LoudnessMeasurement measure(const AudioBuffer& buffer, Scope scope = Scope::everything);

    /// Measures a WAV file a block at a time, as it reads it (never holding it whole); channels
    /// weigh by the file's channel mask. Reading failures (WAVError, filesystem_error) reach the
    /// caller.
    static std::pair<LoudnessMeasurement, WAVFormat> measure(const std::filesystem::path& file,
                                                             Scope scope = Scope::everything);

    /// BS.1770 channel weights by speaker position. Channel i takes the speaker of the i-th bit
    /// set in the mask: the LFE weighs 0; the surrounds at the sides (60° to 120°) 1.41 — the side
    /// pair, or the back pair of a layout without a side pair (5.0, 5.1); every other speaker,
    /// and a channel the mask names no speaker for, 1.0.
    static std::vector<double> channelWeights(int channelCount, std::uint32_t channelMask);
    /// Without a mask: the default layout of the count (WAVFormat::defaultChannelMask), so 5.0 and
    /// 5.1 weigh their rear pair 1.41, 5.1, 6.1 and 7.1 leave the LFE out, other counts weigh 1.0.
    static std::vector<double> channelWeights(int channelCount);

    /// A measurement fed a block of frames at a time, in order, for audio never held whole (a
    /// render streamed through the meter). Gives what `measure` gives for the same samples,
    /// whatever the split; channels weigh as channelWeights(count).
    class Running {
    public:
        Running(double sampleRate, int channelCount, Scope scope = Scope::everything);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

        /// `frames` frames, channel c at `channels[c][0…frames)`.
        void add(const std::vector<const double*>& channels, std::size_t frames);
        LoudnessMeasurement finish() const;

    private:
        struct State;
        std::unique_ptr<State> state_;
    };
};

} // namespace LoudnessKit
