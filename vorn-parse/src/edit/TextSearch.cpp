/*
 * Finds where a piece of text stands in a source although case, quote style or inline markers may
 * differ, and decides whether one place can be picked. The query and the non-blank source lines go
 * through the same folding, which keeps byte offsets beside the folded characters, so a match maps
 * back to a byte range. That range is widened to balance its markers, then tied to the deepest
 * block row that holds its start; a place that fails this step is dropped. The surviving hits are
 * resolved to a pick and a policy, and can be written as JSON or as short labels.
 */
#include "vorn-parse/src/edit/TextSearch.h"

#include "vorn-parse/src/edit/BlockList.h"
#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <map>

namespace vorn_parse::edit {
namespace {

// A query may end in these without the source having them: "Hello!" also finds "hello". They are
// taken off the end of the query and nowhere else.
constexpr std::string_view kQueryPunctuation = "!,.:;?";
constexpr char32_t kEllipsis = 0x2026;

// One source character may lower to several code points. They all carry the same start and end, so
// a match that begins or stops inside such a run still maps to whole source characters.
void push_lowered(std::vector<FoldedChar>& out, char32_t c, std::size_t start, std::size_t end)
{
    if (c < 0x80) {
        out.push_back({c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c, start, end});
        return;
    }
    std::string one;
    text::append_utf8(one, c);
    const std::string lowered = text::to_lower(one);
    for (std::size_t i = 0; i < lowered.size();) {
        const auto d = text::decode_at(lowered, i);
        out.push_back({d.code, start, end});
        i += d.length;
    }
}

// The one group a line may end with: the '{' whose group the line's last non-blank '}' closes. A
// '{' opens that group exactly when the brace matched from that '}' backwards is this '{', so one
// backward pass answers for every '{' of the line instead of a forward scan from each of them.
struct TrailingBraceGroup {
    std::size_t open = std::string_view::npos;
    std::size_t close = std::string_view::npos;
};

// For "abc {x}" the last '}' is at 6 and the walk back meets its '{' at 4, giving {4, 6}. In "a {b
// {c}}" the inner '{' only brings the depth from 2 to 1, so the outer one at 2 is returned. When
// nothing matches, both fields stay npos, which equals no index in the line, so normalise_line
// then drops nothing.
TrailingBraceGroup trailing_brace_group(std::string_view s)
{
    const std::size_t last = text::trim_end(s).size();
    if (last == 0 || s[last - 1] != '}') return {};
    std::size_t depth = 0;
    for (std::size_t i = last; i-- > 0;) {
        if (s[i] == '}') ++depth;
        else if (s[i] == '{' && --depth == 0) return {i, last - 1};
    }
    return {};
}

std::vector<char32_t> codes(const std::vector<FoldedChar>& chars, std::size_t from, std::size_t to)
{
    std::vector<char32_t> out;
    for (std::size_t i = from; i < to; ++i) out.push_back(chars[i].code);
    return out;
}

// Looking for ' ' alone is enough, because normalise_line has already folded white space into that
// one character.
std::vector<char32_t> trim_spaces(std::vector<char32_t> s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    const auto first = std::find_if(s.begin(), s.end(), [](char32_t c) { return c != ' '; });
    s.erase(s.begin(), first);
    return s;
}

bool is_query_punctuation(char32_t c)
{
    // The range test must come before the narrowing cast: 0x12E cut down to a char would become
    // 0x2E, which is '.'.
    return c < 0x80 && kQueryPunctuation.find(static_cast<char>(c)) != std::string_view::npos;
}

// An empty needle counts as not found, where std::equal would accept it at every position. A from
// beyond the last possible place gives npos as well.
std::size_t find_from(const std::vector<char32_t>& hay, const std::vector<char32_t>& needle, std::size_t from)
{
    if (needle.empty() || hay.size() < needle.size()) return std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i)
        if (std::equal(needle.begin(), needle.end(), hay.begin() + static_cast<std::ptrdiff_t>(i))) return i;
    return std::string_view::npos;
}

// Counts without overlap, since the search resumes after the whole marker: "***" holds one "**"
// but three "*".
std::size_t count_marker(std::string_view s, std::string_view marker)
{
    std::size_t n = 0;
    for (std::size_t at = s.find(marker); at != std::string_view::npos; at = s.find(marker, at + marker.size())) ++n;
    return n;
}

// Grows a hit so that replacing it does not leave half of a marker pair behind. In "a **bold** b"
// the query "a bold" first spans "a **bold", which has one "**", so the end moves over the closing
// marker; "bold b" moves its start back instead. A span of just "bold" has none and stays as it
// is. When neither neighbour is the marker, the span is left unbalanced.
void balance_emphasis(std::string_view source, std::size_t& start, std::size_t& end)
{
    for (std::string_view marker : {std::string_view("**"), std::string_view("*"), std::string_view("`")}) {
        for (int round = 0; round < 2; ++round) {
            if (count_marker(source.substr(start, end - start), marker) % 2 == 0) break;
            if (source.substr(end).starts_with(marker)) end += marker.size();
            else if (source.substr(0, start).ends_with(marker)) start -= marker.size();
            else break;
        }
    }
}

// Attribute keys whose values are not reported as text. "-id" is listed in its own right because
// is_address_key turns down keys shorter than four characters before it tries the suffixes.
constexpr std::array<std::string_view, 23> kAddressKeys{
    "id",   "src",    "-id",   "href",  "icon",    "cols",   "type",    "route",    "image",  "align", "theme",   "class",
    "width", "color", "style", "layout", "height", "accent", "colour", "columns", "primary", "currency", "template"};

bool is_address_key(std::string_view key)
{
    if (std::find(kAddressKeys.begin(), kAddressKeys.end(), key) != kAddressKeys.end()) return true;
    if (key.size() < 4) return false;
    for (std::string_view suffix : {"-href", "-src", "-id", "-icon", "-image"})
        if (key.ends_with(suffix)) return true;
    return false;
}

// The query in two forms: head and tail are folded code points used for matching, while trimmed,
// core and punctuation keep the raw spelling for the exactness test. An empty tail means there is
// no gap to bridge.
struct Query {
    std::vector<char32_t> head;
    std::vector<char32_t> tail;
    std::string trimmed;
    std::string core;
    std::string punctuation;
};

// Gives nullopt when nothing is left to look for, as with a blank query, one of punctuation alone,
// or one that is wholly a closing brace group, which the folding removes.
std::optional<Query> read_query(std::string_view raw)
{
    Query q;
    const std::vector<FoldedChar> folded = normalise_line(raw);
    std::vector<char32_t> chars = trim_spaces(codes(folded, 0, folded.size()));
    while (!chars.empty() && is_query_punctuation(chars.back())) chars.pop_back();
    chars = trim_spaces(std::move(chars));
    if (chars.empty()) return std::nullopt;
    q.head = chars;
    // An ellipsis, as one character or as three dots, stands for skipped text: "Our team … since"
    // becomes the head "our team" and the tail "since". The first one found splits the query, and
    // later ones stay literal within the tail.
    std::size_t gap = std::find(chars.begin(), chars.end(), kEllipsis) - chars.begin();
    std::size_t gap_len = 1;
    if (gap == chars.size()) {
        gap = find_from(chars, {'.', '.', '.'}, 0);
        gap_len = 3;
    }
    if (gap != std::string_view::npos && gap < chars.size()) {
        auto head = trim_spaces({chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(gap)});
        auto tail = trim_spaces({chars.begin() + static_cast<std::ptrdiff_t>(gap + gap_len), chars.end()});
        // With nothing on one side there is no gap to bridge, so the query stays whole in head and
        // its ellipsis has to match literally.
        if (!head.empty() && !tail.empty()) {
            q.head = std::move(head);
            q.tail = std::move(tail);
        }
    }
    const std::string_view trimmed = text::trim(raw);
    std::string_view core = trimmed;
    while (!core.empty() && kQueryPunctuation.find(core.back()) != std::string_view::npos) core.remove_suffix(1);
    core = text::trim_end(core);
    q.trimmed = std::string(trimmed);
    q.core = std::string(core);
    // Whatever was cut from the end, blanks included: "Hello !" gives the core "Hello" and the
    // punctuation " !".
    q.punctuation = std::string(trimmed.substr(core.size()));
    return q;
}

// Answers which row, slots and route belong to an offset, working out slots and routes once per
// row. It keeps a view of the source and a reference to the rows, so both must outlive it, and the
// rows must be ordered by start offset for the binary search in row_at.
class Attribution {
public:
    Attribution(std::string_view source, const std::vector<BlockRef>& rows) : source_(source), rows_(rows) {}

    // The deepest row whose span holds the offset.
    std::optional<std::size_t> row_at(std::size_t offset) const
    {
        auto it = std::upper_bound(rows_.begin(), rows_.end(), offset,
                                   [](std::size_t at, const BlockRef& r) { return at < r.start_offset; });
        while (it != rows_.begin()) {
            --it;
            if (offset < it->end_offset) return static_cast<std::size_t>(it - rows_.begin());
            if (it->depth == 0) break; // earlier rows all end before this one does
        }
        return std::nullopt;
    }

    // The reference stays valid while other rows are added, because std::map does not move its
    // elements.
    const std::vector<LineSlot>& slots(std::size_t row)
    {
        auto it = slots_.find(row);
        if (it == slots_.end()) it = slots_.emplace(row, line_slots(source_, rows_, rows_[row])).first;
        return it->second;
    }

    // A page's own route is read from the source at its opener; other rows already carry theirs.
    const std::optional<std::string>& route(std::size_t row)
    {
        auto it = routes_.find(row);
        if (it == routes_.end()) {
            const BlockRef& r = rows_[row];
            it = routes_.emplace(row, r.name == "page" ? page_route(r.start_offset, source_) : r.route).first;
        }
        return it->second;
    }

private:
    std::string_view source_;
    const std::vector<BlockRef>& rows_;
    std::map<std::size_t, std::vector<LineSlot>> slots_;
    std::map<std::size_t, std::optional<std::string>> routes_;
};

// The snippet of the table cell the last hit stood in: the hits of one long cell share it instead
// of each reading the whole cell again.
struct CellSnippet {
    std::size_t cell_start = std::string_view::npos;
    std::string snippet;

    const std::string& of(std::string_view source, std::pair<std::size_t, std::size_t> cell)
    {
        // The start offset is enough to identify a cell, provided one instance serves a single
        // source text, as in find_text.
        if (cell.first != cell_start) {
            cell_start = cell.first;
            snippet = clip(visible_text(source.substr(cell.first, cell.second - cell.first)));
        }
        return snippet;
    }
};

// The character count of a line's prefix, for offsets that mostly grow: each call counts only the
// bytes between the offset asked for last and this one (backwards too, for the marker or two that
// balancing emphasis steps back over).
class CharColumns {
public:
    explicit CharColumns(std::string_view line) : line_(line) {}

    // The offset counts bytes from the start of the line, and the answer is the number of
    // characters before it. Going backwards subtracts the characters stepped over, so the running
    // total stays right in both directions.
    std::size_t at(std::size_t offset)
    {
        if (offset >= at_) chars_ += text::char_count(line_.substr(at_, offset - at_));
        else chars_ -= text::char_count(line_.substr(offset, at_ - offset));
        at_ = offset;
        return chars_;
    }

private:
    std::string_view line_;
    std::size_t at_ = 0;
    std::size_t chars_ = 0;
};

// Fills the hit's slot, snippet, kind and id; false when the place is not one a reader sees.
bool attribute(TextHit& hit, std::string_view source, const BlockRef& row, const std::vector<LineSlot>& slots,
               CellSnippet& cell_snippet)
{
    // The place is judged by where the hit starts; its end may run past the value or the cell.
    const std::size_t at = hit.start_offset;
    // Slots and a row's cells are in source order.
    const auto slot = std::partition_point(slots.begin(), slots.end(), [&](const LineSlot& s) { return s.line_end <= at; });
    if (slot == slots.end() || at < slot->line_start) return false;
    bool in_value = false;
    for (const AttrSpan& a : slot->attr_spans) {
        // A value under an address key is passed over here, so the hit can still be judged by the
        // slot of its line below.
        if (!(a.value_start <= at && at < a.value_end) || is_address_key(a.attr_key)) continue;
        hit.slot = "attr(" + a.attr_key + ")";
        hit.snippet = clip(text::trim(source.substr(a.value_start, a.value_end - a.value_start)));
        in_value = true;
        break;
    }
    if (!in_value) {
        // On a line with no slot, or with an attribute slot, anything outside an accepted value is
        // not text to report, such as a key name.
        if (slot->slot.empty() || slot->slot.starts_with("attr(")) return false;
        if (slot->slot.starts_with("cell(")) {
            const auto& cells = slot->cell_ranges;
            const auto cell = std::partition_point(cells.begin(), cells.end(), [&](const auto& c) { return c.second <= at; });
            // Columns count from 1; 0 means the hit starts outside every cell, for instance on a
            // separator, and the snippet is then the whole line.
            const std::size_t column = cell != cells.end() && cell->first <= at ? std::size_t(cell - cells.begin()) + 1 : 0;
            // The row number is kept and the column replaced: a line slot "cell(2,0)" with a hit
            // in its third cell becomes "cell(2,3)".
            const std::string_view inner = std::string_view(slot->slot).substr(5);
            const std::size_t comma = inner.find(',');
            const std::string r = comma == std::string_view::npos ? "0" : std::string(inner.substr(0, comma));
            hit.slot = "cell(" + r + "," + std::to_string(column) + ")";
            if (column == 0) {
                hit.snippet = clip(slot->line_text);
            } else {
                hit.snippet = cell_snippet.of(source, *cell);
            }
        } else {
            hit.slot = slot->slot;
            hit.snippet = clip(slot->line_text);
        }
    }
    // Loose text directly in a page belongs to no block with an id of its own, so it must not
    // carry the page's id. A hit in one of the page's attribute values does keep the page's name
    // and id.
    if (row.name == "page" && !in_value) {
        hit.kind = "markdown";
        hit.id.reset();
    } else {
        hit.kind = row.name;
        hit.id = row.id;
    }
    return true;
}

// ordered_json writes keys in the order they are set, so the sequence of these lines is the
// sequence in the output. A missing id or route is written as null, not left out.
nlohmann::ordered_json hit_json(const TextHit& h)
{
    const auto optional = [](const std::optional<std::string>& v) {
        return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json();
    };
    nlohmann::ordered_json o;
    o["col"] = h.col;
    o["end_offset"] = h.end_offset;
    o["exact"] = h.exact;
    o["id"] = optional(h.id);
    o["kind"] = h.kind;
    o["len"] = h.len;
    o["line"] = h.line;
    o["route"] = optional(h.route);
    o["slot"] = h.slot;
    o["snippet"] = h.snippet;
    o["start_offset"] = h.start_offset;
    return o;
}

// Picks a hit only when it is the single one on the route; none or several give nullopt, so that
// resolve reports the ambiguity instead of guessing. A hit without a route cannot match, since the
// wanted route is set by then.
std::optional<TextHit> on_route(const std::vector<TextHit>& hits, const std::optional<std::string>& route)
{
    if (!route) return std::nullopt;
    const TextHit* found = nullptr;
    for (const TextHit& h : hits)
        if (h.route == route) {
            if (found) return std::nullopt;
            found = &h;
        }
    if (!found) return std::nullopt;
    return *found;
}

} // namespace

// Folds a line for matching: runs of white space become one space, letters are lowered, curly
// quotes become straight ones, and emphasis markers, link targets and a closing brace group
// vanish. Dropped characters leave a jump in the offsets, so a range from the first to the last
// matched character takes in any markup between them. The query must pass through here too, or the
// two sides would not compare.
std::vector<FoldedChar> normalise_line(std::string_view line)
{
    std::vector<FoldedChar> out;
    out.reserve(line.size());
    const TrailingBraceGroup trailing = trailing_brace_group(line);
    // The next ')' at or after a link's '(' (sought again only once the walk has passed it), so
    // that many "](" without a ')' after them do not each scan to the end of the line.
    std::size_t next_close = 0;
    for (std::size_t i = 0; i < line.size();) {
        const auto c = text::decode_at(line, i);
        const std::size_t end = i + c.length;
        // Once the search has returned npos no ')' remains further on either, so it is not
        // repeated and later "](" pairs are kept as ordinary characters.
        if (c.code == ']' && end < line.size() && line[end] == '(' && next_close != std::string_view::npos &&
            next_close <= end)
            next_close = line.find(')', end + 1);
        if (text::is_white_space(c.code)) {
            if (out.empty() || out.back().code != ' ') out.push_back({' ', i, end});
        } else if (c.code == ']' && end < line.size() && line[end] == '(' && next_close != std::string_view::npos) {
            // Skips from ']' through ')': "docs](/a) now" folds to "docs now", and a hit on "docs"
            // ends before the bracket.
            i = next_close + 1;
            continue;
        } else if (c.code == '{') {
            if (i == trailing.open) {
                i = trailing.close + 1;
                continue;
            }
            out.push_back({'{', i, end});
        } else if (c.code == '*' || c.code == '`') {
        } else if (c.code == 0xB4 || (c.code >= 0x2018 && c.code <= 0x201B)) {
            out.push_back({'\'', i, end});
        } else if (c.code >= 0x201C && c.code <= 0x201F) {
            out.push_back({'"', i, end});
        } else {
            push_lowered(out, c.code, i, end);
        }
        i = end;
    }
    return out;
}

// The offsets in the hits index the normalised source, not the raw one, so a caller that splices
// by them has to normalise first. Lines are searched one by one, so a hit does not cross a line
// end. Hits come out in line order and may overlap: "aa" stands twice in "aaa".
std::vector<TextHit> find_text(std::string_view raw_source, std::string_view raw_query)
{
    const std::optional<Query> query = read_query(raw_query);
    if (!query) return {};
    const std::string normalised = normalise(raw_source);
    const std::string_view source = normalised;
    const std::vector<BlockRef> rows = list_block_spans(source);
    Attribution attribution(source, rows);
    CellSnippet cell_snippet;

    std::vector<TextHit> hits;
    std::size_t line_number = 0;
    for (const text::Line& l : text::split_lines(source)) {
        ++line_number;
        const std::string_view line = source.substr(l.start, l.length);
        if (text::is_blank(line)) continue;
        const std::vector<FoldedChar> folded = normalise_line(line);
        const std::vector<char32_t> hay = codes(folded, 0, folded.size());
        // Columns and lengths are counted as the hits walk forward along the line, never from
        // its start for each hit: a long line with many hits stays linear.
        CharColumns starts(line), ends(line);
        // The tail's first place after the last head; a later head needs a new search only once
        // it has passed that place.
        std::size_t tail_at = 0;
        bool tail_known = false;
        for (std::size_t from = 0;; ++from) {
            const std::size_t i = find_from(hay, query->head, from);
            if (i == std::string_view::npos) break;
            // The loop's own step then moves one past this head, also after a continue, so every
            // later start is still tried.
            from = i;
            std::size_t last = i + query->head.size() - 1;
            if (!query->tail.empty()) {
                const std::size_t after_head = i + query->head.size();
                if (!tail_known || tail_at < after_head) {
                    tail_at = find_from(hay, query->tail, after_head);
                    tail_known = true;
                }
                // Later heads leave even less line for the tail, so no further match is possible
                // here.
                if (tail_at == std::string_view::npos) break;
                last = tail_at + query->tail.size() - 1;
            }
            std::size_t start = l.start + folded[i].start;
            std::size_t end = l.start + folded[last].end;
            // Balancing comes before the punctuation test, so in "a **bold**!" the query "a bold!"
            // takes the closing marker first and then finds the "!" right after it.
            balance_emphasis(source, start, end);
            if (!query->punctuation.empty() && source.substr(end).starts_with(query->punctuation))
                end += query->punctuation.size();

            const auto row = attribution.row_at(start);
            if (!row) continue;
            TextHit hit;
            hit.start_offset = start;
            hit.end_offset = end;
            if (!attribute(hit, source, rows[*row], attribution.slots(*row), cell_snippet)) continue;
            hit.route = attribution.route(*row);
            const std::string_view found = source.substr(start, end - start);
            // Exact means that the source bytes equal the raw query, with or without its closing
            // punctuation. Different case, or a marker inside the range that the query lacks,
            // makes the hit a normalised one.
            hit.exact = found == query->trimmed || (!query->core.empty() && found == query->core);
            hit.line = line_number;
            hit.col = starts.at(start - l.start) + 1;
            // Counted in characters: with 4 before the start and 9 before the end, col is 5 and
            // len is 9 - 4 = 5.
            hit.len = ends.at(end - l.start) - (hit.col - 1);
            hits.push_back(std::move(hit));
        }
    }
    return hits;
}

// Exact hits, if there are any, push the others out of consideration, so one exact hit wins over
// three normalised ones. The current route is consulted only when several remain in that pool, and
// the candidates are returned only when it does not settle the matter.
Resolved resolve(const std::vector<TextHit>& hits, const std::optional<std::string>& current_route)
{
    std::vector<TextHit> exact;
    for (const TextHit& h : hits)
        if (h.exact) exact.push_back(h);
    const std::vector<TextHit>& pool = exact.empty() ? hits : exact;
    if (pool.empty()) return {Policy::none, std::nullopt, {}};
    if (pool.size() == 1) return {exact.empty() ? Policy::normalized : Policy::exact, pool.front(), {}};
    if (auto picked = on_route(pool, current_route)) return {Policy::current_route, std::move(picked), {}};
    return {Policy::ambiguous, std::nullopt, pool};
}

std::string_view policy_word(Policy policy)
{
    // Indexed by the enumerator's value, so this order must follow that of Policy, and a new
    // enumerator needs its word here.
    static constexpr std::array<std::string_view, 5> words{"exact", "normalized", "current_route", "ambiguous", "none"};
    return words[static_cast<std::size_t>(policy)];
}

// Lists all hits, including those resolve set aside; pick is null when no single place was chosen.
std::string find_text_json(std::string_view source, std::string_view query, const std::optional<std::string>& current_route)
{
    const std::vector<TextHit> hits = find_text(source, query);
    const Resolved resolved = resolve(hits, current_route);
    nlohmann::ordered_json out;
    out["hits"] = nlohmann::ordered_json::array();
    for (const TextHit& h : hits) out["hits"].push_back(hit_json(h));
    out["pick"] = resolved.pick ? hit_json(*resolved.pick) : nlohmann::ordered_json();
    out["policy"] = std::string(policy_word(resolved.policy));
    // With the replace handler, bytes that are not valid UTF-8 become the replacement character;
    // the default handler would throw on them.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Turns a slot into words for a reader: "attr(title)" gives "title", "cell(2,3)" gives "row 2 col
// 3", "item(4)" gives "item 4", and a slot without a parenthesis is returned as it is. A cell slot
// without a comma falls through to the general form, so "cell(5)" gives "cell 5".
std::string slot_words(std::string_view slot)
{
    const std::size_t open = slot.find('(');
    if (slot.starts_with("attr(")) {
        std::string_view key = slot.substr(5);
        if (key.ends_with(')')) key.remove_suffix(1);
        return std::string(key);
    }
    if (slot.starts_with("cell(")) {
        std::string_view inner = slot.substr(5);
        while (inner.ends_with(')')) inner.remove_suffix(1);
        const std::size_t comma = inner.find(',');
        if (comma != std::string_view::npos)
            return "row " + std::string(inner.substr(0, comma)) + " col " + std::string(inner.substr(comma + 1));
    }
    if (open == std::string_view::npos) return std::string(slot);
    std::string_view rest = slot.substr(open + 1);
    while (rest.ends_with(')')) rest.remove_suffix(1);
    return std::string(slot.substr(0, open)) + " " + std::string(rest);
}

// Falls back to the kind when the hit has no id, as with loose page text, which reads "markdown ›
// " and then its slot words.
std::string TextHit::label() const
{
    return (id ? *id : kind) + " › " + slot_words(slot);
}

std::string candidates_words(const std::vector<TextHit>& hits)
{
    std::string out;
    for (const TextHit& h : hits) out += (out.empty() ? "" : ", ") + h.label();
    return out;
}

} // namespace vorn_parse::edit
