#include "RuruvavOzed/Song/WAVFile.h"
#include "RuruvavOzed/Song/WAVFileReader.h"

#include "RuruvavOzed/Song/WAVError.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include <chrono>

#include "LoudnessKit/WAVChunks.h"
#include "LoudnessKit/WAVSamples.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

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

// Decodes `frames` whole frames of channel `c` from `in` (interleaved, `channels` slots of `width`
// bytes per frame) into `out`; returns how many float samples were not numbers (NaN or infinite)
// and were decoded as silence instead, so that none reaches a filter, a meter or a sum. The bytes
// just before `in` are addressable (the data chunk's header, or the block's lead).
int64_t decodeChannel(const uint8_t* in, size_t frames, int channels, int width, bool isFloat, int c, float* out) {
    return LoudnessKit::WAVSamples::decode(in + size_t(c) * size_t(width), frames, size_t(channels) * size_t(width),
                                           width, isFloat, out);
}

// A channel of a long take is tens or hundreds of megabytes: backed by huge pages it costs the
// kernel a few dozen page faults instead of tens of thousands (each zeroing a page) while the
// samples are decoded into it. Only the whole huge pages inside the allocation are advised.
void sizeChannel(std::vector<float>& channel, size_t frames) {
    constexpr size_t hugePage = size_t(2) << 20;
    channel.reserve(frames);
    const auto begin = reinterpret_cast<uintptr_t>(channel.data());
    const uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    const uintptr_t last = (begin + frames * sizeof(float)) & ~(hugePage - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    channel.resize(frames);
}

Contents allocate(const WAVInfo& info) {
    Contents contents;
    contents.info = info;
    contents.channels.resize(size_t(info.channels));
    for (auto& channel : contents.channels) sizeChannel(channel, size_t(info.frames));
    return contents;
}

std::vector<float*> channelPointers(Contents& contents) {
    std::vector<float*> out;
    for (auto& channel : contents.channels) out.push_back(channel.data());
    return out;
}

std::system_error readError(const std::filesystem::path& url) {
    return std::system_error(errno, std::generic_category(), "read " + url.string());
}

// Reads `count` bytes at `offset`, a range the file held when it was opened.
void readAt(int fd, uint64_t offset, uint8_t* out, size_t count, const std::filesystem::path& url) {
    while (count > 0) {
        const ssize_t n = ::pread(fd, out, count, off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw readError(url);
        if (n == 0) throw WAVError::notWAV(url);  // the file shrank while being read
        out += n;
        offset += uint64_t(n);
        count -= size_t(n);
    }
}

// Only regular files are read: a named pipe or a device is refused at once rather than waited on.
uint64_t regularFileSize(int fd, const std::filesystem::path& url) {
    if (fd < 0) throw readError(url);
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        const std::system_error failure = readError(url);
        ::close(fd);
        throw failure;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw WAVError::notWAV(url);
    }
    return uint64_t(st.st_size);
}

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
    Contents contents = allocate(layout.info);
    for (int c = 0; c < layout.info.channels; ++c)
        contents.notNumbers +=
            decodeChannel(bytes + layout.dataStart, size_t(layout.info.frames), layout.info.channels,
                          layout.bytesPerSample, layout.info.isFloat, c, contents.channels[size_t(c)].data());
    return contents;
}

WAVInfo info(const uint8_t* bytes, size_t size, const std::filesystem::path& url) {
    return walk(size, memoryReader(bytes), url).info;
}

namespace {

Contents readWhole(Reader reader) {
    Contents contents = allocate(reader.info());
    reader.read(0, contents.info.frames, channelPointers(contents).data());
    contents.notNumbers = reader.notNumbers();
    return contents;
}

int openChecked(const std::filesystem::path& folder, const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        throw WAVError::notWAV(folder / name);
    return openInFolder(folder, name);
}

} // namespace

Contents read(const std::filesystem::path& url) { return readWhole(Reader(url)); }

Contents readInFolder(const std::filesystem::path& folder, const std::string& name) {
    return readWhole(Reader(folder, name));
}

WAVInfo info(const std::filesystem::path& url) { return Reader(url).info(); }

Reader::Reader(int fd, const std::filesystem::path& url) : url_(url) {
    const uint64_t size = regularFileSize(fd, url_);
    fd_ = fd;
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    Layout layout;
    try {
        layout = walk(
            size, [this](uint64_t offset, uint8_t* out, size_t count) { readAt(fd_, offset, out, count, url_); }, url_);
    } catch (...) {
        ::close(fd_);  // no destructor runs for a reader that never opened
        throw;
    }
    info_ = layout.info;
    dataStart_ = layout.dataStart;
    bytesPerSample_ = layout.bytesPerSample;
}

Reader::Reader(const std::filesystem::path& url)
    : Reader(::open(url.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK), url) {}

Reader::Reader(const std::filesystem::path& folder, const std::string& name)
    : Reader(openChecked(folder, name), folder / name) {}

Reader::Reader(Reader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), url_(std::move(other.url_)), info_(std::move(other.info_)),
      dataStart_(other.dataStart_), bytesPerSample_(other.bytesPerSample_), notNumbers_(other.notNumbers_),
      block_(std::move(other.block_)) {}

Reader::~Reader() {
    if (fd_ >= 0) ::close(fd_);
}

template <class Decode>
int64_t Reader::decodeBlocks(int64_t at, int64_t count, const Decode& decode) {
    if (at < 0 || count <= 0 || at >= info_.frames) return 0;
    const int64_t frames = std::min(count, info_.frames - at);
    const size_t stride = size_t(info_.channels) * size_t(bytesPerSample_);
    // Blocks small enough to stay in the cache between the read and the conversion.
    const size_t blockFrames = std::max<size_t>(1, (size_t(1) << 16) / stride);
    // The decoder reads a few bytes before a block's first sample: the block keeps them in front.
    constexpr size_t lead = LoudnessKit::WAVSamples::leadBytes;
    if (block_.size() < lead + std::min(size_t(frames), blockFrames) * stride)
        block_.resize(lead + std::min(size_t(frames), blockFrames) * stride);
    uint8_t* const samples = block_.data() + lead;
    for (size_t done = 0; done < size_t(frames);) {
        const size_t n = std::min(blockFrames, size_t(frames) - done);
        readAt(fd_, dataStart_ + (uint64_t(at) + done) * stride, samples, n * stride, url_);
        decode(samples, n, done);
        done += n;
    }
    return frames;
}

int64_t Reader::read(int64_t at, int64_t count, int channel, float* out) {
    if (channel < 0 || channel >= info_.channels) return 0;
    return decodeBlocks(at, count, [&](const uint8_t* in, size_t n, size_t done) {
        notNumbers_ += decodeChannel(in, n, info_.channels, bytesPerSample_, info_.isFloat, channel, out + done);
    });
}

int64_t Reader::read(int64_t at, int64_t count, float* const* out) {
    return decodeBlocks(at, count, [&](const uint8_t* in, size_t n, size_t done) {
        for (int c = 0; c < info_.channels; ++c)
            notNumbers_ += decodeChannel(in, n, info_.channels, bytesPerSample_, info_.isFloat, c, out[c] + done);
    });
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
    std::vector<const float*> buffers;
    for (const auto& channel : channels) buffers.push_back(channel.data());
    writer.appendChannels(buffers, frames);
    return writer.finish();
}

} // namespace RuruvavOzed::WAVFile
