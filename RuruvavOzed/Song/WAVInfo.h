#pragma once

#include <cstdint>
#include <optional>

namespace RuruvavOzed {

// What a WAV file holds, as read from its chunks without decoding the samples.
struct WAVInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;          // as stored in the format chunk
    bool isFloat = false;           // the effective format tag is 3
    int64_t frames = 0;             // whole frames in the data chunk
    std::optional<uint64_t> timeReference;   // from `bext`
    std::optional<float> acidTempo;          // from `acid`, bpm
    std::optional<int> acidNumerator;
    std::optional<int> acidDenominator;

    bool operator==(const WAVInfo&) const = default;
};

} // namespace RuruvavOzed
