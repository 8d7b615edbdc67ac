/*
 * Lists a document's blocks as flat rows and names the lines inside a block by the role they play.
 * The source is parsed, the block tree is flattened parent first, and the slots of a row's lines
 * then supply its short text and its count. Parent-first order is what the later steps rely on to
 * find a block's descendants right after it. Offsets in the rows refer to the normalised source,
 * so code that combines rows with text has to pass that form, not the raw input.
 */
#include "vorn-parse/src/edit/BlockList.h"

#include "vorn-parse/src/attrs/ParseAttrs.h"
#include "vorn-parse/src/block_meta/BlockMeta.h"
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/text/Unicode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <map>

namespace vorn_parse::edit {
namespace {

using MetaMap = std::map<std::pair<std::size_t, std::size_t>, BlockMeta>;

bool is_name_char(char32_t c)
{
    return text::is_alphabetic(c) || text::is_numeric(c) || c == '-' || c == '_';
}

// The run of name characters right after the two colons at `offset`, or "block".
std::string directive_name_at(std::string_view source, std::size_t offset)
{
    // Walks by code points, so names may hold letters of any script. `::page[` gives page, while
    // two colons with no name character after them give the fallback.
    const std::string_view rest = source.substr(offset);
    if (!rest.starts_with("::")) return "block";
    std::size_t end = 2;
    while (end < rest.size()) {
        const auto c = text::decode_at(rest, end);
        if (!is_name_char(c.code)) break;
        end += c.length;
    }
    return end == 2 ? "block" : std::string(rest.substr(2, end - 2));
}

// The children a listed container holds, with the route it passes on.
const std::vector<Block>* listed_children(const Block& b, std::optional<std::string>& route)
{
    // Only a page replaces the route. The other containers leave the caller's value alone, so
    // blocks nested in them inherit the route of the page around them.
    if (const auto* x = b.get_if<Page>()) {
        route = x->route;
        return &x->children;
    }
    if (const auto* x = b.get_if<Slide>()) return &x->children;
    if (const auto* x = b.get_if<Section>()) return &x->children;
    if (const auto* x = b.get_if<App>()) return &x->children;
    if (const auto* x = b.get_if<When>()) return &x->children;
    if (const auto* x = b.get_if<AppShell>()) return &x->children;
    if (const auto* x = b.get_if<Sidebar>()) return &x->children;
    if (const auto* x = b.get_if<Drawer>()) return &x->children;
    if (const auto* x = b.get_if<Modal>()) return &x->children;
    // Other block kinds count as leaves here; blocks they may hold get no rows.
    return nullptr;
}

// Adds the row of a block and then those of its children, one level deeper. A parent therefore
// stands before its descendants, which slots_of and block_count depend on.
void walk(const Block& b, std::string_view source, const MetaMap& meta, const std::optional<std::string>& route,
          std::uint32_t depth, std::vector<BlockRef>& rows)
{
    const Span span = b.span();
    // An empty span, or one that reaches past the source, drops the block together with everything
    // below it, so the substr calls made with row offsets stay in range.
    if (span.start_offset >= span.end_offset || span.end_offset > source.size()) return;
    BlockRef row;
    row.name = b.is<Markdown>() ? "markdown" : directive_name_at(source, span.start_offset);
    // Metadata is matched by the exact start and end of the span; without a match, id and label
    // stay empty.
    if (const auto it = meta.find({span.start_offset, span.end_offset}); it != meta.end()) {
        row.id = it->second.id;
        row.label = it->second.label;
    }
    row.route = route;
    row.depth = depth;
    row.start_line = span.start_line;
    row.end_line = span.end_line;
    row.start_offset = span.start_offset;
    row.end_offset = span.end_offset;
    rows.push_back(std::move(row));
    // The row above was given the route from outside, so a page's own row does not show the route
    // it defines; just its children get it.
    std::optional<std::string> inner = route;
    if (const auto* children = listed_children(b, inner))
        for (const Block& child : *children) walk(child, source, meta, inner, depth + 1, rows);
}

// True for `|---|:-:|`, and also for a row whose cells hold nothing but blanks.
bool only_table_rule_chars(std::string_view s)
{
    return s.find_first_not_of("| -:") == std::string_view::npos;
}

// The number of leading hashes if a space follows them, else 0: `## Plan` gives 2, `#Plan` and a
// bare `##` give 0.
std::size_t heading_hashes(std::string_view trimmed)
{
    std::size_t n = 0;
    while (n < trimmed.size() && trimmed[n] == '#') ++n;
    return n > 0 && n < trimmed.size() && trimmed[n] == ' ' ? n : 0;
}

// Digits ending at the first ". " of the text: the length through ". ", or 0.
std::size_t ordered_marker(std::string_view s)
{
    // `12. Buy` gives 4, so the caller can cut the marker off with substr. `v1. x` gives 0 because
    // of the letter, and so does text that begins with the dot.
    const std::size_t dot = s.find(". ");
    if (dot == 0 || dot == std::string_view::npos) return 0;
    for (std::size_t i = 0; i < dot; ++i)
        if (s[i] < '0' || s[i] > '9') return 0;
    return dot + 2;
}

// The blank after the sign is part of the test, so `*bold*` and `---` are not list lines.
bool is_list_line(std::string_view trimmed)
{
    return trimmed.starts_with("- ") || trimmed.starts_with("* ") || trimmed.starts_with("+ ") ||
           ordered_marker(trimmed) > 0;
}

// Kinds whose headings of level two and deeper open a numbered item in slots_of, rather than being
// a headline or subtitle.
constexpr std::array<std::string_view, 11> kItemKinds{"faq",   "tabs",     "team",      "steps",        "stats",
                                                      "cards", "features", "timeline",  "accordion",
                                                      "testimonials", "pricing-table"};

std::string numbered(std::string_view slot, std::size_t n)
{
    return std::string(slot) + "(" + std::to_string(n) + ")";
}

// Replaces links and images by their text: `see [docs](a/b) now` becomes `see docs now`, and
// `![logo](x.png)` becomes `logo`. A bracket without the full form is copied like any other
// character.
std::string drop_links(std::string_view s)
{
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '[') {
            const std::size_t mid = s.find("](", i + 1);
            // A missing `](` passes npos on to `close`, so the single test below covers both
            // missing parts.
            const std::size_t close = mid == std::string_view::npos ? mid : s.find(')', mid + 2);
            if (close != std::string_view::npos) {
                // The image's `!` was already copied in the previous step and has to be taken
                // back.
                if (i > 0 && s[i - 1] == '!' && !out.empty() && out.back() == '!') out.pop_back();
                out.append(s.substr(i + 1, mid - i - 1));
                i = close + 1;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

const LineSlot* slot_named(const std::vector<LineSlot>& slots, std::string_view name)
{
    for (const LineSlot& s : slots)
        if (s.slot == name) return &s;
    return nullptr;
}

// The raw value of an opener attribute, or nothing when the opener does not have it.
std::optional<std::string_view> opener_value(std::string_view source, const std::vector<LineSlot>& slots,
                                             std::string_view key)
{
    // slots_of leaves the slot name of the opener line empty and puts it first, so a named first
    // slot means that the block has no opener.
    if (slots.empty() || !slots.front().slot.empty()) return std::nullopt;
    for (const AttrSpan& a : slots.front().attr_spans)
        if (a.attr_key == key) return source.substr(a.value_start, a.value_end - a.value_start);
    return std::nullopt;
}

std::optional<std::string> non_empty_clip(std::string_view s)
{
    const std::string_view t = text::trim(s);
    if (t.empty()) return std::nullopt;
    return clip(t);
}

// Picks the short text of a row by block kind: markdown uses its first non-blank line, site and
// page their title or name, other blocks their first content line and, failing that, an attribute
// of the opener.
std::optional<std::string> block_text(std::string_view source, const BlockRef& row, const std::vector<LineSlot>& slots)
{
    if (row.name == "markdown") {
        const std::string_view body = source.substr(row.start_offset, row.end_offset - row.start_offset);
        for (const text::Line& line : text::split_lines(body)) {
            const std::string_view l = body.substr(line.start, line.length);
            if (text::is_blank(l)) continue;
            const std::string visible = clip(visible_text(l));
            // The first non-blank line decides. If only markup is on it, such as `**`, the row has
            // no text and later lines are not tried.
            if (visible.empty()) return std::nullopt;
            return visible;
        }
        return std::nullopt;
    }
    if (row.name == "site" || row.name == "page") {
        for (std::string_view key : {"title", "name"}) {
            // Title goes before name, and for the same key the opener goes before a key line. A
            // key that is present but blank ends the search without a result.
            if (const auto v = opener_value(source, slots, key)) return non_empty_clip(*v);
            if (const LineSlot* s = slot_named(slots, "attr(" + std::string(key) + ")")) return non_empty_clip(s->line_text);
        }
        return std::nullopt;
    }
    for (const LineSlot& s : slots) {
        if (s.slot.empty() || s.slot.starts_with("attr(")) continue;
        // Computed from the source again, because list_blocks asks slots_of to leave out the texts
        // of content lines.
        const std::string visible = visible_text(source.substr(s.line_start, s.line_end - s.line_start));
        if (!visible.empty()) return clip(visible);
    }
    for (std::string_view key : {"title", "label", "headline", "name", "text", "brand"})
        if (const auto v = opener_value(source, slots, key)) return non_empty_clip(*v);
    return std::nullopt;
}

// Chooses the first measure that applies: numbered items, then table rows, then direct children.
// The largest item number is used, not the number of slots, since several lines can belong to the
// same item.
std::optional<std::size_t> block_count(const std::vector<BlockRef>& rows, std::size_t index,
                                       const std::vector<LineSlot>& slots)
{
    std::size_t largest_item = 0;
    bool has_item = false;
    std::size_t cells = 0;
    for (const LineSlot& s : slots) {
        if (s.slot.starts_with("item(")) {
            has_item = true;
            std::string_view digits = std::string_view(s.slot).substr(5);
            digits = digits.substr(0, digits.find(')'));
            if (digits.starts_with('+')) digits.remove_prefix(1);
            std::size_t n = 0;
            bool ok = !digits.empty();
            for (char c : digits) {
                if (c < '0' || c > '9') ok = false;
                else n = n * 10 + static_cast<std::size_t>(c - '0');
            }
            if (ok) largest_item = std::max(largest_item, n);
        } else if (s.slot.starts_with("cell(")) {
            ++cells;
        }
    }
    if (has_item && largest_item > 0) return largest_item;
    // The first row is taken as the header: a header with three rows below gives 3. A header alone
    // falls through to the children.
    if (cells > 1) return cells - 1;
    const BlockRef& row = rows[index];
    std::size_t children = 0;
    // Rows are in document order, so the scan can stop at the first one that starts behind the
    // block. The depth test leaves out grandchildren.
    for (std::size_t j = index + 1; j < rows.size() && rows[j].start_offset < row.end_offset; ++j)
        children += rows[j].start_offset >= row.start_offset && rows[j].end_offset <= row.end_offset &&
                    rows[j].depth == row.depth + 1;
    // Without children the count is absent, not 0, and the JSON shows null.
    if (children == 0) return std::nullopt;
    return children;
}

bool is_ascii_key_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

} // namespace

std::string normalise(std::string_view source)
{
    return text::normalise_source(source);
}

namespace {

// The rows without text and count, and the normalised source they refer to.
std::pair<std::vector<BlockRef>, std::string> rows_and_text(std::string_view source)
{
    ParseResult parsed = parse(source);
    MetaMap meta;
    // Read after the parse, because the entries are matched by the spans of this very document. If
    // two entries share a span, the later one wins.
    for (auto& [span, m] : block_meta::snapshot()) meta[{span.start_offset, span.end_offset}] = std::move(m);
    std::vector<BlockRef> rows;
    for (const Block& b : parsed.doc.blocks) walk(b, parsed.doc.source, meta, std::nullopt, 0, rows);
    return {std::move(rows), std::move(parsed.doc.source)};
}

} // namespace

// Enough for callers that need just names and positions, as it saves the work on the lines.
std::vector<BlockRef> list_block_spans(std::string_view source)
{
    return rows_and_text(source).first;
}

// Text and count are filled in a second pass, since both the slots and the child count look at
// rows further down the list.
std::vector<BlockRef> list_blocks(std::string_view source)
{
    auto [rows, text] = rows_and_text(source);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<LineSlot> slots = slots_of(text, rows, rows[i], false);
        rows[i].text = block_text(text, rows[i], slots);
        rows[i].count = block_count(rows, i, slots);
    }
    return rows;
}

std::string list_blocks_json(std::string_view source)
{
    // Written straight into the text, keys in the row's field order: a document of many small
    // blocks would otherwise build a JSON object per row only to print it.
    std::string out = "[";
    // The leading comma is fine because `name` is written before any other key. The library's dump
    // adds the quotes and escapes.
    const auto text = [&](std::string_view key, const std::optional<std::string>& value) {
        out += ",\"";
        out += key;
        out += "\":";
        out += value ? nlohmann::json(*value).dump() : "null";
    };
    const auto number = [&](std::string_view key, std::size_t value) {
        out += ",\"";
        out += key;
        out += "\":";
        out += std::to_string(value);
    };
    try {
        for (const BlockRef& row : list_blocks(source)) {
            // Beyond the opening bracket, `out` has content only after a first row, so this
            // decides on the separating comma.
            out += out.size() > 1 ? ",{\"name\":" : "{\"name\":";
            out += nlohmann::json(row.name).dump();
            text("id", row.id);
            text("label", row.label);
            text("route", row.route);
            number("depth", row.depth);
            number("start_line", row.start_line);
            number("end_line", row.end_line);
            number("start_offset", row.start_offset);
            number("end_offset", row.end_offset);
            text("text", row.text);
            if (row.count) number("count", *row.count);
            else out += ",\"count\":null";
            out += '}';
        }
    } catch (const nlohmann::json::exception&) {
        // dump throws on a string that is not valid UTF-8. The result is then an empty list, not
        // one broken off halfway, so the output stays valid JSON.
        return "[]";
    }
    return out + "]";
}

std::vector<LineSlot> line_slots(std::string_view source, const std::vector<BlockRef>& refs, const BlockRef& block)
{
    return slots_of(source, refs, block, true);
}

// Gives a slot to each line that belongs to the block itself. The tests run in a fixed order:
// opener, lines of nested blocks, blank and `::` lines, key lines, table rows, headings, list
// lines, plain text. An earlier match wins, so `Note: buy milk` in running text becomes
// attr(Note). `refs` must be sorted by start offset, and the offsets must refer to `source`.
std::vector<LineSlot> slots_of(std::string_view source, const std::vector<BlockRef>& refs, const BlockRef& block,
                               bool with_texts)
{
    // Rows are in document order, so the descendants follow the block's own row.
    std::vector<std::pair<std::size_t, std::size_t>> descendants;
    const auto first = std::lower_bound(refs.begin(), refs.end(), block.start_offset,
                                        [](const BlockRef& r, std::size_t at) { return r.start_offset < at; });
    // Collects rows that lie inside the block and deeper than it. The block's own span is left
    // out, or its lines would be skipped as belonging to a descendant.
    for (auto it = first; it != refs.end() && it->start_offset < block.end_offset; ++it)
        if (it->end_offset <= block.end_offset && it->depth > block.depth &&
            !(it->start_offset == block.start_offset && it->end_offset == block.end_offset))
            descendants.emplace_back(it->start_offset, it->end_offset);

    const bool item_kind = std::find(kItemKinds.begin(), kItemKinds.end(), block.name) != kItemKinds.end();
    const bool hero = block.name == "hero";
    bool headline_seen = false, hero_subtitle_used = false, in_item = false;
    std::size_t heading_item = 0, list_item = 0, body = 0, table_row = 0;

    std::vector<LineSlot> slots;
    const std::string_view text = source.substr(block.start_offset, block.end_offset - block.start_offset);
    bool first_line = true;
    for (const text::Line& l : text::split_lines(text)) {
        const std::string_view line = text.substr(l.start, l.length);
        const std::size_t line_start = block.start_offset + l.start;
        LineSlot slot;
        slot.line_start = line_start;
        slot.line_end = line_start + line.size();
        const std::string_view trimmed = text::trim(line);
        // The exchange stands first in the condition, so the flag drops after the first line even
        // if that is no opener, as in a markdown block.
        if (std::exchange(first_line, false) && trimmed.starts_with("::")) {
            for (AttrSpan a : lint::opener_attr_spans(line)) {
                // The spans come relative to the line and are moved to offsets in the source, like
                // the other positions in a slot.
                a.value_start += line_start;
                a.value_end += line_start;
                slot.attr_spans.push_back(std::move(a));
            }
            slots.push_back(std::move(slot));
            continue;
        }
        // The end of a descendant is exclusive: a line that starts right there belongs to this
        // block again.
        if (std::any_of(descendants.begin(), descendants.end(),
                        [&](const auto& d) { return d.first <= line_start && line_start < d.second; }))
            continue;
        if (trimmed.empty() || trimmed.starts_with("::")) continue;

        const std::size_t lead = line.size() - text::trim_start(line).size();
        // For `  title: Hello` the lead is 2 and the key is 5 long, so `after` starts at 8 and the
        // value at 9, relative to the line.
        if (const std::size_t key = key_line_key(line.substr(lead))) {
            const std::string_view after = line.substr(lead + key + 1);
            const std::size_t value_at = lead + key + 1 + (after.size() - text::trim_start(after).size());
            slot.slot = "attr(" + std::string(line.substr(lead, key)) + ")";
            // Set regardless of `with_texts`, because block_text reads the title of a site or page
            // from here.
            slot.line_text = std::string(text::trim(after));
            slot.attr_spans.push_back(AttrSpan{std::string(line.substr(lead, key)), line_start + value_at,
                                               line_start + line.size()});
            slots.push_back(std::move(slot));
            continue;
        }
        const std::size_t hashes = heading_hashes(trimmed);
        if (trimmed.starts_with('|')) {
            if (only_table_rule_chars(trimmed)) continue;
            // Rule lines are passed over above without a number, so the header is cell(1,0) and
            // the first row below the rule cell(2,0). One slot covers the row; its columns are in
            // cell_ranges.
            slot.slot = "cell(" + std::to_string(++table_row) + ",0)";
            const std::size_t base = line_start + lead;
            const std::string_view row = line.substr(lead);
            std::vector<std::size_t> pipes;
            // An escaped `\|` is content, not a border. `| a | b |` has borders at 0, 4 and 8 and
            // so the cells 1 to 4 and 5 to 8, ends excluded.
            for (std::size_t i = 0; i < row.size(); ++i)
                if (row[i] == '|' && (i == 0 || row[i - 1] != '\\')) pipes.push_back(i);
            for (std::size_t k = 0; k + 1 < pipes.size(); ++k)
                slot.cell_ranges.emplace_back(base + pipes[k] + 1, base + pipes[k + 1]);
            // A row without a closing border still has a last cell, which runs to the end of the
            // line.
            if (!pipes.empty() && !text::is_blank(row.substr(pipes.back() + 1)))
                slot.cell_ranges.emplace_back(base + pipes.back() + 1, base + row.size());
        } else if (hashes > 0) {
            // Opens the next item. List lines and plain lines below it carry the same number, so
            // three such lines under the second heading are all item(2). A single hash remains a
            // headline even in these kinds.
            if (item_kind && hashes != 1) {
                slot.slot = numbered("item", ++heading_item);
                in_item = true;
            } else {
                slot.slot = headline_seen ? "subtitle" : "headline";
                headline_seen = true;
            }
        } else if (is_list_line(trimmed)) {
            if (in_item) {
                slot.slot = numbered("item", heading_item);
            } else {
                // Outside an item, each list line is an item of its own with its own numbering.
                slot.slot = numbered("item", ++list_item);
                in_item = false;
            }
        } else if (in_item) {
            slot.slot = numbered("item", heading_item);
        } else if (hero && headline_seen && !hero_subtitle_used) {
            // In a hero, the first plain line after the headline serves as the subtitle, once;
            // further lines are numbered as body.
            slot.slot = "subtitle";
            hero_subtitle_used = true;
        } else {
            slot.slot = numbered("body", ++body);
            in_item = false;
        }
        if (with_texts) slot.line_text = visible_text(line);
        slots.push_back(std::move(slot));
    }
    return slots;
}

// Reduces a line to what a reader sees. Heading, list and quote signs go first, then trailing
// `{...}` groups, then links, stars and backticks: `## **Plan** {x}` becomes `Plan`. Table rows
// become their cells joined by a dot: `| a | **b** |` gives `a · b`.
std::string visible_text(std::string_view line)
{
    std::string_view s = text::trim(line);
    if (s.starts_with('|') && !only_table_rule_chars(s)) {
        while (!s.empty() && s.front() == '|') s.remove_prefix(1);
        while (!s.empty() && s.back() == '|') s.remove_suffix(1);
        std::string out;
        std::size_t start = 0;
        while (true) {
            const std::size_t bar = s.find('|', start);
            // A cell contains no bar any more, so the recursion ends after one level.
            const std::string cell = visible_text(s.substr(start, bar == std::string_view::npos ? bar : bar - start));
            // Empty cells are dropped with their separator, so no two dots meet.
            if (!cell.empty()) out += (out.empty() ? "" : " · ") + cell;
            if (bar == std::string_view::npos) break;
            start = bar + 1;
        }
        return out;
    }
    // A heading sign and one list or quote sign can both go, in this order: `## 1. Start` gives
    // `Start`.
    if (const std::size_t hashes = heading_hashes(s)) s = text::trim_start(s.substr(hashes + 1));
    if (s.starts_with("- ") || s.starts_with("* ") || s.starts_with("+ ") || s.starts_with("> "))
        s = text::trim_start(s.substr(2));
    else if (const std::size_t marker = ordered_marker(s))
        s = text::trim_start(s.substr(marker));
    while (s.ends_with('}') && s.find('{') != std::string_view::npos) s = text::trim_end(s.substr(0, s.rfind('{')));
    std::string linked = drop_links(s);
    std::erase_if(linked, [](char c) { return c == '*' || c == '`'; });
    return collapse_white_space(linked);
}

// Texts of up to 120 characters come back unchanged. A longer one is cut after 119 and gets an
// ellipsis as its 120th, with white space before it removed.
std::string clip(std::string_view text)
{
    // Counts no further than the 121st character: a search clips a long line once per hit on it.
    std::size_t bytes = 0, chars = 0, kept = 0;
    while (bytes < text.size() && chars <= 120) {
        // Remembers the byte position after 119 whole characters, so the cut cannot split a
        // multi-byte one.
        if (chars == 119) kept = bytes;
        bytes += text::decode_at(text, bytes).length;
        ++chars;
    }
    if (chars <= 120) return std::string(text);
    return std::string(text::trim_end(text.substr(0, kept))) + "…";
}

// Reads the route from the opener line at `offset`, between its first `[` and its last `]`. The
// result is absent if there are no brackets, the attributes do not parse, or route is missing or
// not a string.
std::optional<std::string> page_route(std::size_t offset, std::string_view source)
{
    if (offset > source.size()) return std::nullopt;
    std::string_view line = source.substr(offset);
    line = line.substr(0, line.find('\n'));
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t open = line.find('[');
    const std::size_t close = line.rfind(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    const AttrsResult attrs = parse_attrs(line.substr(open, close - open + 1));
    const auto* map = std::get_if<AttrMap>(&attrs);
    if (!map) return std::nullopt;
    const auto it = map->find("route");
    if (it == map->end()) return std::nullopt;
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::nullopt;
}

// Takes top-level pages only and leaves out those without a route; repeated routes are kept. The
// offsets in `rows` must refer to `normalised`.
std::vector<std::string> routes_of(std::string_view normalised, const std::vector<BlockRef>& rows)
{
    std::vector<std::string> out;
    for (const BlockRef& row : rows)
        if (row.name == "page" && row.depth == 0)
            if (auto route = page_route(row.start_offset, normalised)) out.push_back(std::move(*route));
    return out;
}

std::vector<std::string> routes(std::string_view source)
{
    // The text is normalised here because the rows refer to the parsed document's source, not to
    // the raw input.
    return routes_of(normalise(source), list_block_spans(source));
}

// Turns each run of white space into one blank and trims both ends, so `  a   b ` becomes `a b`.
std::string collapse_white_space(std::string_view s)
{
    std::string out;
    bool pending = false;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = text::decode_at(s, i);
        if (text::is_white_space(c.code)) {
            // The blank is just noted and gets written before the next visible character, so one
            // at the end is lost; with nothing written yet it is not noted at all.
            pending = !out.empty();
        } else {
            if (pending) out += ' ';
            pending = false;
            out.append(s.substr(i, c.length));
        }
        i += c.length;
    }
    return out;
}

// "key: value" after the leading white space: the key's length, or 0.
std::size_t key_line_key(std::string_view lead)
{
    // The colon needs a blank behind it: `title: x` gives 5, while `title:` and `a:b` give 0. Only
    // the first colon is looked at, and the key before it must be ASCII letters, digits, `_` or
    // `-`.
    const std::size_t colon = lead.find(':');
    if (colon == 0 || colon == std::string_view::npos || colon + 1 >= lead.size() || lead[colon + 1] != ' ') return 0;
    for (std::size_t i = 0; i < colon; ++i)
        if (!is_ascii_key_char(lead[i])) return 0;
    return colon;
}

// Blocks nested inside others are not counted.
std::size_t top_level_block_count(std::string_view text)
{
    return parse(text).doc.blocks.size();
}

} // namespace vorn_parse::edit
