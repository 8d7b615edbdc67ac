#pragma once

#include "LoudnessKit/AudioBuffer.h"
#include "LoudnessKit/WAVError.h"
#include "LoudnessKit/WAVFormat.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <utility>
#include <vector>

namespace LoudnessKit {

/// The kit's own RIFF/WAVE codec: integer PCM (16 to 32 bits) and 32-bit float, plain or
/// extensible. Only the "fmt " and "data" chunks are read; every other chunk is skipped. Integer
/// samples are read and written with one scale, 2^(bits−1) per full scale, so a file read and
/// written again keeps every sample. Stateless; every operation may run on any thread.
struct WAVFile {
    using Decoded = std::pair<AudioBuffer, WAVFormat>;

    /// Decodes a file (through WAVStream, never holding its bytes whole). File-system failures throw
    /// std::filesystem::filesystem_error; decoding failures throw WAVError.
    static Decoded read(const std::filesystem::path& file);

    /// Decodes the bytes of a WAV file; throws WAVError. Nothing is returned in part.
    static Decoded read(std::span<const std::uint8_t> bytes);

    /// The bytes of a complete WAV file holding the buffer in the given format; throws WAVError.
    static std::vector<std::uint8_t> data(const AudioBuffer& buffer, const WAVFormat& format);

    /// Writes data(buffer, format) atomically: the destination holds either its old content or
    /// the whole new file. File-system failures throw std::filesystem::filesystem_error.
    static void write(const AudioBuffer& buffer, const WAVFormat& format, const std::filesystem::path& file);
};

} // namespace LoudnessKit
