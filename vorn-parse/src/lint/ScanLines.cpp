/*
 * Splits the source into lines and marks as literal those whose text must not be read as
 * directives: closed front matter, fenced code and the bodies of `code` and `output` blocks.
 * matching_closer_idx skips marked lines, so colons in sample text neither open nor close a block.
 */
#include "vorn-parse/src/lint/ScanLines.h"

#include "vorn-parse/src/parse/OpeningDirective.h"
#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::lint {

std::vector<ScanLine> scan_lines(std::string_view source)
{
    std::vector<ScanLine> lines;
    for (const text::Line& line : text::split_lines(source)) {
        const std::string_view raw = source.substr(line.start, line.length);
        lines.push_back(ScanLine{raw, text::trim(raw), lines.size(), line.start, false});
    }

    // Front matter counts only when its second `---` exists; otherwise scanning starts at the
    // first line and treats everything as body.
    std::size_t body_from = 0;
    if (lines[0].trimmed == "---")
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (lines[i].trimmed == "---") {
                for (std::size_t j = 0; j <= i; ++j) lines[j].literal = true;
                body_from = i + 1;
                break;
            }

    enum class State { normal, fence, raw_body } state = State::normal;
    std::size_t raw_colons = 0;
    for (std::size_t i = body_from; i < lines.size(); ++i) {
        ScanLine& line = lines[i];
        switch (state) {
        case State::normal:
            if (is_fence(line.trimmed)) {
                line.literal = true;
                state = State::fence;
            } else if (const auto opener = opening_directive(line.trimmed);
                       opener && (opener->name == "code" || opener->name == "output")) {
                // The opener itself stays non-literal, so it can still be read as a directive.
                state = State::raw_body;
                raw_colons = opener->colons;
            }
            break;
        case State::fence:
            line.literal = true;
            if (is_fence(line.trimmed)) state = State::normal;
            break;
        case State::raw_body:
            // Only a closer with the opener's exact colon count ends the body, and that line stays
            // non-literal too. In a body opened with 4 colons, `:::` is plain text.
            if (closer_length(line.trimmed) == raw_colons) state = State::normal;
            else line.literal = true;
            break;
        }
    }
    return lines;
}

std::optional<std::size_t> matching_closer_idx(const std::vector<ScanLine>& lines, std::size_t opener,
                                               std::size_t colons)
{
    // The opener sits at the bottom, so the search ends when the stack empties. A closer of 4 for
    // a 4-colon opener does that even if an inner 3 is still open.
    std::vector<std::size_t> stack{colons};
    for (std::size_t i = opener + 1; i < lines.size(); ++i) {
        if (lines[i].literal) continue;
        if (const std::size_t closer = closer_length(lines[i].trimmed)) {
            for (std::size_t k = stack.size(); k-- > 0;)
                if (stack[k] == closer) {
                    stack.resize(k);
                    if (stack.empty()) return i;
                    break;
                }
        } else if (const std::size_t c = opener_colon_count(lines[i].trimmed)) {
            stack.push_back(c);
        }
    }
    return std::nullopt;
}

} // namespace vorn_parse::lint
