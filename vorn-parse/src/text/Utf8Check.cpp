#include "vorn-parse/src/text/Utf8Check.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorn_parse::text {

namespace {

// Bytes a sequence led by `b` takes, 0 for a byte that cannot lead one.
std::size_t sequence_width(unsigned char b)
{
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

// The range the second byte of a sequence led by `lead` must fall in (excludes overlongs,
// surrogates and code points above U+10FFFF).
bool second_ok(unsigned char lead, unsigned char b)
{
    switch (lead) {
    case 0xE0: return b >= 0xA0 && b <= 0xBF;
    case 0xED: return b >= 0x80 && b <= 0x9F;
    case 0xF0: return b >= 0x90 && b <= 0xBF;
    case 0xF4: return b >= 0x80 && b <= 0x8F;
    default: return b >= 0x80 && b <= 0xBF;
    }
}

// How many leading bytes of `s` are ASCII, give or take: the count stops at the start of a
// block holding a byte above 0x7F, which the caller then walks byte by byte.
std::size_t ascii_prefix(const unsigned char* s, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const auto block16 = [s](std::size_t at) {
        return _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at)));
    };
    // One 16-byte test first, so that text dense with other bytes pays little here.
    if (n >= 16 && block16(0) != 0) return 0;
    // Then 64 bytes per step: one test of four 16-byte loads or'd together.
    for (; i + 64 <= n; i += 64) {
        const auto* p = reinterpret_cast<const __m128i*>(s + i);
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                                         _mm_or_si128(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
        if (_mm_movemask_epi8(any) != 0) break;
    }
    for (; i + 16 <= n; i += 16)
        if (block16(i) != 0) return i;
#endif
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s + i, 8);
        if ((word & 0x8080808080808080ull) != 0) break;
    }
    return i;
}

} // namespace

std::optional<Utf8Fault> check_utf8(std::string_view bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Runs of ASCII, most of any text, are passed a block at a time.
        i += ascii_prefix(s + i, n - i);
        if (i == n) break;
        const unsigned char lead = s[i];
        const std::size_t width = sequence_width(lead);
        if (width == 1) {
            ++i;
            continue;
        }
        if (width == 0) return Utf8Fault{i, 1};
        // Walk the continuation bytes; the fault's length is the valid prefix of the sequence.
        for (std::size_t k = 1; k < width; ++k) {
            if (i + k >= n) return Utf8Fault{i, 0};
            const unsigned char b = s[i + k];
            const bool ok = k == 1 ? second_ok(lead, b) : (b >= 0x80 && b <= 0xBF);
            if (!ok) return Utf8Fault{i, k};
        }
        i += width;
    }
    return std::nullopt;
}

std::string describe(const Utf8Fault& fault)
{
    if (fault.length == 0) return "incomplete utf-8 byte sequence from index " + std::to_string(fault.valid_up_to);
    return "invalid utf-8 sequence of " + std::to_string(fault.length) + " bytes from index " +
           std::to_string(fault.valid_up_to);
}

} // namespace vorn_parse::text
