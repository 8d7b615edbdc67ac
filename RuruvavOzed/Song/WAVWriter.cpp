#include "RuruvavOzed/Song/WAVWriter.h"

#include "RuruvavOzed/Song/WAVError.h"
#include "RuruvavOzed/Song/WriteBehind.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

namespace RuruvavOzed {
namespace {

constexpr uint64_t kMaxFileBytes = 0xFFFFFFFFull;   // every size field is 32 bits

void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

void putText(uint8_t* p, const char* text) { std::memcpy(p, text, std::strlen(text)); }

// Copies UTF-8 text into a fixed field, cut after the last whole character that fits; the rest of
// the field stays zero.
void putField(uint8_t* p, size_t width, const std::string& text) {
    size_t n = text.size();
    if (n > width) {
        n = width;
        while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(p, text.data(), n);
}

std::system_error fileError(const std::filesystem::path& url, const char* what) {
    return std::system_error(errno, std::generic_category(), std::string(what) + " " + url.string());
}

// Four samples side by side, in one SSE register (or the low half of an AVX2 one). The lanes
// never cross a call between separately built files, so the note that passing them differs with
// and without AVX does not apply.
using Samples = float __attribute__((vector_size(16)));
using Values = int32_t __attribute__((vector_size(16)));
using Bytes = uint8_t __attribute__((vector_size(16)));
#pragma GCC diagnostic ignored "-Wpsabi"

// Done in float, every step exact: scaling by 2^23 (a power of two, clamped after overflowing to
// infinity), clamping to whole bounds, truncating, and the part truncation cut off (a float's
// fraction is itself a float). Rounding by that part sends halves away from zero without the
// inexact "add a half" that turns 0.49999997 into 1; an exhaustive run over every float gives the
// same values as rounding the clamped double.
inline Values values24(Samples x) {
    const Samples zero = {0, 0, 0, 0}, half = zero + 0.5f, high = zero + 8388607.0f, low = zero - 8388608.0f;
    Samples r = x * 8388608.0f;
    r = r != r ? zero : r;  // NaN
    r = r > high ? high : r;
    r = r < low ? low : r;
    Values whole = __builtin_convertvector(r, Values);
    const Samples cut = r - __builtin_convertvector(whole, Samples);
    whole -= cut >= half;   // a true comparison is -1
    whole += cut <= -half;
    return whole;
}

// The three low bytes of each of four values, lowest first, in the first twelve bytes; the last
// four are spare, for the next four samples to overwrite.
inline Bytes low3(Values v) {
    Bytes word;
    std::memcpy(&word, &v, 16);
    // GCC (from 12) and clang both take this constant shuffle and lower it alike.
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_shufflevector(word, word, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 3, 7, 11, 15);
    else
        return __builtin_shufflevector(word, word, 3, 2, 1, 7, 6, 5, 11, 10, 9, 15, 14, 13, 0, 4, 8, 12);
}

inline void put24(uint8_t* p, int32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
}

Samples load4(const float* p) {
    Samples x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

} // namespace

int32_t WAVWriter::sampleValue(float x) { return values24(Samples{x, 0, 0, 0})[0]; }

// The loops below get an AVX2 clone picked at load time on machines that have it (its byte
// shuffle is one instruction); the baseline build stays plain x86-64. Each converts and packs in
// one pass, so a block's samples are read once and its bytes written once, straight into the
// buffer write() takes: 16-byte stores twelve bytes apart, the last one reaching up to four bytes
// past the samples (the buffer has room).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define OXB_WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define OXB_WIDEST_VECTORS
#endif

OXB_WIDEST_VECTORS
void WAVWriter::packSamples(const float* from, size_t count, uint8_t* out) {
    size_t k = 0;
    for (; k + 4 <= count; k += 4, out += 12) {
        const Bytes packed = low3(values24(load4(from + k)));
        std::memcpy(out, &packed, 16);
    }
    for (; k < count; ++k, out += 3) put24(out, sampleValue(from[k]));
}

OXB_WIDEST_VECTORS
void WAVWriter::packPairs(const float* left, const float* right, size_t count, uint8_t* out) {
    size_t k = 0;
    for (; k + 4 <= count; k += 4, out += 24) {
        const Values l = values24(load4(left + k)), r = values24(load4(right + k));
        const Bytes first = low3(__builtin_shufflevector(l, r, 0, 4, 1, 5));
        const Bytes second = low3(__builtin_shufflevector(l, r, 2, 6, 3, 7));
        std::memcpy(out, &first, 16);
        std::memcpy(out + 12, &second, 16);
    }
    for (; k < count; ++k, out += 6) {
        put24(out, sampleValue(left[k]));
        put24(out + 3, sampleValue(right[k]));
    }
}

OXB_WIDEST_VECTORS
void WAVWriter::convert(const float* from, size_t count, int32_t* to, size_t step) {
    size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const Values v = values24(load4(from + k));
        for (size_t j = 0; j < 4; ++j) to[(k + j) * step] = v[j];
    }
    for (; k < count; ++k) to[k * step] = sampleValue(from[k]);
}

OXB_WIDEST_VECTORS
void WAVWriter::pack(const int32_t* values, size_t count, uint8_t* out) {
    for (size_t i = 0; i < count; i += 4, out += 12) {
        Values word;
        std::memcpy(&word, values + i, 16);
        const Bytes packed = low3(word);
        std::memcpy(out, &packed, 16);
    }
}

WAVWriter::WAVWriter(std::filesystem::path url, int sampleRate, int channels, int64_t timeReference,
                     std::optional<WAVTempo> tempo, const std::string& description,
                     std::chrono::system_clock::time_point date, bool exclusive)
    : url_(std::move(url)), sampleRate_(sampleRate), channels_(channels), tempo_(tempo) {
    // Refuse what the header cannot say rather than write wrong sizes.
    if (channels_ < 1 || channels_ > 21845)
        throw WAVError::unsupported(std::to_string(channels_) + " channels");
    if (sampleRate_ < 1 || int64_t(sampleRate_) * channels_ > 1431655765)
        throw WAVError::unsupported("sample rate " + std::to_string(sampleRate_));
    if (tempo_ && (tempo_->numerator < 0 || tempo_->numerator > 65535 || tempo_->denominator < 0 ||
                   tempo_->denominator > 65535))
        throw WAVError::unsupported("meter " + std::to_string(tempo_->numerator) + "/" +
                                    std::to_string(tempo_->denominator));

    headerSize_ = tempo_ ? headerSizeWithTempo : headerSizeWithoutTempo;
    dataSizeOffset_ = headerSize_ - 4;

    handle_ = ::open(url_.c_str(), O_WRONLY | O_CREAT | (exclusive ? O_EXCL : O_TRUNC) | O_CLOEXEC, 0644);
    if (handle_ < 0) throw WAVError::cannotCreate(url_);

    std::vector<uint8_t> header(size_t(headerSize_), 0);
    uint8_t* h = header.data();
    putText(h + 0, "RIFF");
    putText(h + 8, "WAVE");
    putText(h + 12, "bext");
    put32(h + 16, 602);
    putField(h + 20, 256, description);
    putField(h + 276, 32, "Oxbane Studio");

    // Local time, written digit by digit so no locale can change the form.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    putField(h + 340, 10, stamp);
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    putField(h + 350, 8, stamp);

    const uint64_t reference = uint64_t(std::max<int64_t>(timeReference, 0));
    put32(h + 358, uint32_t(reference));
    put32(h + 362, uint32_t(reference >> 32));
    put16(h + 366, 1);

    putText(h + 622, "fmt ");
    put32(h + 626, 16);
    put16(h + 630, 1);
    put16(h + 632, uint32_t(channels_));
    put32(h + 634, uint32_t(sampleRate_));
    put32(h + 638, uint32_t(sampleRate_) * uint32_t(channels_) * 3);
    put16(h + 642, uint32_t(channels_) * 3);
    put16(h + 644, 24);

    size_t p = 646;
    if (tempo_) {
        putText(h + 646, "acid");
        put32(h + 650, 24);
        put16(h + 658, 60);
        put16(h + 660, 0x8000);
        put16(h + 670, uint32_t(tempo_->denominator));
        put16(h + 672, uint32_t(tempo_->numerator));
        const float bpm = float(tempo_->bpm);
        uint32_t bits;
        std::memcpy(&bits, &bpm, 4);
        put32(h + 674, bits);
        p = 678;
    }
    putText(h + p, "data");

    try {
        writeAll(header.data(), header.size());
    } catch (...) {
        ::close(handle_);
        handle_ = -1;
        finished_ = true;
        throw;
    }
}

WAVWriter::~WAVWriter() {
    try {
        finish();
    } catch (...) {
        // Releasing a writer finishes it as well as it can; nobody is left to tell.
    }
    if (handle_ >= 0) ::close(handle_);
}

void WAVWriter::writeAll(const void* bytes, size_t count) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
        const ssize_t n = ::write(handle_, p, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw fileError(url_, "write");
        }
        p += n;
        count -= size_t(n);
        written_ += n;
    }
}

void WAVWriter::writeBehind(int64_t stretchBytes) {
    behind_.reset();
    // The header's page stays in the cache: finish rewrites its sizes.
    if (stretchBytes > 0 && !finished_)
        behind_ = std::make_unique<WriteBehind>(handle_, stretchBytes, int64_t(::sysconf(_SC_PAGESIZE)));
}

void WAVWriter::flushFolderEntry() const {
    // A file made in a folder is reached through the folder's entry, which a flush of the file
    // alone does not write.
    const std::filesystem::path folder = url_.has_parent_path() ? url_.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw fileError(folder, "open");
    if (::fsync(fd) != 0) {
        const std::system_error failed = fileError(folder, "flush");
        ::close(fd);
        throw failed;
    }
    ::close(fd);
}

void WAVWriter::writeAt(int64_t offset, uint32_t value) {
    if (::lseek(handle_, offset, SEEK_SET) < 0) throw fileError(url_, "seek");
    uint8_t bytes[4];
    put32(bytes, value);
    writeAll(bytes, 4);
}

void WAVWriter::append(std::span<const float> samples) {
    const size_t channels = size_t(channels_);
    appendFrames(int64_t(samples.size() / channels), [&](size_t first, size_t count, uint8_t* out) {
        packSamples(samples.data() + first * channels, count * channels, out);
    });
}

void WAVWriter::appendChannels(std::span<const float* const> channels, size_t frames) {
    if (channels.size() != size_t(channels_))
        throw WAVError::unsupported(std::to_string(channels.size()) + " channels for a " + std::to_string(channels_) +
                                    "-channel file");
    appendFrames(int64_t(frames), [&](size_t first, size_t count, uint8_t* out) {
        if (channels.size() == 1) return packSamples(channels[0] + first, count, out);
        if (channels.size() == 2) return packPairs(channels[0] + first, channels[1] + first, count, out);
        // More channels: each converted into its slots of the block in file order, then packed.
        const size_t values = count * channels.size();
        if (values_.size() < values + 3) values_.resize(values + 3);
        for (size_t c = 0; c < channels.size(); ++c) convert(channels[c] + first, count, values_.data() + c, channels.size());
        pack(values_.data(), values, out);
    });
}

template <class Pack>
void WAVWriter::appendFrames(int64_t frames, const Pack& packBlock) {
    if (finished_ || frames <= 0) return;
    const size_t channels = size_t(channels_);
    const uint64_t dataBytes = uint64_t(frames_ + frames) * uint64_t(channels) * 3;
    if (uint64_t(headerSize_) + dataBytes + (dataBytes & 1) > kMaxFileBytes)
        throw WAVError::unsupported("file would reach 4 GiB");

    // Converted and written a block at a time: a long take never needs a second copy of itself.
    constexpr size_t blockSamples = size_t(1) << 17;
    const size_t blockFrames = std::max<size_t>(1, blockSamples / channels);
    const size_t most = std::min(size_t(frames), blockFrames) * channels;
    if (scratch_.size() < most * 3 + 13) scratch_.resize(most * 3 + 13, 0);
    for (size_t first = 0; first < size_t(frames); first += blockFrames) {
        const size_t n = std::min(blockFrames, size_t(frames) - first);
        packBlock(first, n, scratch_.data());
        writeAll(scratch_.data(), n * channels * 3);
        if (behind_) behind_->wrote(written_);
    }
    frames_ += frames;
}

int64_t WAVWriter::finish() {
    if (finished_) return frames_;
    finished_ = true;
    // A write-back that failed is told once the file is complete: what reached it is kept.
    const int behindError = behind_ ? behind_->finish() : 0;
    behind_.reset();
    const uint64_t dataBytes = uint64_t(frames_) * uint64_t(channels_) * 3;
    const uint64_t pad = dataBytes & 1;
    if (pad) {
        const uint8_t zero = 0;
        writeAll(&zero, 1);
    }
    // The data size first: a writer killed between the two leaves a RIFF size of 0, which readers
    // take as the mark of an unfinished file, never a finished header with an empty data chunk.
    writeAt(dataSizeOffset_, uint32_t(dataBytes));
    writeAt(4, uint32_t(uint64_t(headerSize_) + dataBytes + pad - 8));
    if (tempo_) {
        double beats = std::round(tempo_->bpm * double(frames_) / double(sampleRate_) / 60.0);
        if (!(beats > 0)) beats = 0;
        if (beats > 4294967295.0) beats = 4294967295.0;
        writeAt(acidBeatsOffset, uint32_t(beats));
    }
    const int handle = handle_;
    handle_ = -1;
    if (flushes_ && ::fdatasync(handle) != 0) {
        const std::system_error failed = fileError(url_, "flush");
        ::close(handle);
        throw failed;
    }
    if (::close(handle) != 0) throw fileError(url_, "close");
    if (flushes_) flushFolderEntry();
    if (behindError != 0) {
        errno = behindError;
        throw fileError(url_, "write");
    }
    return frames_;
}

} // namespace RuruvavOzed
