#include "RuruvavOzed/Export/Gzip.h"

#include <zlib.h>

#include <array>
#include <limits>
#include <mutex>

namespace RuruvavOzed::Gzip {

namespace {

const std::array<std::uint32_t, 256>& crcTable() {
    static std::array<std::uint32_t, 256> table;
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    });
    return table;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

std::uint32_t get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

/// Raw DEFLATE of the whole input (windowBits −15: no zlib header or trailer).
std::vector<std::uint8_t> deflateRaw(std::span<const std::uint8_t> data) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())) + 16);
    z.next_in = const_cast<Bytef*>(data.data());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // Fed in slices so inputs past 4 GiB (avail_in is 32-bit) are compressed whole.
    std::size_t left = data.size();
    int status = Z_OK;
    do {
        const std::size_t slice = std::min<std::size_t>(left, std::numeric_limits<uInt>::max());
        z.avail_in = static_cast<uInt>(slice);
        left -= slice;
        status = deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
        if (z.avail_out == 0 && status != Z_STREAM_END) {
            const std::size_t used = out.size();
            out.resize(used * 2);
            z.next_out = out.data() + used;
            z.avail_out = static_cast<uInt>(out.size() - used);
        }
        left += z.avail_in;
    } while (status != Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

/// Inflates into at most `capacity` bytes; the result is what fitted, and `filled` tells whether
/// the buffer ran full (more may follow). An undecodable stream gives nothing.
std::vector<std::uint8_t> inflateRaw(std::span<const std::uint8_t> body, std::size_t capacity, bool& filled) {
    filled = false;
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        throw std::bad_alloc();
    std::vector<std::uint8_t> out(capacity);
    z.next_in = const_cast<Bytef*>(body.data());
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(body.size(), std::numeric_limits<uInt>::max()));
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(std::min<std::size_t>(capacity, std::numeric_limits<uInt>::max()));
    int status = inflate(&z, Z_FINISH);
    const std::size_t produced = z.total_out;
    inflateEnd(&z);
    if (status != Z_STREAM_END && status != Z_BUF_ERROR && status != Z_OK)
        return {};
    if (status != Z_STREAM_END && produced < capacity)
        return {};  // the stream stopped short of its end: truncated or damaged
    filled = produced == capacity && status != Z_STREAM_END;
    out.resize(produced);
    return out;
}

} // namespace

const char* Failure::what() const noexcept {
    return kind_ == Kind::notGzip ? "Not a gzip file." : "The gzip data is damaged.";
}

std::uint32_t crc32(std::span<const std::uint8_t> data) {
    const auto& table = crcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : data)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return ~c;
}

std::vector<std::uint8_t> compress(std::span<const std::uint8_t> data, std::chrono::system_clock::time_point modified) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(modified.time_since_epoch()).count();
    const std::uint32_t mtime =
        seconds > 0 && seconds <= static_cast<long long>(std::numeric_limits<std::uint32_t>::max())
            ? static_cast<std::uint32_t>(seconds)
            : 0;
    std::vector<std::uint8_t> out{0x1F, 0x8B, 0x08, 0x00};
    put32(out, mtime);
    out.push_back(0x00);  // XFL
    out.push_back(0x03);  // OS: Unix
    const std::vector<std::uint8_t> body = deflateRaw(data);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(data));
    put32(out, static_cast<std::uint32_t>(data.size()));
    return out;
}

std::vector<std::uint8_t> decompress(std::span<const std::uint8_t> bytes) {
    const std::size_t L = bytes.size();
    const std::uint8_t* d = bytes.data();
    if (L <= 17 || d[0] != 0x1F || d[1] != 0x8B || d[2] != 0x08)
        throw Failure(Failure::Kind::notGzip);
    const std::uint8_t flags = d[3];
    std::size_t p = 10;
    if (flags & 4)
        p = 12 + (std::size_t(d[10]) | (std::size_t(d[11]) << 8));
    auto skipZeroTerminated = [&] {
        while (p < L && d[p] != 0)
            ++p;
        p = p < L ? p + 1 : L + 1;
    };
    if (flags & 8)
        skipZeroTerminated();
    if (flags & 16)
        skipZeroTerminated();
    if (flags & 2)
        p += 2;
    if (p > L - 8)
        throw Failure(Failure::Kind::corrupt);

    const std::span<const std::uint8_t> body(d + p, L - 8 - p);
    const std::uint32_t storedCRC = get32(d + L - 8);
    const std::uint32_t storedSize = get32(d + L - 4);

    // The size field is only a hint (it is the length modulo 2^32, and may lie): start there and
    // double while the output fills the buffer, up to 2 GiB. DEFLATE never expands more than
    // 1032:1, so a size field beyond that is not trusted with an allocation.
    const std::size_t plausible = body.size() * 1032 + 1024;
    std::size_t capacity = storedSize <= 1024 ? 1024 : std::min<std::size_t>(storedSize, plausible);
    std::vector<std::uint8_t> result;
    for (;;) {
        bool filled = false;
        result = inflateRaw(body, capacity, filled);
        if (!filled || capacity > (std::size_t(1) << 30))
            break;
        capacity *= 2;
    }
    if (result.size() != storedSize || crc32(result) != storedCRC)
        throw Failure(Failure::Kind::corrupt);
    return result;
}

} // namespace RuruvavOzed::Gzip
