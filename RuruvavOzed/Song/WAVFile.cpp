#include "RuruvavOzed/Song/WAVFile.h"

#include "RuruvavOzed/Song/WAVError.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include <chrono>

#include "LoudnessKit/WAVChunks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace RuruvavOzed::WAVFile {
namespace {

uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Where the samples are, next to the description.
struct Layout {
    WAVInfo info;
    size_t dataStart = 0;
    int bytesPerSample = 0;
};

// Reads `count` bytes at `offset` of the file, a range known to lie inside it.
using ReadAt = LoudnessKit::WAVChunks::ReadAt;

Layout walk(uint64_t size, const ReadAt& readAt, const std::filesystem::path& url) {
    uint8_t head[12];
    if (size >= 12) readAt(0, head, 12);
    if (size < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        throw WAVError::notWAV(url);

    Layout layout;
    WAVInfo& info = layout.info;
    bool haveData = false;
    uint64_t dataLength = 0;
    int blockAlign = 0;

    // The chunk walk, the recovery of a take whose writer never finished and the sample slot are
    // the rules the loudness kit's reader follows too.
    LoudnessKit::WAVChunks::walk(size, readAt, [&](const LoudnessKit::WAVChunks::Chunk& chunk) {
        const char* id = chunk.id.data();
        if (std::memcmp(id, "data", 4) == 0) {
            haveData = true;
            layout.dataStart = size_t(chunk.body);
            dataLength = chunk.present;
            return;
        }
        // Other chunks are read only when their whole body is in the file.
        if (chunk.present < chunk.declared) return;
        const uint64_t declared = chunk.declared;
        uint8_t b[26];
        const auto body = [&](size_t at, size_t count) {
            readAt(chunk.body + at, b, count);
            return b;
        };
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (declared < 16) throw WAVError::unsupported("short fmt chunk");
            body(0, size_t(std::min<uint64_t>(declared, 26)));
            int formatTag = get16(b);
            if (formatTag == 0xFFFE && declared >= 26) formatTag = get16(b + 24);
            if (formatTag != 1 && formatTag != 3)
                throw WAVError::unsupported("format tag " + std::to_string(formatTag));
            info.channels = get16(b + 2);
            info.sampleRate = int(std::min<uint32_t>(get32(b + 4), 0x7FFFFFFF));
            blockAlign = get16(b + 12);
            info.bitsPerSample = get16(b + 14);
            info.isFloat = formatTag == 3;
        } else if (std::memcmp(id, "bext", 4) == 0 && declared >= 346) {
            body(338, 8);
            info.timeReference = uint64_t(get32(b)) | (uint64_t(get32(b + 4)) << 32);
        } else if (std::memcmp(id, "acid", 4) == 0 && declared >= 24) {
            body(0, 24);
            info.acidDenominator = get16(b + 16);
            info.acidNumerator = get16(b + 18);
            float tempo;
            std::memcpy(&tempo, b + 20, 4);
            info.acidTempo = tempo;
        }
    });

    if (!haveData || info.channels < 1 || info.sampleRate < 1) throw WAVError::notWAV(url);

    const int bytesPerSample =
        info.isFloat ? info.bitsPerSample / 8
                     : LoudnessKit::WAVChunks::sampleSlotBytes(info.bitsPerSample, info.channels, blockAlign);
    const bool accepted = info.isFloat ? info.bitsPerSample == 32 : (bytesPerSample >= 2 && bytesPerSample <= 4);
    if (!accepted)
        throw WAVError::unsupported(std::to_string(info.bitsPerSample) + "-bit " +
                                    (info.isFloat ? "float" : "PCM"));
    layout.bytesPerSample = bytesPerSample;
    info.frames = int64_t(dataLength / (uint64_t(info.channels) * uint64_t(bytesPerSample)));
    return layout;
}

// Decodes `frames` whole frames from `in` into every channel from frame `at` on.
void decodeFrames(const uint8_t* in, size_t frames, const Layout& layout, Contents& contents, size_t at) {
    const int channels = layout.info.channels;
    const int width = layout.bytesPerSample;
    const size_t stride = size_t(channels) * size_t(width);
    for (int c = 0; c < channels; ++c) {
        float* out = contents.channels[size_t(c)].data() + at;
        const uint8_t* p = in + size_t(c) * size_t(width);
        if (width == 2) {
            for (size_t k = 0; k < frames; ++k, p += stride)
                out[k] = float(int16_t(get16(p))) / 32768.0f;
        } else if (width == 3) {
            for (size_t k = 0; k < frames; ++k, p += stride) {
                const int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
                out[k] = float(v) / 8388608.0f;
            }
        } else if (layout.info.isFloat) {
            for (size_t k = 0; k < frames; ++k, p += stride) std::memcpy(&out[k], p, 4);
        } else {
            for (size_t k = 0; k < frames; ++k, p += stride)
                out[k] = float(double(int32_t(get32(p))) / 2147483648.0);
        }
    }
}

Contents allocate(const Layout& layout) {
    Contents contents;
    contents.info = layout.info;
    contents.channels.resize(size_t(layout.info.channels));
    for (auto& channel : contents.channels) channel.resize(size_t(layout.info.frames));
    return contents;
}

// An open regular file, read with pread: a named pipe or a device is refused at once rather than
// waited on.
class File {
public:
    // Takes over `fd` (which may be -1 after a failed open).
    File(int fd, const std::filesystem::path& url) : fd_(fd), url_(url) {
        if (fd_ < 0) throw error();
        struct stat st{};
        if (::fstat(fd_, &st) != 0) {
            const std::system_error failure = error();
            ::close(fd_);
            throw failure;
        }
        if (!S_ISREG(st.st_mode)) {
            ::close(fd_);
            throw WAVError::notWAV(url_);
        }
        size_ = uint64_t(st.st_size);
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    explicit File(const std::filesystem::path& url) : File(::open(url.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK), url) {}
    ~File() {
        if (fd_ >= 0) ::close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    uint64_t size() const { return size_; }
    ReadAt reader() const {
        return [this](uint64_t offset, uint8_t* out, size_t count) { readAt(offset, out, count); };
    }
    void readAt(uint64_t offset, uint8_t* out, size_t count) const {
        while (count > 0) {
            const ssize_t n = ::pread(fd_, out, count, off_t(offset));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw error();
            if (n == 0) throw WAVError::notWAV(url_);  // the file shrank while being read
            out += n;
            offset += uint64_t(n);
            count -= size_t(n);
        }
    }

    Contents decode() const {
        const Layout layout = walk(size_, reader(), url_);
        Contents contents = allocate(layout);
        const size_t stride = size_t(layout.info.channels) * size_t(layout.bytesPerSample);
        const size_t frames = size_t(layout.info.frames);
        // Blocks small enough to stay in the cache between the read and the conversion.
        const size_t blockFrames = std::max<size_t>(1, (size_t(1) << 16) / stride);
        std::vector<uint8_t> block(std::min(frames, blockFrames) * stride);
        for (size_t at = 0; at < frames; at += blockFrames) {
            const size_t n = std::min(blockFrames, frames - at);
            readAt(layout.dataStart + uint64_t(at) * stride, block.data(), n * stride);
            decodeFrames(block.data(), n, layout, contents, at);
        }
        return contents;
    }

private:
    std::system_error error() const {
        return std::system_error(errno, std::generic_category(), "read " + url_.string());
    }

    int fd_;
    std::filesystem::path url_;
    uint64_t size_ = 0;
};

ReadAt memoryReader(const uint8_t* bytes) {
    return [bytes](uint64_t offset, uint8_t* out, size_t count) { std::memcpy(out, bytes + offset, count); };
}

// Opens `name` inside `folder` without following a symbolic link at either step.
int openInFolder(const std::filesystem::path& folder, const std::string& name) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return -1;
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    const int saved = errno;
    ::close(dir);
    errno = saved;
    return fd;
}

} // namespace

Contents read(const uint8_t* bytes, size_t size, const std::filesystem::path& url) {
    const Layout layout = walk(size, memoryReader(bytes), url);
    Contents contents = allocate(layout);
    decodeFrames(bytes + layout.dataStart, size_t(layout.info.frames), layout, contents, 0);
    return contents;
}

WAVInfo info(const uint8_t* bytes, size_t size, const std::filesystem::path& url) {
    return walk(size, memoryReader(bytes), url).info;
}

Contents read(const std::filesystem::path& url) { return File(url).decode(); }

Contents readInFolder(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path url = folder / name;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        throw WAVError::notWAV(url);
    return File(openInFolder(folder, name), url).decode();
}

WAVInfo info(const std::filesystem::path& url) {
    const File file(url);
    return walk(file.size(), file.reader(), url).info;
}

int64_t write(const std::filesystem::path& url, const std::vector<std::vector<float>>& channels,
              int sampleRate, int64_t timeReference, std::optional<WAVTempo> tempo,
              const std::string& description, bool exclusive) {
    const size_t count = channels.size();
    const size_t frames = count ? channels[0].size() : 0;
    for (const auto& channel : channels)
        if (channel.size() < frames) throw WAVError::unsupported("channel shorter than the first");

    WAVWriter writer(url, sampleRate, int(count), timeReference, tempo, description,
                     std::chrono::system_clock::now(), exclusive);
    if (count == 1) {
        writer.append(channels[0]);
    } else {
        constexpr size_t blockFrames = 65536;
        std::vector<float> block(std::min(frames, blockFrames) * count);
        for (size_t start = 0; start < frames; start += blockFrames) {
            const size_t n = std::min(blockFrames, frames - start);
            float* out = block.data();
            for (size_t k = 0; k < n; ++k)
                for (size_t c = 0; c < count; ++c) *out++ = channels[c][start + k];
            writer.append(std::span<const float>(block.data(), n * count));
        }
    }
    return writer.finish();
}

} // namespace RuruvavOzed::WAVFile
