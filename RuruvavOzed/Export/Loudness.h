#pragma once

#include "LoudnessKit/LoudnessMeter.h"
#include "RuruvavOzed/Export/ExportLoudness.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace RuruvavOzed {

/// Integrated loudness and true peak of a piece of audio; each absent when the meter has none.
struct LoudnessReading {
    std::optional<double> integratedLUFS;
    std::optional<double> truePeakDBTP;
    bool operator==(const LoudnessReading&) const = default;
};

/// The studio's loudness layer over the LoudnessKit meter: audio held as float channels, and
/// whole export packages. Stateless; any thread.
struct Loudness {
    static constexpr const char* referenceMixName = "Reference mix.wav";

    /// The measurement of audio that comes a block at a time, in blocks of any size: it meters
    /// them in the blocks `measure` uses, so both give the same reading of the same audio.
    class Meter {
    public:
        Meter(int sampleRate, int channels);
        ~Meter();
        Meter(const Meter&) = delete;
        Meter& operator=(const Meter&) = delete;

        /// `frames` frames, channel c at `channels[c][0…frames)`.
        void add(const float* const* channels, std::size_t frames);
        LoudnessReading finish();

    private:
        void flush();

        LoudnessKit::LoudnessMeter::Running meter_;
        std::vector<std::vector<double>> block_;
        std::vector<const double*> pointers_;
        std::size_t held_ = 0;
    };

    /// BS.1770 loudness and true peak of the channels (one array per channel). Never fails and
    /// never changes its input.
    static LoudnessReading measure(const std::vector<std::vector<float>>& channels, int sampleRate);
    /// The same of channels held elsewhere, read in place.
    static LoudnessReading measure(const std::vector<const std::vector<float>*>& channels, int sampleRate);

    /// A package: its reference mix when it has one, else the unity sum of its track files'
    /// first channels, measured as two identical channels. Throws LoudnessError::noAudio, or
    /// the song model's WAV reading error unchanged.
    static ExportLoudness measure(const std::filesystem::path& folder);

    /// The package's track files ("01 Guitar.wav": two digits, a blank, not the click), sorted
    /// by name; empty when the folder cannot be listed.
    static std::vector<std::filesystem::path> trackFiles(const std::filesystem::path& folder);
};

} // namespace RuruvavOzed
