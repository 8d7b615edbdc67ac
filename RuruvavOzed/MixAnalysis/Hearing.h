#pragma once
// What the ear heard in one buffer (a track in its mix, a summed mix, a stem, a print): loudness,
// peaks, dynamics, stereo image and tonal balance for the whole buffer, plus one short reading per
// bar of the song's tempo grid. Levels in dB, loudness in LUFS, range in LU, times in seconds.
// A reading the meter could not give (silence, too little audio) is absent, never an infinity.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

using OptionalDB = std::optional<double>;
using OptionalDBList = std::vector<std::optional<double>>;

struct BarHearing {
    int64_t bar = 1;             // counted from 1
    double startSeconds = 0;
    OptionalDB rmsDBFS;          // absent for a silent bar
    bool active = false;         // rmsDBFS present and above MixAnalysis::activityFloorDBFS
    OptionalDBList bands;        // 28 third-octave levels; all absent for a bar shorter than one FFT frame

    nlohmann::json toJSON() const;
    static BarHearing fromJSON(const nlohmann::json& value);
    bool operator==(const BarHearing&) const = default;
};

// One band in which one heard track is covered by another.
struct Masking {
    int64_t band = 0;       // third-octave band 0...27
    double centreHz = 0;
    double covered = 0;     // share 0...1 of the covered track's counted bars that are covered
    double gapDB = 0;       // mean covering minus covered level over the covered bars

    nlohmann::json toJSON() const;
    static Masking fromJSON(const nlohmann::json& value);
    bool operator==(const Masking&) const = default;
};

struct Hearing {
    double seconds = 0;
    OptionalDB integratedLUFS;
    OptionalDB maxMomentaryLUFS;
    OptionalDB maxShortTermLUFS;
    double loudnessRangeLU = 0;
    OptionalDBList shortTermLUFS;   // one per second of audio, the last at the end of the buffer
    OptionalDB truePeakDBTP;
    OptionalDB samplePeakDBFS;
    OptionalDB rmsDBFS;
    double crestDB = 0;
    double correlation = 1;
    double widthDB = -60;
    double balanceDB = 0;
    OptionalDBList bands = OptionalDBList(28);
    OptionalDBList fiveBands = OptionalDBList(5);
    OptionalDBList fiveShareDB = OptionalDBList(5);
    std::vector<BarHearing> bars;
    // Samples that were not numbers (NaN or infinite) and were heard as silence; written to JSON
    // only when there were any, and read as 0 when missing.
    int64_t notNumbers = 0;

    // The hearing of nothing: correlation 1 heard as mono, 0 heard as stereo.
    static Hearing empty(bool stereo);

    int64_t activeBars() const;
    // The names of the groups whose share is present, largest share first.
    std::vector<std::string> fiveOrder() const;
    // "−14.2 LUFS · TP −1.0 dBTP · crest 12 dB · low-mid −3 / mid −4 dB · width −12 dB · 24 of 32 bars",
    // then "· 3 samples not numbers, heard as silence" when there were any.
    std::string summary() const;

    nlohmann::json toJSON() const;
    static Hearing fromJSON(const nlohmann::json& value);
    bool operator==(const Hearing&) const = default;
};

} // namespace RuruvavOzed
