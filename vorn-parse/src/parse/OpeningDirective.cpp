/*
 * Recognizes directive and fence lines. An opener is two or more colons, optional blanks and a
 * name, perhaps with bracketed attributes right after it; a closer is nothing but colons. The
 * tests look at index 0, so a line with leading whitespace matches none of them until it is
 * trimmed. opener_view does the parsing and returns views into the caller's text, while
 * opening_directive copies them into strings that can outlive it.
 */
#include "vorn-parse/src/parse/OpeningDirective.h"

#include "vorn-parse/src/text/Unicode.h"

#include <array>

namespace vorn_parse {
namespace {

// End of the bracketed attribute text that starts at `open` (a "["), or npos when unbalanced.
// Most bytes are none of the four that matter: a table look-up passes over each of those.
std::size_t matching_bracket(std::string_view t, std::size_t open)
{
    static constexpr auto kPlain = [] {
        std::array<bool, 256> plain{};
        plain.fill(true);
        for (const unsigned char c : {'"', '\\', '[', ']'}) plain[c] = false;
        return plain;
    }();
    // Brackets inside quotes do not count: in `[a="]"]` the match is index 6, not 4. A backslash
    // escapes only within quotes.
    int depth = 0;
    bool quoted = false;
    const std::size_t n = t.size();
    for (std::size_t i = open; i < n; ++i) {
        while (i < n && kPlain[static_cast<unsigned char>(t[i])]) ++i;
        if (i == n) break;
        const char c = t[i];
        if (quoted) {
            if (c == '\\') ++i; // the next character is literal (any UTF-8 tail byte is no quote)
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '[') ++depth;
        else if (c == ']' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

} // namespace

bool is_name_start(char32_t c) { return c == kReplacementChar || text::is_alphabetic(c); }

bool is_name_char(char32_t c)
{
    return c == '_' || c == '-' || c == kReplacementChar || text::is_alphabetic(c) || text::is_numeric(c);
}

std::size_t directive_name_start(std::string_view line, std::size_t pos)
{
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    return pos;
}

namespace {

// Stands in for is_name_char on bytes below 0x80 in opener_view, so the two must accept the same
// ASCII characters.
bool is_ascii_name_char(unsigned char b)
{
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b == '-';
}

} // namespace

std::string_view opener_attrs_text(std::string_view t, const OpenerView& view)
{
    // The name must be a view into this same `t`, because its offset comes from pointer
    // subtraction. For `::note[a]` the end is 6 and the result is "[a]"; an unbalanced bracket
    // yields the rest of the line.
    const auto end = static_cast<std::size_t>(view.name.data() - t.data()) + view.name.size();
    if (end >= t.size() || t[end] != '[') return {};
    const std::size_t close = matching_bracket(t, end);
    return close == std::string_view::npos ? t.substr(end) : t.substr(end, close - end + 1);
}

std::optional<OpenerView> opener_view(std::string_view t, bool read_attrs)
{
    if (t.size() < 2 || t[0] != ':' || t[1] != ':') return std::nullopt;
    std::size_t colons = 0;
    while (colons < t.size() && t[colons] == ':') ++colons;
    const std::size_t name_start = directive_name_start(t, colons);
    // A line of colons only stops here, which keeps closers from being read as openers.
    if (name_start >= t.size()) return std::nullopt;
    if (!is_name_start(text::decode_at(t, name_start).code)) return std::nullopt;
    std::size_t end = name_start;
    while (end < t.size()) {
        const auto b = static_cast<unsigned char>(t[end]);
        if (b < 0x80) { // most names are ASCII: no decoding, no table look-up
            if (!is_ascii_name_char(b)) break;
            ++end;
            continue;
        }
        const auto c = text::decode_at(t, end);
        if (!is_name_char(c.code)) break;
        end += c.length;
    }
    OpenerView d;
    d.name = t.substr(name_start, end - name_start);
    d.colons = colons;
    if (read_attrs) d.attrs_text = opener_attrs_text(t, d);
    return d;
}

std::optional<OpeningDirective> opening_directive(std::string_view t)
{
    const auto view = opener_view(t);
    if (!view) return std::nullopt;
    return OpeningDirective{std::string(view->name), view->colons, std::string(view->attrs_text)};
}

// Repeats the tests of opener_view up to the first name character, without reading the rest; the
// two must change together. 0 means no opener, as a real count is at least 2.
std::size_t opener_colon_count(std::string_view t)
{
    if (t.size() < 2 || t[0] != ':' || t[1] != ':') return 0;
    std::size_t colons = 0;
    while (colons < t.size() && t[colons] == ':') ++colons;
    const std::size_t name_start = directive_name_start(t, colons);
    if (name_start >= t.size() || !is_name_start(text::decode_at(t, name_start).code)) return 0;
    return colons;
}

std::size_t closer_length(std::string_view t)
{
    if (t.size() < 2) return 0;
    for (char c : t)
        if (c != ':') return 0;
    return t.size();
}

// Trims fully only when the first character could start a directive or fence, or is not ASCII and
// needs text::trim to judge it. Any other line comes back as its first character, "h" for "
// hello", which is enough for the opener, closer and fence tests to reject it. The result is
// therefore not the line's text.
std::string_view directive_trim(std::string_view line)
{
    std::size_t lead = 0;
    while (lead < line.size() && (line[lead] == ' ' || (line[lead] >= '\t' && line[lead] <= '\r'))) ++lead;
    if (lead == line.size()) return {};
    const char c = line[lead];
    if (c == ':' || c == '`' || c == '~' || static_cast<unsigned char>(c) >= 0x80) return text::trim(line);
    return line.substr(lead, 1);
}

bool is_fence(std::string_view t)
{
    return t.size() >= 3 && (t[0] == '`' || t[0] == '~') && t[1] == t[0] && t[2] == t[0];
}

} // namespace vorn_parse
