#include "vorn-parse/src/attrs/ParseAttrs.h"

#include "vorn-parse/src/text/Decimal.h"
#include "vorn-parse/src/text/Unicode.h"

#include <vector>

namespace vorn_parse {
namespace {

struct Char {
    char32_t code;
    std::size_t byte; // offset of its first byte in the attribute text
};

bool is_key_char(char32_t c)
{
    return c == '_' || c == '-' || text::is_alphabetic(c) || text::is_numeric(c);
}

ParseError error_at(std::string message, std::size_t from, std::size_t to)
{
    Span span;
    span.start_offset = from;
    span.end_offset = to;
    return ParseError{InvalidAttributes{span, std::move(message)}};
}

} // namespace

AttrValue bare_attr_value(std::string_view bare)
{
    if (bare == "true") return true;
    if (bare == "false") return false;
    if (bare == "null") return AttrNull{};
    if (auto number = text::read_decimal(bare)) return *number;
    return std::string(bare);
}

AttrsResult parse_attrs(std::string_view input)
{
    std::string_view s = text::trim(input);
    if (!s.empty() && s.front() == '[' && s.back() == ']') {
        s.remove_prefix(1);
        s.remove_suffix(s.empty() ? 0 : 1);
    }
    std::vector<Char> chars;
    chars.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const auto c = text::decode_at(s, pos);
        chars.push_back({c.code, pos});
        pos += c.length;
    }
    const std::size_t n = chars.size();
    auto byte_of = [&](std::size_t i) { return i < n ? chars[i].byte : s.size(); };
    auto slice = [&](std::size_t from, std::size_t to) { return s.substr(byte_of(from), byte_of(to) - byte_of(from)); };

    AttrMap map;
    std::size_t p = 0;
    while (true) {
        while (p < n && text::is_white_space(chars[p].code)) ++p;
        if (p >= n) return map;

        const std::size_t key_start = p;
        while (p < n && is_key_char(chars[p].code)) ++p;
        if (p == key_start) {
            std::string c;
            text::append_utf8(c, chars[p].code);
            return error_at("unexpected character '" + c + "' at position " + std::to_string(p), p, p + 1);
        }
        std::string key(slice(key_start, p));

        if (p >= n || chars[p].code != '=') {
            map.insert_or_assign(std::move(key), AttrValue{true});
            continue;
        }
        ++p; // past '='
        if (p >= n) return error_at("missing value after '=' for key '" + key + "'", p, p);

        if (chars[p].code == '"') {
            ++p;
            std::string value;
            bool closed = false;
            while (p < n) {
                const char32_t c = chars[p].code;
                if (c == '"') {
                    closed = true;
                    ++p;
                    break;
                }
                if (c == '\\' && p + 1 < n && (chars[p + 1].code == '"' || chars[p + 1].code == '\\')) {
                    text::append_utf8(value, chars[p + 1].code);
                    p += 2;
                    continue;
                }
                value.append(slice(p, p + 1));
                ++p;
            }
            if (!closed) return error_at("unterminated quoted value for key '" + key + "'", key_start, n);
            map.insert_or_assign(std::move(key), AttrValue{std::move(value)});
            continue;
        }

        const std::size_t value_start = p;
        while (p < n && !text::is_white_space(chars[p].code) && chars[p].code != ']') ++p;
        map.insert_or_assign(std::move(key), bare_attr_value(slice(value_start, p)));
    }
}

} // namespace vorn_parse
