#include "RuruvavOzed/Export/ScratchAudio.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace RuruvavOzed::Exporter {

namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// All `size` bytes at `offset` through pread or pwrite, over short counts and interruptions; a
// count of 0 (the file's end, a full disk) fails with `atEnd`.
template <class Transfer>
void whole(const Transfer& transfer, char* bytes, std::size_t size, off_t offset, int atEnd, const char* what)
{
    while (size > 0) {
        const ssize_t done = transfer(bytes, size, offset);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            if (done == 0)
                errno = atEnd;
            fail(what);
        }
        bytes += done;
        size -= static_cast<std::size_t>(done);
        offset += done;
    }
}

} // namespace

ScratchAudio::ScratchAudio(const std::filesystem::path& folder, int channels) : channels_(std::max(channels, 1))
{
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a named one, unlinked at once.
        std::string name = (folder / ".scratch-XXXXXX").string();
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ >= 0)
            ::unlink(name.c_str());
    }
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
            peak_ = std::max(peak_, std::fabs(x));
            interleaved_[i * count + c] = x;
        }
    const int fd = fd_;
    whole([fd](char* bytes, std::size_t size, off_t offset) { return ::pwrite(fd, bytes, size, offset); },
          reinterpret_cast<char*>(interleaved_.data()), interleaved_.size() * sizeof(float),
          static_cast<off_t>(frames_) * static_cast<off_t>(count * sizeof(float)), ENOSPC,
          "Cannot write a scratch file of the audio");
    frames_ += static_cast<std::int64_t>(frames);
}

void ScratchAudio::read(std::int64_t at, std::size_t n, float* const* channels) const
{
    const auto count = static_cast<std::size_t>(channels_);
    const std::size_t have =
        at < frames_ ? static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), frames_ - at)) : 0;
    interleaved_.resize(have * count);
    const int fd = fd_;
    whole([fd](char* bytes, std::size_t size, off_t offset) { return ::pread(fd, bytes, size, offset); },
          reinterpret_cast<char*>(interleaved_.data()), interleaved_.size() * sizeof(float),
          static_cast<off_t>(at) * static_cast<off_t>(count * sizeof(float)), EIO, "Cannot read a scratch file of the audio");
    for (std::size_t c = 0; c < count; ++c) {
        for (std::size_t i = 0; i < have; ++i)
            channels[c][i] = interleaved_[i * count + c];
        std::fill(channels[c] + have, channels[c] + n, 0.0f);
    }
}

void ScratchAudio::read(std::int64_t at, std::size_t n, float* left, float* right) const
{
    float* const channels[2] = {left, right};
    read(at, n, channels);
}

} // namespace RuruvavOzed::Exporter
