/*
 * Turns a WAV held in a file or in memory into floating-point frames, handed out in order. A
 * constructor picks the source and runs parse, which walks the chunks through readAt and settles
 * the format, slot size, data offset and frame count once. read then decodes from that offset
 * onward and moves done_ past the frames it delivered, so successive calls continue where the last
 * one stopped. A negative fd_ marks the in-memory source throughout.
 */
#include "LoudnessKit/WAVStream.h"

#include "LoudnessKit/WAVChunks.h"
#include "LoudnessKit/WAVSamples.h"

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

// Takes the error number as an argument so that a caller can save errno before cleaning up.
[[noreturn]] void throwErrno(const char* what, const std::filesystem::path& file, int error) {
    throw std::filesystem::filesystem_error(what, file, std::error_code(error, std::generic_category()));
}

} // namespace

WAVStream::WAVStream(const std::filesystem::path& file) : file_(file) {
    // Without O_NONBLOCK, opening a named pipe for reading would wait for a writer before the file
    // type could be checked.
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        throwErrno("cannot open WAV file", file, errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        // close may overwrite errno, so the cause is kept first.
        const int error = errno;
        ::close(fd_);
        throwErrno("cannot read WAV file", file, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        throwErrno("not a regular file", file, S_ISDIR(st.st_mode) ? EISDIR : ENODEV);
    }
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    // The destructor does not run for a constructor that throws, so a failed parse has to release
    // the descriptor here.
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

// Fills out completely or throws; the in-memory branch relies on the caller to stay within the
// bytes.
void WAVStream::readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const {
    if (fd_ < 0) {
        std::memcpy(out, bytes_.data() + offset, count);
        return;
    }
    while (count > 0) {
        // pread leaves the descriptor's own position alone and may return fewer bytes than asked,
        // hence the loop.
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
    // A chunk header takes 8 bytes after the 12 of the RIFF header, so below 20 there is no chunk
    // to walk.
    if (size < 20)
        throw WAVError::noFormatChunk();

    // Presence, channel count and depth are judged only after the walk, since data may come before
    // fmt; a repeated chunk replaces what the earlier one set.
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
                    // The last field used ends at byte 26, so a chunk cut off after that by the
                    // end of the file still serves.
                    if (chunk.declared < 40 || chunk.present < 26)
                        throw WAVError::unsupported("extensible fmt without a sub-format");
                    tag = WAVChunks::u16(b + 24);
                    mask = WAVChunks::u32(b + 20);
                    // The bits that carry the signal, within the container the bits field gives.
                    const int valid = WAVChunks::u16(b + 18);
                    // 20 valid bits in 24 give 20; 0, 24 or more give 0, which later means the
                    // container size is reported.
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
    // Division drops a partial frame: 10 bytes of 16-bit stereo are 10 / 4 = 2 frames. slot_ and
    // channels are both nonzero by now.
    frames_ = dataSize / (std::uint64_t(slot_) * std::uint64_t(channels));
    // Clamped, since a larger unsigned rate would not fit the int field.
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
    std::vector<double*> pointers;
    pointers.reserve(channels);
    for (auto& c : out) {
        // Vectors only grow, so after a short last block the values past n are left over from
        // earlier.
        if (c.size() < n)
            c.resize(n);
        pointers.push_back(c.data());
    }
    return read(n, pointers.data());
}

std::size_t WAVStream::read(std::size_t maxFrames, double* const* out) {
    const std::size_t n = std::size_t(std::min<std::uint64_t>(maxFrames, frames_ - done_));
    const std::size_t channels = std::size_t(format_.channels);
    const std::size_t slot = std::size_t(slot_);
    const std::size_t stride = slot * channels;
    // From a file the samples pass through a block small enough to stay in the caches, led by the
    // bytes the decoder reads before a block's first sample; bytes in memory are decoded in place.
    constexpr std::size_t lead = WAVSamples::leadBytes;
    // A 24-bit stereo file has a stride of 6, giving 65536 / 6 = 10922 frames a block; the floor
    // of 1 keeps the loop moving when one frame exceeds 64 KiB.
    const std::size_t blockFrames = fd_ < 0 ? std::max<std::size_t>(n, 1) : std::max<std::size_t>(1, (std::size_t(1) << 16) / stride);
    for (std::size_t done = 0; done < n;) {
        const std::size_t count = std::min(blockFrames, n - done);
        const std::uint64_t offset = dataStart_ + (done_ + done) * stride;
        const std::uint8_t* s;
        if (fd_ < 0) {
            s = bytes_.data() + offset;
        } else {
            if (raw_.size() < lead + count * stride)
                raw_.resize(lead + count * stride);
            readAt(offset, raw_.data() + lead, count * stride);
            s = raw_.data() + lead;
        }
        for (std::size_t c = 0; c < channels; ++c)
            // One NaN would stay in the meter's filters and spoil every block after it.
            if (WAVSamples::decode(s + c * slot, count, stride, slot_, format_.isFloat, out[c] + done) > 0)
                throw WAVError::notNumbers();
        done += count;
    }
    // Reached only when every block decoded, so a throw leaves the position where it was.
    done_ += n;
    return n;
}

} // namespace LoudnessKit
