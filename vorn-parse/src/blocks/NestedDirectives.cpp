/*
 * Reads directives that stand inside a block body and collects the plain text between them.
 * nested_directive splits an opening line, and scan_container_close then finds where that block
 * ends among the body's lines. Lines that belong to no directive can wait in PendingLines until
 * flush_md_lines turns them into one Markdown block. PendingLines holds views, so the body must
 * outlive it.
 */
#include "vorn-parse/src/blocks/NestedDirectives.h"

#include "vorn-parse/src/parse/OpeningDirective.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::blocks {
namespace {

bool is_ascii_name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

} // namespace

std::optional<std::pair<std::string, std::string>> nested_directive(std::string_view line)
{
    // Colons are counted from the very first character, so an indented line gives nothing. "::::
    // card[a=b]" gives "card" and "[a=b]"; a bare ":::" has no name and gives nothing.
    std::size_t colons = 0;
    while (colons < line.size() && line[colons] == ':') ++colons;
    if (colons < 3) return std::nullopt;
    const std::string_view after = text::trim_start(line.substr(colons));
    std::size_t end = 0;
    while (end < after.size() && is_ascii_name_char(after[end])) ++end;
    if (end == 0) return std::nullopt;
    return std::make_pair(std::string(after.substr(0, end)), std::string(after.substr(end)));
}

// With `colons` 3, the lines ":::card", "x", ":::", ":::" raise the depth to 1 at the first, drop
// it to 0 at the third and end at the fourth. The body is then the first three lines and the index
// is that of the fourth.
std::optional<std::pair<std::string, std::size_t>> scan_container_close(
    const std::vector<std::string_view>& lines, std::size_t start, std::size_t colons)
{
    bool fenced = false;
    std::size_t depth = 0;
    for (std::size_t i = start; i < lines.size(); ++i) {
        const std::string_view t = text::trim(lines[i]);
        if (is_fence(t)) fenced = !fenced;
        if (const std::size_t len = closer_length(t)) {
            if (len == colons && depth == 0) {
                std::string body;
                for (std::size_t k = start; k < i; ++k) {
                    if (k > start) body.push_back('\n');
                    body.append(lines[k]);
                }
                return std::make_pair(std::move(body), i);
            }
            // A closer of any length ends the innermost counted block; at depth 0 one of another
            // length is passed over as body text.
            if (depth > 0) --depth;
            continue;
        }
        // Openers with fewer colons than the enclosing block are not counted. Inside a fence, one
        // with a blank after its colons is not counted either.
        if (const auto opener = opener_view(t); opener && opener->colons >= colons) {
            const bool blank_after_colons = t[opener->colons] == ' ' || t[opener->colons] == '\t';
            if (!fenced || !blank_after_colons) ++depth;
        }
    }
    return std::nullopt;
}

void PendingLines::add(std::string_view line)
{
    if (!started_) {
        started_ = true;
        run_ = line;
        return;
    }
    const char* end = run_.data() + run_.size();
    // The pointer test comes first: only when the new line starts one character past the stretch
    // is `*end` known to lie inside the body and fit to be read.
    if (line.data() == end + 1 && *end == '\n') {
        run_ = std::string_view(run_.data(), run_.size() + 1 + line.size());
        return;
    }
    before_.push_back(run_);
    run_ = line;
}

// Appends to `storage`, so pass an empty string, and keep it alive as long as the returned view.
std::string_view PendingLines::joined(std::string& storage) const
{
    if (before_.empty()) return run_;
    for (const std::string_view stretch : before_) {
        storage += stretch;
        storage.push_back('\n');
    }
    storage += run_;
    return storage;
}

void PendingLines::clear()
{
    started_ = false;
    run_ = {};
    before_.clear();
}

void flush_md_lines(PendingLines& pending, std::vector<Block>& out)
{
    if (pending.empty()) return;
    std::string joined;
    const std::string_view trimmed = text::trim(pending.joined(joined));
    // Clearing here is fine because `trimmed` points into the body or into `joined`, not into the
    // pending list. It also empties the list when the text turns out blank.
    pending.clear();
    if (trimmed.empty()) return;
    out.emplace_back(Markdown{std::string(trimmed), Span{}});
}

} // namespace vorn_parse::blocks
