#pragma once

#include "LoudnessKit/WAVError.h"
#include "LoudnessKit/WAVFormat.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace LoudnessKit {

/// Reads the samples of a WAV file a block at a time, from the file itself or from bytes in
/// memory, so that a long file is never held whole. The header is read on construction: format
/// failures throw WAVError there, file-system failures std::filesystem::filesystem_error. Only
/// regular files are opened (a named pipe is refused rather than waited on).
///
/// One thread at a time uses a stream.
class WAVStream {
public:
    explicit WAVStream(const std::filesystem::path& file);
    explicit WAVStream(std::span<const std::uint8_t> bytes);
    ~WAVStream();
    WAVStream(const WAVStream&) = delete;
    WAVStream& operator=(const WAVStream&) = delete;

    const WAVFormat& format() const { return format_; }
    /// Whole frames in the data chunk.
    std::uint64_t frames() const { return frames_; }

    /// Decodes up to `maxFrames` further frames into `channels[c][0…n)`, resizing each channel to
    /// hold at least that many; returns n, 0 at the end. A float sample that is NaN or infinite
    /// throws WAVError::notNumbers.
    std::size_t read(std::size_t maxFrames, std::vector<std::vector<double>>& channels);
    /// The same into the caller's buffers: channel c into `channels[c][0…n)`, each with room for
    /// `maxFrames`. A file passes through a small block whatever `maxFrames` is.
    std::size_t read(std::size_t maxFrames, double* const* channels);

private:
    void readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const;
    void parse(std::uint64_t size);

    std::filesystem::path file_;
    int fd_ = -1;
    std::span<const std::uint8_t> bytes_;
    WAVFormat format_;
    int slot_ = 0;
    std::uint64_t dataStart_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t done_ = 0;
    std::vector<std::uint8_t> raw_;
};

} // namespace LoudnessKit
