#include "LoudnessKit/WAVStream.h"

#include "LoudnessKit/WAVChunks.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LoudnessKit {

namespace {

[[noreturn]] void throwErrno(const char* what, const std::filesystem::path& file, int error) {
    throw std::filesystem::filesystem_error(what, file, std::error_code(error, std::generic_category()));
}

} // namespace

WAVStream::WAVStream(const std::filesystem::path& file) : file_(file) {
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        throwErrno("cannot open WAV file", file, errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int error = errno;
        ::close(fd_);
        throwErrno("cannot read WAV file", file, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        throwErrno("not a regular file", file, S_ISDIR(st.st_mode) ? EISDIR : ENODEV);
    }
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    try {
        parse(std::uint64_t(st.st_size));
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

WAVStream::WAVStream(std::span<const std::uint8_t> bytes) : bytes_(bytes) { parse(bytes.size()); }

WAVStream::~WAVStream() {
    if (fd_ >= 0)
        ::close(fd_);
}

void WAVStream::readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const {
    if (fd_ < 0) {
        std::memcpy(out, bytes_.data() + offset, count);
        return;
    }
    while (count > 0) {
        const ssize_t n = ::pread(fd_, out, count, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwErrno("cannot read WAV file", file_, errno);
        if (n == 0)  // the file shrank under us
            throw WAVError::truncated();
        out += n;
        offset += std::uint64_t(n);
        count -= std::size_t(n);
    }
}

void WAVStream::parse(std::uint64_t size) {
    std::uint8_t head[12];
    if (size < 12)
        throw WAVError::notRIFF();
    readAt(0, head, 12);
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        throw WAVError::notRIFF();
    if (size < 20)
        throw WAVError::noFormatChunk();

    bool haveFormat = false, haveData = false;
    std::uint16_t tag = 0;
    int channels = 0, bits = 0, validBits = 0, blockAlign = 0;
    std::uint32_t rate = 0, mask = 0;
    std::uint64_t dataSize = 0;

    WAVChunks::walk(
        size, [this](std::uint64_t offset, std::uint8_t* out, std::size_t count) { readAt(offset, out, count); },
        [&](const WAVChunks::Chunk& chunk) {
            if (std::memcmp(chunk.id.data(), "fmt ", 4) == 0) {
                // No field is read past the chunk's end, nor past the file's.
                if (chunk.declared < 16)
                    throw WAVError::unsupported("short fmt chunk");
                if (chunk.present < 16)
                    throw WAVError::truncated();
                std::uint8_t b[40] = {};
                readAt(chunk.body, b, std::size_t(std::min<std::uint64_t>(chunk.present, 40)));
                tag = WAVChunks::u16(b);
                channels = WAVChunks::u16(b + 2);
                rate = WAVChunks::u32(b + 4);
                blockAlign = WAVChunks::u16(b + 12);
                bits = WAVChunks::u16(b + 14);
                mask = 0;
                validBits = 0;
                if (tag == WAVChunks::tagExtensible) {
                    if (chunk.declared < 40 || chunk.present < 26)
                        throw WAVError::unsupported("extensible fmt without a sub-format");
                    tag = WAVChunks::u16(b + 24);
                    mask = WAVChunks::u32(b + 20);
                    // The bits that carry the signal, within the container the bits field gives.
                    const int valid = WAVChunks::u16(b + 18);
                    validBits = valid > 0 && valid < bits ? valid : 0;
                }
                if (tag != WAVChunks::tagPCM && tag != WAVChunks::tagFloat)
                    throw WAVError::unsupported("format tag " + std::to_string(tag));
                haveFormat = true;
            } else if (std::memcmp(chunk.id.data(), "data", 4) == 0) {
                dataStart_ = chunk.body;
                dataSize = chunk.present;
                haveData = true;
            }
        });

    if (!haveFormat)
        throw WAVError::noFormatChunk();
    if (!haveData)
        throw WAVError::noDataChunk();
    if (channels == 0)
        throw WAVError::unsupported("zero channels");
    const bool isFloat = tag == WAVChunks::tagFloat;
    if (isFloat) {
        if (bits != 32)
            throw WAVError::unsupported(std::to_string(bits) + "-bit float");
        slot_ = 4;
    } else {
        slot_ = WAVChunks::sampleSlotBytes(bits, channels, blockAlign);
        if (slot_ < 2 || slot_ > 4)
            throw WAVError::unsupported(std::to_string(bits) + "-bit");
    }
    frames_ = dataSize / (std::uint64_t(slot_) * std::uint64_t(channels));
    format_.sampleRate = static_cast<int>(std::min<std::uint32_t>(rate, 2147483647u));
    format_.channels = channels;
    format_.bitDepth = validBits ? validBits : bits;
    format_.isFloat = isFloat;
    format_.channelMask = mask;
}

std::size_t WAVStream::read(std::size_t maxFrames, std::vector<std::vector<double>>& out) {
    const std::size_t n = std::size_t(std::min<std::uint64_t>(maxFrames, frames_ - done_));
    const std::size_t channels = std::size_t(format_.channels);
    if (out.size() != channels)
        out.resize(channels);
    for (auto& c : out)
        if (c.size() < n)
            c.resize(n);
    if (n == 0)
        return 0;
    const std::size_t slot = std::size_t(slot_);
    const std::size_t stride = slot * channels;
    const std::uint8_t* s;
    const std::uint64_t offset = dataStart_ + done_ * stride;
    if (fd_ < 0) {
        s = bytes_.data() + offset;
    } else {
        raw_.resize(n * stride);
        readAt(offset, raw_.data(), raw_.size());
        s = raw_.data();
    }
    for (std::size_t c = 0; c < channels; ++c) {
        double* d = out[c].data();
        const std::uint8_t* p = s + c * slot;
        if (format_.isFloat) {
            bool finite = true;
            for (std::size_t f = 0; f < n; ++f, p += stride) {
                float x;
                std::memcpy(&x, p, 4);
                finite &= std::isfinite(x);
                d[f] = x;
            }
            // One NaN would stay in the meter's filters and spoil every block after it.
            if (!finite)
                throw WAVError::notNumbers();
        } else if (slot == 2) {
            for (std::size_t f = 0; f < n; ++f, p += stride)
                d[f] = static_cast<std::int16_t>(WAVChunks::u16(p)) * (1.0 / 32768.0);
        } else if (slot == 3) {
            for (std::size_t f = 0; f < n; ++f, p += stride) {
                const std::int32_t x = std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24) >> 8;
                d[f] = x * (1.0 / 8388608.0);
            }
        } else {
            for (std::size_t f = 0; f < n; ++f, p += stride)
                d[f] = static_cast<std::int32_t>(WAVChunks::u32(p)) * (1.0 / 2147483648.0);
        }
    }
    done_ += n;
    return n;
}

} // namespace LoudnessKit
