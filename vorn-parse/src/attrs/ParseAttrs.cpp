#include "vorn-parse/src/attrs/ParseAttrs.h"

#include "vorn-parse/src/text/Decimal.h"
#include "vorn-parse/src/text/Unicode.h"

#include <iterator>
#include <vector>

namespace vorn_parse {
namespace {

// Map nodes given back by `recycle_attrs`, filled again by the next maps read on this thread:
// a document's blocks each read a handful of attributes into a map that lives only while the
// block is resolved, so most maps are made of the nodes of the one before.
constexpr std::size_t kSpareNodes = 64;

std::vector<AttrMap::node_type>& spare_nodes()
{
    thread_local std::vector<AttrMap::node_type> spare;
    return spare;
}

// Sets `key` to `value`, replacing an earlier value of the key. Keys are mostly written in order:
// with the end as the hint, a key past the last one costs one comparison.
void put(AttrMap& map, std::vector<AttrMap::node_type>& spare, std::string_view key, AttrValue value)
{
    if (spare.empty()) {
        const std::size_t before = map.size();
        const auto at = map.try_emplace(map.end(), std::string(key), std::move(value));
        if (map.size() == before) at->second = std::move(value); // not moved from: the key was there
        return;
    }
    AttrMap::node_type node = std::move(spare.back());
    spare.pop_back();
    node.key().assign(key);
    node.mapped() = std::move(value);
    const auto at = map.insert(map.end(), std::move(node));
    if (node) { // the key was there: the node goes back
        at->second = std::move(node.mapped());
        spare.push_back(std::move(node));
    }
}

bool is_key_char(char32_t c)
{
    if (c < 0x80) return c == '_' || c == '-' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return text::is_alphabetic(c) || text::is_numeric(c);
}

bool is_white(char32_t c)
{
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return text::is_white_space(c);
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

namespace {

// One reader for both uses: with `kBuild` off it only finds the error, if any, and the map stays
// empty (the scanner checks a top-level opener's attributes long before its block is resolved).
template <bool kBuild>
AttrsResult read_attrs(std::string_view input)
{
    std::string_view s = text::trim(input);
    if (!s.empty() && s.front() == '[' && s.back() == ']') {
        s.remove_prefix(1);
        s.remove_suffix(s.empty() ? 0 : 1);
    }
    // One pass over the characters, decoded as they are met: `b` is the byte offset of the current
    // character, `p` its number (the positions the error texts count).
    std::size_t b = 0;
    std::size_t p = 0;
    text::DecodedChar c{};
    auto at_end = [&] { return b >= s.size(); };
    auto look = [&] {
        const auto byte = static_cast<unsigned char>(s[b]);
        return c = byte < 0x80 ? text::DecodedChar{byte, 1} : text::decode_at(s, b);
    };
    auto step = [&] {
        b += c.length;
        ++p;
    };

    AttrMap map;
    [[maybe_unused]] std::vector<AttrMap::node_type>& spare = spare_nodes();
    while (true) {
        while (!at_end() && is_white(look().code)) step();
        if (at_end()) return map;

        const std::size_t key_start = p;
        const std::size_t key_byte = b;
        while (!at_end()) {
            const auto byte = static_cast<unsigned char>(s[b]);
            if (byte < 0x80) { // most keys are ASCII: no decoding
                if (!is_key_char(byte)) break;
                ++b;
                ++p;
                continue;
            }
            if (!is_key_char(look().code)) break;
            step();
        }
        if (p == key_start) {
            look();
            std::string bad;
            text::append_utf8(bad, c.code);
            return error_at("unexpected character '" + bad + "' at position " + std::to_string(p), p, p + 1);
        }
        const std::string_view key = s.substr(key_byte, b - key_byte);

        if (at_end() || s[b] != '=') {
            if constexpr (kBuild) put(map, spare, key, AttrValue{true});
            continue;
        }
        ++b; // past '='
        ++p;
        if (at_end()) return error_at("missing value after '=' for key '" + std::string(key) + "'", p, p);

        if (s[b] == '"') {
            ++b;
            ++p;
            std::string value;
            bool closed = false;
            std::size_t run = b; // the bytes from here to `b` are the value's, not yet appended
            while (!at_end()) {
                const char ch = s[b];
                if (ch == '"') {
                    if constexpr (kBuild) value.append(s.substr(run, b - run));
                    closed = true;
                    ++b;
                    ++p;
                    break;
                }
                if (ch == '\\' && b + 1 < s.size() && (s[b + 1] == '"' || s[b + 1] == '\\')) {
                    if constexpr (kBuild) {
                        value.append(s.substr(run, b - run));
                        value.push_back(s[b + 1]);
                    }
                    b += 2;
                    p += 2;
                    run = b;
                    continue;
                }
                look();
                step();
            }
            if (!closed) return error_at("unterminated quoted value for key '" + std::string(key) + "'", key_start, p);
            if constexpr (kBuild) put(map, spare, key, AttrValue{std::move(value)});
            continue;
        }

        const std::size_t value_byte = b;
        while (!at_end()) {
            const auto byte = static_cast<unsigned char>(s[b]);
            if (byte < 0x80) {
                if (is_white(byte) || byte == ']') break;
                ++b;
                ++p;
                continue;
            }
            if (is_white(look().code)) break;
            step();
        }
        if constexpr (kBuild) put(map, spare, key, bare_attr_value(s.substr(value_byte, b - value_byte)));
    }
}

} // namespace

AttrsResult parse_attrs(std::string_view input) { return read_attrs<true>(input); }

std::optional<ParseError> attrs_error(std::string_view input)
{
    auto checked = read_attrs<false>(input);
    if (auto* error = std::get_if<ParseError>(&checked)) return std::move(*error);
    return std::nullopt;
}

void recycle_attrs(AttrMap& attrs)
{
    std::vector<AttrMap::node_type>& spare = spare_nodes();
    while (!attrs.empty() && spare.size() < kSpareNodes) spare.push_back(attrs.extract(attrs.begin()));
    attrs.clear();
}

} // namespace vorn_parse
