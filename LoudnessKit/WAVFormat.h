#pragma once

#include <string>
#include <string_view>

namespace LoudnessKit {

/// How samples were (or are to be) stored in a WAV file.
struct WAVFormat {
    int sampleRate = 48000;
    int channels = 2;
    int bitDepth = 24;  ///< bits per sample as in the fmt chunk
    bool isFloat = false;

    bool operator==(const WAVFormat&) const = default;

    /// {"sampleRate":…,"channels":…,"bitDepth":…,"isFloat":…}
    std::string toJSON() const;
    /// All four keys are required; throws JSONTextError otherwise.
    static WAVFormat fromJSON(std::string_view text);
};

} // namespace LoudnessKit
