/*
 * Collects the text, anchor and level of the headings in a block tree and holds them in a
 * thread-local slot while a document is converted. document_headings first looks for a Toc block
 * at any depth, then walks the tree in order, and fills in missing ids only once the whole list is
 * known. A TocScope takes such a list over, and active_headings exposes it on that thread until
 * the scope ends.
 */
#include "vorn-parse/src/render_native/TocHeadings.h"

#include "vorn-parse/src/blocks/containers/ContainerBlocks.h"
#include "vorn-parse/src/citation/BuildContext.h"
#include "vorn-parse/src/render_html/SiteText.h"
#include "vorn-parse/src/render_native/Flatten.h"
#include "vorn-parse/src/text/Unicode.h"
#include "vorn-parse/src/types/Block.h"

#include <set>

namespace vorn_parse::render_native {

namespace {

// One slot per thread, so conversions running on different threads do not see each other's
// headings.
thread_local std::vector<NativeTocEntry> ACTIVE_HEADINGS;

bool has_toc(const std::vector<Block>& blocks)
{
    for (const Block& b : blocks) {
        if (b.is<Toc>()) return true;
        if (const auto* children = citation::children_of(b); children && has_toc(*children)) return true;
    }
    return false;
}

// "## Install it ##" → level 2, "Install it": the marks, the space after them and a closing run
// of "#" that stands after a space go.
NativeTocEntry heading_entry(std::string_view line)
{
    std::string_view s = text::trim_start(line);
    std::uint32_t level = 0;
    while (level < s.size() && s[level] == '#') ++level;
    s = text::trim(s.substr(level));
    // A heading with an explicit anchor returns here, so the closing-run handling below applies
    // only to headings without one.
    if (auto split = render_html::split_explicit_anchor(s)) return {std::string(text::trim(split->first)), split->second, level};
    std::size_t end = s.size();
    while (end > 0 && s[end - 1] == '#') --end;
    // "C#" keeps its mark because no space stands before it. For "Notes ##", end stops at 6, just
    // after the space, and the text becomes "Notes". A line of marks alone leaves an empty text.
    if (end == 0) s = {};
    else if (end < s.size() && (s[end - 1] == ' ' || s[end - 1] == '\t')) s = text::trim_end(s.substr(0, end));
    return {std::string(s), std::string(), level};
}

void collect_headings(const std::vector<Block>& blocks, std::vector<NativeTocEntry>& out)
{
    for (const Block& b : blocks) {
        // A section's headline is its "## " line, drawn as the section's heading.
        if (const auto* section = b.get_if<Section>(); section && section->headline) {
            HeadlineAnchor split = split_headline_anchor(section->headline);
            out.push_back({std::move(*split.headline), split.anchor.value_or(std::string()), 2});
        }
        if (const auto* md = b.get_if<Markdown>())
            each_line_outside_fences(md->content, [&](std::string_view line, bool heading) {
                if (heading) out.push_back(heading_entry(line));
            });
        if (const auto* children = citation::children_of(b)) collect_headings(*children, out);
    }
}

} // namespace

std::string heading_anchor_name(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const text::DecodedChar c = text::decode_at(text, i);
        if (c.code < 0x80) {
            const char a = static_cast<char>(c.code);
            if (a >= 'A' && a <= 'Z') out += static_cast<char>(a - 'A' + 'a');
            else if ((a >= 'a' && a <= 'z') || (a >= '0' && a <= '9') || a == '-' || a == '_') out += a;
            else if (text::is_white_space(c.code)) out += '-';
        } else if (text::is_alphabetic(c.code) || text::is_numeric(c.code)) {
            // Copied byte for byte, so a letter outside ASCII keeps its case: "Évian" stays
            // "Évian", while "Vian" becomes "vian".
            out.append(text.substr(i, c.length));
        } else if (text::is_white_space(c.code)) {
            out += '-';
        }
        // An ill-formed byte decodes as U+FFFD with length 1: it matches no branch above, is
        // dropped, and the loop still advances.
        i += c.length;
    }
    return out;
}

std::vector<NativeTocEntry> document_headings(const std::vector<Block>& blocks)
{
    std::vector<NativeTocEntry> entries;
    if (!has_toc(blocks)) return entries;
    collect_headings(blocks, entries);
    // Explicit anchors are the author's and stay as written; derived names step aside from every
    // name already in use.
    std::set<std::string> taken;
    // Explicit ids need a pass of their own, since one may come later in the document than a
    // heading whose text derives the same name.
    for (const NativeTocEntry& e : entries)
        if (!e.id.empty()) taken.insert(e.id);
    for (NativeTocEntry& e : entries) {
        if (!e.id.empty()) continue;
        std::string base = heading_anchor_name(e.text);
        if (base.empty()) base = "heading";
        std::string id = base;
        // With an explicit "setup" anywhere in the document, two headings "Setup" become "setup-1"
        // and "setup-2": the second finds both earlier names in the set.
        for (std::size_t n = 1; taken.contains(id); ++n) id = base + "-" + std::to_string(n);
        taken.insert(id);
        e.id = std::move(id);
    }
    return entries;
}

TocScope::TocScope(std::vector<NativeTocEntry> entries) { ACTIVE_HEADINGS = std::move(entries); }

// Empties the slot instead of restoring what it held before, so scopes on one thread must not be
// nested.
TocScope::~TocScope() { ACTIVE_HEADINGS.clear(); }

// The reference is to the slot itself, so its contents change when a scope begins or ends on this
// thread. Copy whatever must outlive the scope.
const std::vector<NativeTocEntry>& active_headings() { return ACTIVE_HEADINGS; }

} // namespace vorn_parse::render_native
