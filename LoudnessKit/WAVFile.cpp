#include "LoudnessKit/WAVFile.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LoudnessKit {

namespace {

constexpr std::uint16_t tagPCM = 1;
constexpr std::uint16_t tagFloat = 3;
constexpr std::uint16_t tagExtensible = 0xFFFE;

std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
bool idIs(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}
void putID(std::vector<std::uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

[[noreturn]] void throwErrno(const char* what, const std::filesystem::path& file) {
    throw std::filesystem::filesystem_error(what, file, std::error_code(errno, std::generic_category()));
}

/// Halves away from zero, as the format's integer samples are defined.
double roundHalfAway(double x) { return std::round(x); }

/// The container size of an integer sample. A 20-bit file stores each sample left-justified in
/// a 3-byte slot, so the slot comes from the block align when that is consistent and from the
/// bit depth rounded up to whole bytes otherwise.
int integerSlotBytes(int bitDepth, int channels, int blockAlign) {
    int fromBits = (bitDepth + 7) / 8;
    if (channels > 0 && blockAlign > 0 && blockAlign % channels == 0) {
        int fromAlign = blockAlign / channels;
        if (fromAlign >= fromBits && fromAlign >= 2 && fromAlign <= 4)
            return fromAlign;
    }
    return fromBits;
}

} // namespace

WAVFile::Decoded WAVFile::read(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throwErrno("cannot open WAV file", file);
    std::vector<std::uint8_t> bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t chunk[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int saved = errno;
            ::close(fd);
            errno = saved;
            throwErrno("cannot read WAV file", file);
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return read(std::span<const std::uint8_t>(bytes));
}

WAVFile::Decoded WAVFile::read(std::span<const std::uint8_t> bytes) {
    const std::size_t size = bytes.size();
    const std::uint8_t* d = bytes.data();
    if (size < 12 || !idIs(d, "RIFF") || !idIs(d + 8, "WAVE"))
        throw WAVError::notRIFF();
    if (size < 20)
        throw WAVError::noFormatChunk();

    bool haveFormat = false;
    std::uint16_t tag = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    int bits = 0;
    int blockAlign = 0;
    bool haveData = false;
    std::size_t dataStart = 0, dataSize = 0;

    std::size_t pos = 12;
    while (pos + 8 <= size) {
        const std::uint8_t* header = d + pos;
        const std::uint64_t bodySize = u32(header + 4);
        const std::size_t body = pos + 8;
        if (idIs(header, "fmt ")) {
            if (size - body < 16)
                throw WAVError::truncated();
            tag = u16(d + body);
            channels = u16(d + body + 2);
            rate = u32(d + body + 4);
            blockAlign = u16(d + body + 12);
            bits = u16(d + body + 14);
            if (tag == tagExtensible) {
                if (bodySize < 40 || size - body < 26)
                    throw WAVError::unsupported("extensible fmt without a sub-format");
                tag = u16(d + body + 24);
            }
            if (tag != tagPCM && tag != tagFloat)
                throw WAVError::unsupported("format tag " + std::to_string(tag));
            haveFormat = true;
        } else if (idIs(header, "data")) {
            dataStart = body;
            dataSize = static_cast<std::size_t>(std::min<std::uint64_t>(bodySize, size - body));
            haveData = true;
        }
        const std::uint64_t next = std::uint64_t(body) + bodySize + (bodySize & 1);
        if (next > size)
            break;
        pos = static_cast<std::size_t>(next);
    }

    if (!haveFormat)
        throw WAVError::noFormatChunk();
    if (!haveData)
        throw WAVError::noDataChunk();
    if (channels == 0)
        throw WAVError::unsupported("zero channels");

    const bool isFloat = tag == tagFloat;
    int slot = 4;
    if (isFloat) {
        if (bits != 32)
            throw WAVError::unsupported(std::to_string(bits) + "-bit float");
    } else {
        slot = bits / 8 >= 2 ? integerSlotBytes(bits, channels, blockAlign) : 0;
        if (slot < 2 || slot > 4)
            throw WAVError::unsupported(std::to_string(bits) + "-bit");
    }

    const std::size_t frameBytes = std::size_t(slot) * std::size_t(channels);
    const std::size_t frames = dataSize / frameBytes;

    AudioBuffer buffer;
    buffer.sampleRate = static_cast<double>(rate);
    buffer.channels.assign(std::size_t(channels), std::vector<double>(frames));
    const std::uint8_t* s = d + dataStart;
    for (std::size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c, s += slot) {
            double v;
            if (isFloat) {
                float x;
                std::uint32_t raw = u32(s);
                std::memcpy(&x, &raw, 4);
                v = x;
            } else if (slot == 2) {
                v = static_cast<std::int16_t>(u16(s)) / 32768.0;
            } else if (slot == 3) {
                std::int32_t x = std::int32_t(s[0]) | (std::int32_t(s[1]) << 8) | (std::int32_t(s[2]) << 16);
                if (x & 0x800000)
                    x -= 0x1000000;
                v = x / 8388608.0;
            } else {
                v = static_cast<std::int32_t>(u32(s)) / 2147483648.0;
            }
            buffer.channels[std::size_t(c)][f] = v;
        }
    }

    WAVFormat format;
    format.sampleRate = static_cast<int>(std::min<std::uint32_t>(rate, 2147483647u));
    format.channels = channels;
    format.bitDepth = bits;
    format.isFloat = isFloat;
    return {std::move(buffer), format};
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
        if (format.bitDepth < 16 || format.bitDepth > 31)
            throw WAVError::unsupported(std::to_string(format.bitDepth) + "-bit PCM writer");
        // A 20-bit sample lives left-justified in a 3-byte slot, like every other writer does.
        slot = (format.bitDepth + 7) / 8;
    }

    for (std::size_t c = 1; c < channelCount; ++c)
        if (buffer.channels[c].size() < frames)
            throw WAVError::unsupported("channel " + std::to_string(c + 1) + " is shorter than the first");

    // The header's fields bound what a file can hold; refuse rather than write a wrapped header.
    const std::uint64_t blockAlign = std::uint64_t(slot) * channelCount;
    const std::uint64_t dataBytes = blockAlign * frames;
    const std::uint64_t pad = dataBytes & 1;
    if (channelCount >= 65536 || blockAlign >= 65536)
        throw WAVError::unsupported("too many channels");
    if (format.sampleRate < 0)
        throw WAVError::unsupported("negative sample rate");
    const std::uint64_t byteRate = std::uint64_t(format.sampleRate) * blockAlign;
    if (byteRate >= (std::uint64_t(1) << 32))
        throw WAVError::unsupported("byte rate too large");
    if (36 + dataBytes + pad >= (std::uint64_t(1) << 32))
        throw WAVError::unsupported("data too large for a WAV file");

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(44 + dataBytes + pad));
    putID(out, "RIFF");
    put32(out, 36 + dataBytes + pad);
    putID(out, "WAVE");
    putID(out, "fmt ");
    put32(out, 16);
    put16(out, format.isFloat ? tagFloat : tagPCM);
    put16(out, std::uint32_t(channelCount));
    put32(out, std::uint32_t(format.sampleRate));
    put32(out, byteRate);
    put16(out, std::uint32_t(blockAlign));
    put16(out, std::uint32_t(format.bitDepth));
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
                for (int i = 0; i < 4; ++i)
                    p[i] = std::uint8_t(raw >> (8 * i));
            }
    } else {
        const int bits = format.bitDepth;
        const double scale = std::ldexp(1.0, bits - 1) - 1.0;  // 32767 for 16-bit, 8388607 for 24-bit
        const double lo = -std::ldexp(1.0, bits - 1);
        const int shift = slot * 8 - bits;
        for (std::size_t f = 0; f < frames; ++f)
            for (std::size_t c = 0; c < channelCount; ++c, p += slot) {
                double x = buffer.channels[c][f];
                double q = std::isnan(x) ? 0.0 : roundHalfAway(x * scale);
                if (q > scale) q = scale;
                if (q < lo) q = lo;
                std::uint32_t raw = static_cast<std::uint32_t>(static_cast<std::int64_t>(q) * (std::int64_t(1) << shift));
                for (int i = 0; i < slot; ++i)
                    p[i] = std::uint8_t(raw >> (8 * i));
            }
    }
    if (pad)
        out.push_back(0);
    return out;
}

void WAVFile::write(const AudioBuffer& buffer, const WAVFormat& format, const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = data(buffer, format);
    std::string temp = file.string() + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throwErrno("cannot create temporary WAV file", file);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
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
    int failed = ::fsync(fd) != 0 ? errno : 0;
    if (::close(fd) != 0 && failed == 0)
        failed = errno;
    if (failed != 0) {
        int saved = failed;
        ::unlink(temp.c_str());
        errno = saved;
        throwErrno("cannot write WAV file", file);
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        throwErrno("cannot replace WAV file", file);
    }
}

} // namespace LoudnessKit
