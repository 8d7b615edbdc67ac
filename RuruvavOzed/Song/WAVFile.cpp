#include "RuruvavOzed/Song/WAVFile.h"

#include "RuruvavOzed/Song/WAVError.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include "LoudnessKit/WAVChunks.h"

#include <fcntl.h>
#include <sys/mman.h>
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

Layout walk(const uint8_t* bytes, size_t size, const std::filesystem::path& url) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        throw WAVError::notWAV(url);

    Layout layout;
    WAVInfo& info = layout.info;
    bool haveData = false;
    uint64_t dataLength = 0;
    int blockAlign = 0;

    // The chunk walk, the recovery of a take whose writer never finished and the sample slot are
    // the rules the loudness kit's reader follows too.
    const auto readAt = [bytes](uint64_t offset, uint8_t* out, size_t count) {
        std::memcpy(out, bytes + offset, count);
    };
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
        const uint8_t* b = bytes + chunk.body;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (declared < 16) throw WAVError::unsupported("short fmt chunk");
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
            info.timeReference = uint64_t(get32(b + 338)) | (uint64_t(get32(b + 342)) << 32);
        } else if (std::memcmp(id, "acid", 4) == 0 && declared >= 24) {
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

Contents decode(const uint8_t* bytes, size_t size, const std::filesystem::path& url) {
    const Layout layout = walk(bytes, size, url);
    Contents contents;
    contents.info = layout.info;
    const int channels = layout.info.channels;
    const size_t frames = size_t(layout.info.frames);
    const int width = layout.bytesPerSample;
    const size_t stride = size_t(channels) * size_t(width);
    contents.channels.resize(size_t(channels));
    for (auto& channel : contents.channels) channel.resize(frames);

    for (int c = 0; c < channels; ++c) {
        float* out = contents.channels[size_t(c)].data();
        const uint8_t* in = bytes + layout.dataStart + size_t(c) * size_t(width);
        if (width == 2) {
            for (size_t k = 0; k < frames; ++k, in += stride)
                out[k] = float(int16_t(get16(in))) / 32768.0f;
        } else if (width == 3) {
            for (size_t k = 0; k < frames; ++k, in += stride) {
                const int32_t v = int32_t(uint32_t(in[0]) << 8 | uint32_t(in[1]) << 16 | uint32_t(in[2]) << 24) >> 8;
                out[k] = float(v) / 8388608.0f;
            }
        } else if (layout.info.isFloat) {
            for (size_t k = 0; k < frames; ++k, in += stride) std::memcpy(&out[k], in, 4);
        } else {
            for (size_t k = 0; k < frames; ++k, in += stride)
                out[k] = float(double(int32_t(get32(in))) / 2147483648.0);
        }
    }
    return contents;
}

// The whole file, mapped; empty files have nothing to map. Only regular files are mapped: a named
// pipe would otherwise hold the reader until some writer came along.
class MappedFile {
public:
    // Takes over `fd` (which may be -1 after a failed open).
    MappedFile(int fd, const std::filesystem::path& url) : fd_(fd) {
        if (fd_ < 0) throw error(url);
        struct stat st{};
        if (::fstat(fd_, &st) != 0) throw error(url);
        if (!S_ISREG(st.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            throw WAVError::notWAV(url);
        }
        size_ = size_t(st.st_size);
        if (size_ == 0) return;
        void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
        if (p == MAP_FAILED) throw error(url);
        ::madvise(p, size_, MADV_SEQUENTIAL);
        bytes_ = static_cast<const uint8_t*>(p);
    }
    explicit MappedFile(const std::filesystem::path& url)
        : MappedFile(::open(url.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK), url) {}
    ~MappedFile() {
        if (bytes_) ::munmap(const_cast<uint8_t*>(bytes_), size_);
        if (fd_ >= 0) ::close(fd_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const uint8_t* bytes() const { return bytes_; }
    size_t size() const { return size_; }

private:
    std::system_error error(const std::filesystem::path& url) {
        const int code = errno;
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return std::system_error(code, std::generic_category(), "read " + url.string());
    }

    int fd_ = -1;
    const uint8_t* bytes_ = nullptr;
    size_t size_ = 0;
};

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
    return decode(bytes, size, url);
}

WAVInfo info(const uint8_t* bytes, size_t size, const std::filesystem::path& url) {
    return walk(bytes, size, url).info;
}

Contents read(const std::filesystem::path& url) {
    MappedFile file(url);
    return decode(file.bytes(), file.size(), url);
}

Contents readInFolder(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path url = folder / name;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        throw WAVError::notWAV(url);
    MappedFile file(openInFolder(folder, name), url);
    return decode(file.bytes(), file.size(), url);
}

WAVInfo info(const std::filesystem::path& url) {
    MappedFile file(url);
    return walk(file.bytes(), file.size(), url).info;
}

int64_t write(const std::filesystem::path& url, const std::vector<std::vector<float>>& channels,
              int sampleRate, int64_t timeReference, std::optional<WAVTempo> tempo,
              const std::string& description) {
    const size_t count = channels.size();
    const size_t frames = count ? channels[0].size() : 0;
    for (const auto& channel : channels)
        if (channel.size() < frames) throw WAVError::unsupported("channel shorter than the first");

    WAVWriter writer(url, sampleRate, int(count), timeReference, tempo, description);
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
