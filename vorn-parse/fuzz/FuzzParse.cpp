// Any bytes must parse without a crash, and every span must lie in the normalised source, in order
// and on character boundaries; Markdown blocks must be exactly the text they cover.
#include "vorn-parse/fuzz/FuzzRequire.h"
#include "vorn-parse/src/parse/LookAhead.h"
#include "vorn-parse/src/parse/OpeningDirective.h"
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>

using namespace vorn_parse;

namespace {

using vorn_fuzz::require;

// Order matters here, as require aborts at the first failure: once start <= end and end <= size
// hold, both offsets are in range for the boundary test, and the caller can subtract them without
// wrapping.
void check_span(const Span& s, const std::string& source)
{
    require(s.start_offset <= s.end_offset, "span offsets ordered");
    require(s.end_offset <= source.size(), "span inside the source");
    require(s.start_line <= s.end_line, "span lines ordered");
    require(text::is_char_boundary(source, s.start_offset) && text::is_char_boundary(source, s.end_offset),
            "span on character boundaries");
}

// The look-ahead must agree with walking the later lines one by one.
void check_look_ahead(const std::string& source)
{
    const auto lines = text::split_lines(source);
    if (lines.size() > 400) return; // the plain rule is quadratic
    std::vector<DirectiveLine> directives;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A line that counts as a closer is never tried as an opener, so each entry is one or the
        // other, and entries stay in ascending line order.
        const auto t = text::trim(std::string_view(source).substr(lines[i].start, lines[i].length));
        if (const auto c = closer_length(t)) directives.push_back(DirectiveLine::closer_line(i, c));
        else if (const auto o = opener_colon_count(t)) directives.push_back(DirectiveLine::opener_line(i, o));
    }
    LookAhead look(directives);
    for (std::size_t k = 0; k < directives.size(); ++k) {
        const std::size_t c = directives[k].opener();
        if (!c) continue;
        bool found = false, same = false;
        std::size_t depth = 0;
        for (std::size_t j = k + 1; j < directives.size() && !found; ++j) {
            if (directives[j].closer()) {
                // Only a closer of exactly c colons at depth 0 matches; one of another length
                // there is skipped. Deeper down, a closer of whatever length ends one level.
                if (depth == 0 && directives[j].closer() == c) found = true;
                else if (depth > 0) --depth;
            } else {
                if (directives[j].opener() == c) same = true;
                // Shorter openers add no depth. With c = 3, the lines opener 4, closer 4, closer 3
                // take depth to 1, back to 0, then match.
                if (directives[j].opener() >= c) ++depth;
            }
        }
        const auto got = look.query(directives[k].line(), c);
        require(got.closer_found == found, "look-ahead finds the same closer");
        // The walk stops at the matching closer, so the flag for equal openers is compared only
        // when no closer was found.
        require(found || got.same_count_seen == same, "look-ahead sees the same openers");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const ParseResult r = parse(input);
    // Offsets count bytes of the normalised source, which can differ from the input, so every
    // check below uses this string.
    const std::string& source = r.doc.source;
    std::size_t previous_end = 0;
    for (const Block& block : r.doc.blocks) {
        const Span s = block.span();
        check_span(s, source);
        // Blocks may touch or leave gaps, but not overlap.
        require(s.start_offset >= previous_end, "blocks in document order without overlap");
        previous_end = s.end_offset;
        if (const auto* md = block.get_if<Markdown>())
            require(md->content == source.substr(s.start_offset, s.end_offset - s.start_offset), "Markdown is its text");
    }
    for (const Diagnostic& d : r.diagnostics) {
        require(d.span.has_value(), "every parser diagnostic has a span");
        // Diagnostics may come in whatever order and overlap; each span is checked alone.
        check_span(*d.span, source);
    }
    check_look_ahead(source);
    return 0;
}
