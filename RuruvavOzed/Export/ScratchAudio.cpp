/*
 * Turns the callers' per-channel buffers into interleaved frames in one file, and back. Appends go
 * at the end marked by frames_, while reads may start at any earlier frame, as both work out their
 * own byte offset. Both also share interleaved_, so even a const read changes state.
 */
#include "RuruvavOzed/Export/ScratchAudio.h"

#include "RuruvavOzed/Song/UnnamedFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <system_error>

namespace RuruvavOzed::Exporter {

namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

ScratchAudio::ScratchAudio(const std::filesystem::path& folder, int channels) : channels_(std::max(channels, 1))
{
    fd_ = UnnamedFile::open(folder);
    if (fd_ < 0)
        fail("Cannot make a scratch file for the audio");
}

ScratchAudio::~ScratchAudio()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void ScratchAudio::append(const float* const* channels, std::size_t frames)
{
    const auto count = static_cast<std::size_t>(channels_);
    interleaved_.resize(frames * count);
    for (std::size_t c = 0; c < count; ++c)
        for (std::size_t i = 0; i < frames; ++i) {
            const float x = channels[c][i];
            // The order of arguments matters: a comparison with not-a-number is false, so max
            // keeps peak_.
            peak_ = std::max(peak_, std::fabs(x));
            interleaved_[i * count + c] = x;
        }
    // With 2 channels and 4096 frames kept, writing starts at byte 32768. A throw leaves frames_
    // as it was, so the next append starts at the same place.
    UnnamedFile::writeAll(fd_, interleaved_.data(), interleaved_.size() * sizeof(float),
                          static_cast<off_t>(frames_) * static_cast<off_t>(count * sizeof(float)),
                          "Cannot write a scratch file of the audio");
    frames_ += static_cast<std::int64_t>(frames);
}

void ScratchAudio::read(std::int64_t at, std::size_t n, float* const* channels) const
{
    const auto count = static_cast<std::size_t>(channels_);
    // With 1000 frames kept, at = 900 and n = 256 give 100 frames from disk and 156 of silence.
    const std::size_t have =
        at < frames_ ? static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), frames_ - at)) : 0;
    interleaved_.resize(have * count);
    const std::size_t bytes = interleaved_.size() * sizeof(float);
    if (UnnamedFile::readAll(fd_, interleaved_.data(), bytes, static_cast<off_t>(at) * static_cast<off_t>(count * sizeof(float))) != bytes) {
        // A short read may set no error, and code 0 would mean success.
        if (errno == 0)
            errno = EIO;
        fail("Cannot read a scratch file of the audio");
    }
    for (std::size_t c = 0; c < count; ++c) {
        for (std::size_t i = 0; i < have; ++i)
            channels[c][i] = interleaved_[i * count + c];
        std::fill(channels[c] + have, channels[c] + n, 0.0f);
    }
}

void ScratchAudio::read(std::int64_t at, std::size_t n, float* left, float* right) const
{
    // Needs a scratch of exactly two channels, as the other read indexes this array up to
    // channels_.
    float* const channels[2] = {left, right};
    read(at, n, channels);
}

} // namespace RuruvavOzed::Exporter
