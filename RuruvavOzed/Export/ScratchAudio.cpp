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
        fail("Cannot make the export's scratch file");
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
    const char* bytes = reinterpret_cast<const char*>(interleaved_.data());
    std::size_t left = interleaved_.size() * sizeof(float);
    off_t at = static_cast<off_t>(frames_) * static_cast<off_t>(count * sizeof(float));
    while (left > 0) {
        const ssize_t done = ::pwrite(fd_, bytes, left, at);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            if (done == 0)
                errno = ENOSPC;
            fail("Cannot write the export's scratch file");
        }
        bytes += done;
        left -= static_cast<std::size_t>(done);
        at += done;
    }
    frames_ += static_cast<std::int64_t>(frames);
}

void ScratchAudio::read(std::int64_t at, std::size_t n, float* const* channels) const
{
    const auto count = static_cast<std::size_t>(channels_);
    const std::size_t have =
        at < frames_ ? static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), frames_ - at)) : 0;
    interleaved_.resize(have * count);
    char* bytes = reinterpret_cast<char*>(interleaved_.data());
    std::size_t left = interleaved_.size() * sizeof(float);
    off_t from = static_cast<off_t>(at) * static_cast<off_t>(count * sizeof(float));
    while (left > 0) {
        const ssize_t done = ::pread(fd_, bytes, left, from);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            if (done == 0)
                errno = EIO;
            fail("Cannot read the export's scratch file");
        }
        bytes += done;
        left -= static_cast<std::size_t>(done);
        from += done;
    }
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
