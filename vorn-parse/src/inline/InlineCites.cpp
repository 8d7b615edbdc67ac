/*
 * Scans for "[" and the nearest "]" after it, and hands the text between them to a bracket reader
 * that splits it at ";" and reads each piece as a key with an optional locator. One unreadable
 * piece rejects the whole bracket, and the scan then goes on from the next "[".
 */
#include "vorn-parse/src/inline/InlineCites.h"

#include "vorn-parse/src/text/Unicode.h"

#include <optional>

namespace vorn_parse::inline_text {
namespace {

bool is_cite_key_char(char32_t c)
{
    return c == '-' || c == '.' || c == ':' || c == '_' || text::is_alphabetic(c) || text::is_numeric(c);
}

// One ";"-separated piece of the bracket: "@key" with an optional ", locator".
std::optional<citation::CiteItem> read_item(std::string_view raw)
{
    const std::string_view piece = text::trim(raw);
    if (piece.size() < 2 || piece.front() != '@') return std::nullopt;
    std::size_t pos = 1;
    while (pos < piece.size()) {
        // Steps by whole decoded characters, so a key may hold non-ASCII letters and is never cut
        // inside one.
        const auto c = text::decode_at(piece, pos);
        if (!is_cite_key_char(c.code)) break;
        pos += c.length;
    }
    // No key character followed the "@", as in "@, p. 3".
    if (pos == 1) return std::nullopt;
    citation::CiteItem item{std::string(piece.substr(1, pos - 1)), std::nullopt};
    // Text after the key that does not begin with a comma is dropped: "@a p. 3" gives key "a" and
    // no locator.
    const std::string_view rest = text::trim_start(piece.substr(pos));
    if (!rest.empty() && rest.front() == ',') {
        const std::string_view locator = text::trim(rest.substr(1));
        if (!locator.empty()) item.locator = std::string(locator);
    }
    return item;
}

std::optional<citation::CiteRef> read_bracket(std::string_view inner)
{
    if (!text::trim_start(inner).starts_with('@')) return std::nullopt;
    citation::CiteRef cite;
    std::size_t start = 0;
    while (true) {
        const std::size_t semi = inner.find(';', start);
        auto item = read_item(inner.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
        // An empty piece fails too, so "[@a;]" is no cite.
        if (!item) return std::nullopt;
        cite.items.push_back(std::move(*item));
        if (semi == std::string_view::npos) break;
        start = semi + 1;
    }
    return cite;
}

} // namespace

std::vector<FoundCite> find_inline_cites(std::string_view text)
{
    std::vector<FoundCite> found;
    std::size_t pos = text.find('[');
    std::size_t close = 0; // the first "]" after pos, found again only when pos passes it
    while (pos != std::string_view::npos) {
        if (close <= pos) close = text.find(']', pos + 1);
        if (close == std::string_view::npos) break; // no later "[" can close either
        if (auto cite = read_bracket(text.substr(pos + 1, close - pos - 1))) {
            found.push_back({pos, close + 1, std::move(*cite)});
            pos = text.find('[', close + 1);
        } else {
            // Retries inside the failed bracket: in "[x [@a]]" the first try fails, and the second
            // finds the cite from 3 to 7, reusing the same close.
            pos = text.find('[', pos + 1);
        }
    }
    return found;
}

} // namespace vorn_parse::inline_text
