/*
 * Turns WAV bytes into an AudioBuffer with its format, and back. The two read overloads differ
 * only in what they open a WAVStream on; decodeAll then takes the frames out of it. For writing,
 * data() checks the buffer against the format, settles all sizes before the first byte, and
 * appends header and interleaved samples to one vector. write() puts that vector in a temporary
 * file and renames it over the destination.
 */
#include "LoudnessKit/WAVFile.h"

#include "LoudnessKit/WAVChunks.h"
#include "LoudnessKit/WAVStream.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LoudnessKit {

namespace {

// Writes the low 16 bits, low byte first (0x1234 goes out as 34 12). Higher bits are dropped, so
// data() checks its ranges beforehand.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}
// Copies exactly four characters without the terminator, which is why "fmt " needs its trailing
// space.
void putID(std::vector<std::uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

// Takes the error code from errno at the time of the call, so callers that clean up first must put
// the original value back.
[[noreturn]] void throwErrno(const char* what, const std::filesystem::path& file) {
    throw std::filesystem::filesystem_error(what, file, std::error_code(errno, std::generic_category()));
}

/// The extensible sub-format GUID of a format tag: the tag, then 0000-0010-8000-00AA00389B71.
void putSubFormat(std::vector<std::uint8_t>& out, std::uint16_t tag) {
    static const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    put16(out, tag);
    out.insert(out.end(), tail, tail + 14);
}

} // namespace

namespace {
WAVFile::Decoded decodeAll(WAVStream& stream) {
    AudioBuffer buffer;
    buffer.sampleRate = static_cast<double>(stream.format().sampleRate);
    const std::size_t frames = static_cast<std::size_t>(stream.frames());
    stream.read(frames, buffer.channels);
    // A channel left shorter than the announced frame count is filled up with zeros, so all
    // channels end equally long.
    for (auto& channel : buffer.channels)
        channel.resize(frames);
    return {std::move(buffer), stream.format()};
}
} // namespace

WAVFile::Decoded WAVFile::read(const std::filesystem::path& file) {
    WAVStream stream(file);
    return decodeAll(stream);
}

WAVFile::Decoded WAVFile::read(std::span<const std::uint8_t> bytes) {
    WAVStream stream(bytes);
    return decodeAll(stream);
}

std::vector<std::uint8_t> WAVFile::data(const AudioBuffer& buffer, const WAVFormat& format) {
    const std::size_t channelCount = buffer.channelCount();
    if (format.channels < 0 || std::size_t(format.channels) != channelCount)
        throw WAVError::unsupported("format names " + std::to_string(format.channels) + " channels, buffer has " +
                                    std::to_string(channelCount));
    const std::size_t frames = buffer.frameCount();

    int slot = 0;
    if (format.isFloat) {
        if (format.bitDepth != 32)
            throw WAVError::unsupported(std::to_string(format.bitDepth) + "-bit float writer");
        slot = 4;
    } else {
        if (format.bitDepth < 16 || format.bitDepth > 32)
            throw WAVError::unsupported(std::to_string(format.bitDepth) + "-bit PCM writer");
        // A 20-bit sample lives left-justified in a 3-byte slot, like every other writer does.
        slot = (format.bitDepth + 7) / 8;
    }
    // The sample loops index every channel up to `frames`, so a shorter one would be read past its
    // end. Samples of a longer one beyond `frames` are not written.
    for (std::size_t c = 1; c < channelCount; ++c)
        if (buffer.channels[c].size() < frames)
            throw WAVError::unsupported("channel " + std::to_string(c + 1) + " is shorter than the first");

    // The header's fields bound what a file can hold; refuse rather than write a wrapped header.
    const std::uint64_t blockAlign = std::uint64_t(slot) * channelCount;
    const std::uint64_t dataBytes = blockAlign * frames;
    // Three mono 24-bit frames make 9 bytes and need one pad byte. The RIFF size counts it, the
    // data chunk's own size stays 9.
    const std::uint64_t pad = dataBytes & 1;
    if (channelCount >= 65536 || blockAlign >= 65536)
        throw WAVError::unsupported("too many channels");
    // Must come before the cast below, which would turn a negative rate into a huge unsigned
    // number.
    if (format.sampleRate < 0)
        throw WAVError::unsupported("negative sample rate");
    const std::uint64_t byteRate = std::uint64_t(format.sampleRate) * blockAlign;
    if (byteRate >= (std::uint64_t(1) << 32))
        throw WAVError::unsupported("byte rate too large");

    // Peers expect WAVE_FORMAT_EXTENSIBLE where the plain header cannot say it all: named
    // speakers, more than two channels, or fewer valid bits than the slot holds. A float file
    // carries the fmt extension size and the fact chunk every non-PCM format must have.
    const std::uint32_t mask = format.channelMask ? format.channelMask : WAVFormat::defaultChannelMask(int(channelCount));
    // Stereo at 24 bits with no mask stays plain: the default mask is 0 and 24 equals 3 * 8. At 20
    // bits the slot is still 3 bytes, 20 differs from 24, and the header becomes extensible.
    const bool extensible = mask != 0 || channelCount > 2 || format.bitDepth != slot * 8;
    const std::uint16_t tag = format.isFloat ? WAVChunks::tagFloat : WAVChunks::tagPCM;
    // 16 bytes of basic fields, 2 more for the extension size, 22 more for the extension itself.
    const std::uint64_t fmtSize = extensible ? 40 : format.isFloat ? 18 : 16;
    const std::uint64_t factSize = format.isFloat ? 12 : 0;
    // RIFF header, fmt chunk header, fmt body, optional fact chunk (8 + 4), data chunk header: 44
    // bytes for plain PCM. The RIFF size field leaves out its own first 8 bytes, hence headerSize
    // - 8. These sums must match what is appended below.
    const std::uint64_t headerSize = 12 + 8 + fmtSize + factSize + 8;
    if (headerSize - 8 + dataBytes + pad >= (std::uint64_t(1) << 32))
        throw WAVError::unsupported("data too large for a WAV file");

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(headerSize + dataBytes + pad));
    putID(out, "RIFF");
    put32(out, headerSize - 8 + dataBytes + pad);
    putID(out, "WAVE");
    putID(out, "fmt ");
    put32(out, fmtSize);
    put16(out, extensible ? WAVChunks::tagExtensible : tag);
    put16(out, std::uint32_t(channelCount));
    put32(out, std::uint32_t(format.sampleRate));
    put32(out, byteRate);
    put16(out, std::uint32_t(blockAlign));
    // In an extensible header this field holds the slot width (24 for 20-bit samples), and the
    // real depth follows in the extension.
    put16(out, extensible ? std::uint32_t(slot * 8) : std::uint32_t(format.bitDepth));
    if (extensible) {
        // Extension length: 2 bytes of valid bits, 4 of mask, 16 of GUID.
        put16(out, 22);
        put16(out, std::uint32_t(format.bitDepth));
        put32(out, mask);
        putSubFormat(out, tag);
    } else if (format.isFloat) {
        put16(out, 0);
    }
    if (format.isFloat) {
        putID(out, "fact");
        put32(out, 4);
        // Counts frames, not samples summed over the channels.
        put32(out, std::min<std::uint64_t>(frames, 0xFFFFFFFFu));
    }
    putID(out, "data");
    put32(out, dataBytes);

    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(dataBytes));
    std::uint8_t* p = out.data() + start;
    if (format.isFloat) {
        for (std::size_t f = 0; f < frames; ++f)
            for (std::size_t c = 0; c < channelCount; ++c, p += 4) {
                float x = static_cast<float>(buffer.channels[c][f]);
                std::uint32_t raw;
                std::memcpy(&raw, &x, 4);
                // Shifting the bit pattern gives little-endian bytes whatever the host's byte
                // order.
                for (int i = 0; i < 4; ++i)
                    p[i] = std::uint8_t(raw >> (8 * i));
            }
    } else {
        // The readers' own scale, 2^(n−1) per full scale, so that a read and a write give back
        // the very samples read; full scale itself clips to the largest positive value.
        const int bits = format.bitDepth;
        const double scale = std::ldexp(1.0, bits - 1);
        const double hi = scale - 1.0, lo = -scale;
        const int shift = slot * 8 - bits;
        for (std::size_t f = 0; f < frames; ++f)
            for (std::size_t c = 0; c < channelCount; ++c, p += slot) {
                const double x = buffer.channels[c][f];
                // At 16 bits 0.5 becomes 16384, and 1.0 becomes 32768, which the next line cuts to
                // 32767. NaN has to be replaced here because it would pass both comparisons;
                // infinities are caught by them. The integer cast below therefore gets only values
                // in range.
                double q = std::isnan(x) ? 0.0 : std::round(x * scale);
                if (q > hi) q = hi;
                if (q < lo) q = lo;
                // Moves the sample to the top of its slot. For 20 bits in 3 bytes the shift is 4,
                // so -1 becomes -16 and is stored as F0 FF FF. Multiplying does this for negative
                // values as well.
                const std::uint32_t raw = static_cast<std::uint32_t>(static_cast<std::int64_t>(q) * (std::int64_t(1) << shift));
                for (int i = 0; i < slot; ++i)
                    p[i] = std::uint8_t(raw >> (8 * i));
            }
    }
    if (pad)
        out.push_back(0);
    return out;
}

void WAVFile::write(const AudioBuffer& buffer, const WAVFormat& format, const std::filesystem::path& file) {
    // Encoding comes first, so a format that is refused throws before any file is created.
    const std::vector<std::uint8_t> bytes = data(buffer, format);
    // The temporary file sits beside the destination, since rename cannot cross file systems.
    // mkstemp overwrites the six X characters in place, so the string then holds the actual name.
    std::string temp = file.string() + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throwErrno("cannot create temporary WAV file", file);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A single call may accept only part of the bytes; `done` carries the position into the
        // next round.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // close and unlink may change errno, so the write's own error is kept and restored.
            int saved = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = saved;
            throwErrno("cannot write WAV file", file);
        }
        done += std::size_t(n);
    }
    // mkstemp makes the file private; a WAV is an ordinary document.
    ::fchmod(fd, 0644);
    // The contents are flushed before the rename, so that the destination name is not switched to
    // data still waiting to reach the disk.
    int failed = ::fsync(fd) != 0 ? errno : 0;
    // The descriptor is closed even when fsync failed, and the earlier error is the one reported.
    if (::close(fd) != 0 && failed == 0)
        failed = errno;
    if (failed != 0) {
        int saved = failed;
        ::unlink(temp.c_str());
        errno = saved;
        throwErrno("cannot write WAV file", file);
    }
    // The destination is first touched here; a failure up to this point leaves its old content in
    // place.
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        throwErrno("cannot replace WAV file", file);
    }
}

} // namespace LoudnessKit
