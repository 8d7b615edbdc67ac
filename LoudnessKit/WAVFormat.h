#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace LoudnessKit {

/// How samples were (or are to be) stored in a WAV file.
struct WAVFormat {
    int sampleRate = 48000;
    int channels = 2;
    int bitDepth = 24;  ///< bits per sample as in the fmt chunk
    bool isFloat = false;
    /// The speaker of each channel, as WAVE_FORMAT_EXTENSIBLE's channel mask names them in bit
    /// order (front left 0x1, front right 0x2, centre 0x4, LFE 0x8, …); 0 when the file names none.
    std::uint32_t channelMask = 0;

    /// The mask a file without one is taken to have: the film layouts in WAVE order for 5 to 8
    /// channels (5.0, 5.1, 6.1, 7.1); 0 for other counts, whose channels name no speaker.
    static std::uint32_t defaultChannelMask(int channels);

    bool operator==(const WAVFormat&) const = default;

    /// {"sampleRate":…,"channels":…,"bitDepth":…,"isFloat":…}, then "channelMask" when not 0.
    std::string toJSON() const;
    /// The first four keys are required, "channelMask" may be missing; throws JSONTextError.
    static WAVFormat fromJSON(std::string_view text);
};

} // namespace LoudnessKit
