/*
 * Decodes, repairs, classifies, trims and case-maps UTF-8 text. valid_sequence_length is the one
 * judge of well-formedness: decoding and both repair functions rest on it, and the trimming and
 * counting loops reach it through decode_at. An ill-formed byte counts as one U+FFFD of length 1,
 * so those loops advance on any input. ASCII bytes are handled directly where possible, and ICU
 * answers for the rest.
 */
#include "vorn-parse/src/text/Unicode.h"

#include <unicode/uchar.h>
#include <unicode/ucasemap.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace vorn_parse::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed sequence at pos, or 0 when the bytes there are ill-formed.
std::size_t valid_sequence_length(std::string_view t, std::size_t pos, char32_t& code)
{
    // pos must lie inside the text. code is written only on success, so callers cannot rely on it
    // after a 0.
    const auto b0 = static_cast<unsigned char>(t[pos]);
    if (b0 < 0x80) {
        code = b0;
        return 1;
    }
    std::size_t need;
    char32_t c;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) { need = 1; c = b0 & 0x1F; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2; c = b0 & 0x0F;
        // The narrowed second byte rules out overlong forms after 0xE0 and 0xF0, surrogates after
        // 0xED, and values above U+10FFFF after 0xF4.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3; c = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (pos + need >= t.size()) return 0; // truncated sequence
    for (std::size_t k = 1; k <= need; ++k) {
        const auto b = static_cast<unsigned char>(t[pos + k]);
        if (k == 1 ? (b < lo || b > hi) : !is_continuation(b)) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    code = c;
    return need + 1;
}

} // namespace

DecodedChar decode_at(std::string_view text, std::size_t pos)
{
    char32_t code = 0;
    const std::size_t n = valid_sequence_length(text, pos, code);
    if (n == 0) return {kReplacement, 1};
    return {code, n};
}

// Needs end greater than 0. For "é", bytes C3 A9, it steps back once and finds a sequence of
// length 2 that ends exactly at end.
DecodedChar decode_before(std::string_view text, std::size_t end)
{
    std::size_t start = end - 1;
    // Step back over at most three continuation bytes to the lead byte.
    for (int k = 0; k < 3 && start > 0 && is_continuation(static_cast<unsigned char>(text[start])); ++k)
        --start;
    const DecodedChar c = decode_at(text, start);
    // If the sequence found does not reach end, the last byte is a stray, and it alone is reported
    // as the replacement character.
    if (start + c.length == end) return c;
    return {kReplacement, 1};
}

// Does not check its input, so c must be a valid code point. U+FFFD takes the three-byte branch
// and becomes EF BF BD.
void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Well-formed stretches are not copied one by one: copied marks where the pending stretch begins,
// and it is flushed only when a bad byte is met. Each bad byte gets its own replacement character.
std::string make_valid_utf8(std::string_view bytes)
{
    std::string out;
    std::size_t pos = 0;
    std::size_t copied = 0; // bytes before this are already in out
    while (pos < bytes.size()) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        char32_t code;
        const std::size_t n = valid_sequence_length(bytes, pos, code);
        if (n > 0) {
            pos += n;
            continue;
        }
        if (out.empty()) out.reserve(bytes.size() + 8);
        out.append(bytes.substr(copied, pos - copied));
        append_utf8(out, kReplacement);
        ++pos;
        copied = pos;
    }
    // Any replacement sets copied to at least 1, so 0 means the input was well-formed and can be
    // returned as it is.
    if (copied == 0) return std::string(bytes);
    out.append(bytes.substr(copied));
    return out;
}

namespace {

// Whether any of the 8 bytes is CR or has its high bit set.
inline bool word_needs_care(std::uint64_t w)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    // Turns each CR byte into zero. Subtracting one from every byte and masking with the
    // complement then leaves a high bit set if some byte was zero. A borrow can mark a neighbour
    // too, but only when a real zero exists, so the yes-or-no answer is exact.
    const std::uint64_t cr = w ^ (ones * '\r');
    return ((w | ((cr - ones) & ~cr)) & highs) != 0;
}

} // namespace

// Drops the CR of each CR LF pair and replaces ill-formed bytes in a single pass. A CR without a
// following LF is kept.
std::string normalise_source(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    const char* data = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t pos = 0;
    std::size_t copied = 0; // bytes before this are in out
    while (pos < n) {
        // Skips plain ASCII eight bytes at a time. A word that needs care, or a tail shorter than
        // eight bytes, is handled below one character at a time, after which this loop is tried
        // again.
        while (pos + 8 <= n) {
            std::uint64_t w;
            // memcpy avoids an unaligned read through a cast pointer.
            std::memcpy(&w, data + pos, 8);
            if (word_needs_care(w)) break;
            pos += 8;
        }
        if (pos >= n) break;
        const auto b = static_cast<unsigned char>(data[pos]);
        if (b < 0x80) {
            if (b == '\r' && pos + 1 < n && data[pos + 1] == '\n') {
                out.append(data + copied, pos - copied);
                // The next stretch starts at the LF, so only the CR is left out: "a\r\nb" is
                // joined from "a" and "\nb".
                copied = pos + 1;
            }
            ++pos;
            continue;
        }
        char32_t code;
        const std::size_t length = valid_sequence_length(bytes, pos, code);
        if (length > 0) {
            pos += length;
            continue;
        }
        out.append(data + copied, pos - copied);
        append_utf8(out, kReplacement);
        ++pos;
        copied = pos;
    }
    out.append(data + copied, n - copied);
    return out;
}

bool is_char_boundary(std::string_view text, std::size_t pos)
{
    if (pos == 0 || pos == text.size()) return true;
    // Must come before the index below, which would otherwise read past the end.
    if (pos > text.size()) return false;
    return !is_continuation(static_cast<unsigned char>(text[pos]));
}

bool is_white_space(char32_t c)
{
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool is_alphabetic(char32_t c)
{
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

// Wider than decimal digits: letter numbers and other numbers such as "½" count as well.
bool is_numeric(char32_t c)
{
    if (c < 0x80) return c >= '0' && c <= '9';
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_control(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

namespace {

bool is_ascii_white(unsigned char b) { return b == ' ' || (b >= 0x09 && b <= 0x0D); }

} // namespace

// Stops at an ill-formed byte, since U+FFFD is not white space; such bytes are never trimmed away.
std::string_view trim_start(std::string_view s)
{
    std::size_t pos = 0;
    while (pos < s.size()) {
        const auto b = static_cast<unsigned char>(s[pos]);
        if (b < 0x80) { // an ASCII byte is a whole character: no decoding
            if (!is_ascii_white(b)) break;
            ++pos;
            continue;
        }
        const auto c = decode_at(s, pos);
        if (!is_white_space(c.code)) break;
        pos += c.length;
    }
    return s.substr(pos);
}

std::string_view trim_end(std::string_view s)
{
    std::size_t end = s.size();
    while (end > 0) {
        const auto b = static_cast<unsigned char>(s[end - 1]);
        if (b < 0x80) { // never a continuation byte: the last character is this byte alone
            if (!is_ascii_white(b)) break;
            --end;
            continue;
        }
        // Decoding backwards lets a multi-byte space, such as U+3000, be removed whole, so the cut
        // does not fall inside a character.
        const auto c = decode_before(s, end);
        if (!is_white_space(c.code)) break;
        end -= c.length;
    }
    return s.substr(0, end);
}

std::string_view trim(std::string_view s) { return trim_end(trim_start(s)); }

bool is_blank(std::string_view s) { return trim_start(s).empty(); }

// Bytes outside A to Z, including those of multi-byte characters, pass through unchanged, so the
// length stays the same.
std::string ascii_lower(std::string_view s)
{
    std::string out(s);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

namespace {

using CaseMapper = int32_t (*)(const UCaseMap*, char*, int32_t, const char*, int32_t, UErrorCode*);

// If ICU fails, the input comes back with its case unchanged, so callers get no sign of the
// failure.
std::string map_case(std::string_view s, CaseMapper mapper)
{
    if (s.empty()) return {};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> map(ucasemap_open("", 0, &status), &ucasemap_close);
    if (U_FAILURE(status)) return std::string(s);
    // Case mapping can lengthen a text, so there is room for half as much again plus 8 bytes. When
    // that is too little, ICU reports the length it needs and the second call uses exactly that.
    std::string out(s.size() + s.size() / 2 + 8, '\0');
    const auto length = static_cast<int32_t>(s.size());
    int32_t needed = mapper(map.get(), out.data(), static_cast<int32_t>(out.size()), s.data(), length, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // ICU functions return at once when handed a failed status, so it must be reset before the
        // second call.
        status = U_ZERO_ERROR;
        out.assign(static_cast<std::size_t>(needed), '\0');
        needed = mapper(map.get(), out.data(), static_cast<int32_t>(out.size()), s.data(), length, &status);
    }
    if (U_FAILURE(status)) return std::string(s);
    out.resize(static_cast<std::size_t>(needed));
    return out;
}

} // namespace

std::string to_lower(std::string_view s) { return map_case(s, &ucasemap_utf8ToLower); }
std::string to_upper(std::string_view s) { return map_case(s, &ucasemap_utf8ToUpper); }

// Counts code points, not bytes or visible characters, and each ill-formed byte counts as one.
std::size_t char_count(std::string_view s)
{
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < s.size(); pos += decode_at(s, pos).length) ++n;
    return n;
}

} // namespace vorn_parse::text
