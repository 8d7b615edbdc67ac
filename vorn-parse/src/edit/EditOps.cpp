/*
 * Applies one edit at a time to a block document and returns either the complete new source or an
 * EditError; the input text is never changed in place. An operation first normalises the source,
 * so that the offsets of the block rows and text hits index the very string being cut, then finds
 * its target and rebuilds the text around it. Any step may throw Refusal, which guarded, or the
 * catch in replace_text, turns into the returned error. JSON edits run through read_op and apply
 * to the same operations, and take passes a nested error outward. Offsets hold only for the string
 * they were read from, so move_block searches again after its removal and stamp_ids writes from
 * the end backwards.
 */
#include "vorn-parse/src/edit/EditOps.h"

#include "vorn-parse/src/attrs/ParseAttrs.h"
#include "vorn-parse/src/parse/OpeningDirective.h"
#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace vorn_parse::edit {
namespace {

using Kind = EditErrorKind;

// Raised inside an operation and returned by its entry point: nothing is applied on the way out.
struct Refusal {
    EditError error;
};

[[noreturn]] void refuse(Kind kind, std::string message)
{
    throw Refusal{EditError{kind, std::move(message)}};
}

std::string ticked(std::string_view s)
{
    std::string out;
    out.reserve(s.size() + 2);
    out += '`';
    out.append(s);
    out += '`';
    return out;
}

std::string trimmed(std::string_view s)
{
    return std::string(text::trim(s));
}

// Replaces the bytes from `start` up to but not including `end`. It needs start <= end <=
// source.size(); with start == end nothing is dropped and `with` is inserted. For "abcdef", 2, 4
// and "X" the result is "abXef".
std::string splice(std::string_view source, std::size_t start, std::size_t end, std::string_view with)
{
    std::string out;
    out.reserve(source.size() - (end - start) + with.size());
    out.append(source.substr(0, start));
    out.append(with);
    out.append(source.substr(end));
    return out;
}

std::string_view span_text(std::string_view source, const BlockRef& row)
{
    return source.substr(row.start_offset, row.end_offset - row.start_offset);
}

// The line that starts at `offset`, without its LF.
std::string_view line_at(std::string_view source, std::size_t offset)
{
    std::string_view line = source.substr(offset);
    return line.substr(0, line.find('\n'));
}

// The separator is written only once `out` holds something, so empty items at the front leave no
// separator behind. set_site_key relies on its first line, the opener, being non-empty to get its
// line breaks back exactly.
std::string join(const std::vector<std::string>& items, std::string_view separator)
{
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : std::string(separator)) + item;
    return out;
}

std::string route_words(const std::optional<std::string>& route)
{
    return route ? *route : "(top level)";
}

// Resolves an id to exactly one row or refuses. `rows` must be the list of this same normalised
// `source`. The row is returned by value because callers pass a temporary list that is gone once
// the call's full expression ends.
BlockRef find_block(std::string_view source, const std::vector<BlockRef>& rows, const std::optional<std::string>& route,
                    std::string_view id)
{
    // An unknown route is reported before the id is looked at, so a mistyped page does not show up
    // as a missing block.
    if (route) {
        const std::vector<std::string> all = routes_of(source, rows);
        if (std::find(all.begin(), all.end(), *route) == all.end())
            refuse(Kind::NoSuchPage, "no `::page` at route " + ticked(*route) + " — the routes are: " +
                                         (all.empty() ? "(none)" : join(all, ", ")));
    }
    std::vector<const BlockRef*> found;
    // A row outside any page has no route and matches whatever route the caller gives, so
    // top-level blocks stay reachable. Rows without an id never match, since an empty optional is
    // unequal to every string.
    for (const BlockRef& row : rows)
        if (row.id == id && (!route || !row.route || row.route == route)) found.push_back(&row);
    if (found.empty())
        refuse(Kind::NoSuchBlock, "no block with id " + ticked(id) + (route ? " on page " + ticked(*route) : "") +
                                      " — list_blocks names the ids this document has");
    if (found.size() == 1) return *found.front();
    // Tells apart the two ambiguous cases: with a route given and all matches sharing one route,
    // naming the page again cannot help, so the advice is to make the ids distinct. Otherwise the
    // message lists the routes to choose from.
    const bool one_route = std::all_of(found.begin(), found.end(),
                                       [&](const BlockRef* r) { return r->route == found.front()->route; });
    const std::string count = std::to_string(found.size());
    if (route && one_route)
        refuse(Kind::RepeatedOnPage, "block id " + ticked(id) + " appears " + count + " times on page " +
                                         ticked(route_words(found.front()->route)) +
                                         " — give the blocks distinct ids (stamp_ids) and say which");
    std::vector<std::string> names;
    // Compares only with the previous name, which is enough to fold neighbouring matches of one
    // page, as rows come in document order.
    for (const BlockRef* r : found)
        if (names.empty() || names.back() != route_words(r->route)) names.push_back(route_words(r->route));
    refuse(Kind::OnSeveralPages, "block id " + ticked(id) + " is on " + count + " pages (" + join(names, ", ") +
                                     ") — pass the page's route to say which one");
}

// The name after the first two colons of a text that starts with "::"; empty when none.
std::string name_after_colons(std::string_view text)
{
    // For "::hero[x=1]" the scan stops at '[' and gives "hero". Prose gives an empty name, which
    // callers take to mean that there is no opener to put an id on.
    if (!text.starts_with("::")) return {};
    std::size_t end = 2;
    while (end < text.size()) {
        // Steps by whole code points, so a letter outside ASCII counts as part of the name and is
        // never cut in the middle.
        const auto c = text::decode_at(text, end);
        if (!(text::is_alphabetic(c.code) || text::is_numeric(c.code) || c.code == '-' || c.code == '_')) break;
        end += c.length;
    }
    return std::string(text.substr(2, end - 2));
}

// Prepares caller-supplied source for splicing: line ends as in the document, no white space at
// either end, and exactly one top-level block. Empty text or two blocks in a row are refused,
// since the caller addressed a single place.
std::string one_block(std::string_view text)
{
    std::string block = trimmed(normalise(text));
    const std::size_t count = top_level_block_count(block);
    if (count != 1)
        refuse(Kind::NotOneBlock, "the new source must be exactly ONE block (got " + std::to_string(count) + ")");
    return block;
}

// The text with its first line rewritten to carry `id=`.
std::string with_id_on_first_line(const std::string& block, std::string_view id)
{
    // A block of one line has no LF; find then gives npos, and min turns that into the block's
    // length, so the substr(nl) below is empty. Otherwise that rest starts with the LF, which
    // therefore need not be added.
    const std::size_t nl = std::min(block.find('\n'), block.size());
    return opener_with_attr(std::string_view(block).substr(0, nl), "id", id) + block.substr(nl);
}

// The route must match exactly here, unlike in find_block: without a route only ids outside all
// pages are collected. Generated ids are thus distinct per page, not across the document.
std::set<std::string, std::less<>> ids_on_page(const std::vector<BlockRef>& rows, const std::optional<std::string>& route)
{
    std::set<std::string, std::less<>> ids;
    for (const BlockRef& row : rows)
        if (row.route == route && row.id) ids.insert(*row.id);
    return ids;
}

// Cuts a block out and closes the gap. All LFs on both sides are dropped and one blank line is put
// back, so removing B from "A\n\nB\n\nC" gives "A\n\nC" and not a growing run of blank lines.
std::string removed(std::string_view source, const BlockRef& target)
{
    std::string_view before = source.substr(0, target.start_offset);
    while (before.ends_with('\n')) before.remove_suffix(1);
    std::string_view after = source.substr(target.end_offset);
    while (after.starts_with('\n')) after.remove_prefix(1);
    // At the document's start no separator is needed; at its end a single LF finishes the last
    // line, so removing B from "A\n\nB" gives "A\n".
    const std::string_view separator = before.empty() ? "" : after.empty() ? "\n" : "\n\n";
    return std::string(before) + std::string(separator) + std::string(after);
}

bool is_key_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool is_key_line(std::string_view line)
{
    return key_line_key(text::trim_start(line)) > 0;
}

void check_key(std::string_view key)
{
    if (!is_valid_attr_key(key))
        refuse(Kind::InvalidAttributeKey, "invalid attribute key " + ticked(key) + " — letters, digits, `-` and `_`");
}

// No bracket, or one closed at the line's end around attributes that read.
bool attrs_readable(std::string_view opener)
{
    // An opener without a bracket has nothing unreadable in it. One with a bracket must end in ']'
    // and have its attribute text accepted by parse_attrs; otherwise stamp_ids passes it over.
    const std::size_t open = opener.find('[');
    if (open == std::string_view::npos) return true;
    const std::string_view body = text::trim_end(opener);
    if (!body.ends_with(']')) return false;
    return std::holds_alternative<AttrMap>(parse_attrs(body.substr(open)));
}

// Runs an operation's body and turns a Refusal into its EditError. Only Refusal is caught, so
// other exceptions such as a failed allocation still reach the caller.
template <typename Run> EditOutcome guarded(Run run)
{
    try {
        return run();
    } catch (const Refusal& r) {
        return r.error;
    }
}

// ---- the operation record

struct FieldRead {
    // A pointer to the EditOp member that receives the value, which lets one loop in read_op fill
    // all the optional fields.
    std::optional<std::string> EditOp::*field;
    std::string_view key;
};

// A further optional string field needs a row here and a larger array size. The order also decides
// which field is named when several have a wrong type.
constexpr std::array<FieldRead, 9> kOptionalFields{{{&EditOp::id, "id"},
                                                    {&EditOp::route, "route"},
                                                    {&EditOp::source, "source"},
                                                    {&EditOp::before, "before"},
                                                    {&EditOp::key, "key"},
                                                    {&EditOp::value, "value"},
                                                    {&EditOp::text, "text"},
                                                    {&EditOp::find, "find"},
                                                    {&EditOp::replace, "replace"}}};

std::string type_complaint(const nlohmann::json& value, std::string_view expected)
{
    return "invalid type: " + std::string(value.type_name()) + ", expected " + std::string(expected);
}

// Reads an operation from JSON strictly where it matters: the top level must be an object, `op`
// must be a string, and repeated top-level keys are refused. Unknown keys are ignored. Whether a
// field is required depends on the operation and is checked later, in apply.
EditOp read_op(std::string_view op_json)
{
    // This never returns, because refuse throws. The checks below rely on that: after a missing
    // `op`, for instance, `it` is not dereferenced.
    const auto invalid = [](const std::string& why) { refuse(Kind::InvalidJson, "invalid edit op JSON: " + why); };
    std::vector<std::set<std::string>> keys_per_object;
    std::optional<std::string> duplicate;
    nlohmann::json value;
    try {
        // Duplicates have to be caught while parsing, because the finished object holds each key
        // once. For {"id":"a","id":"b"} the second insert of "id" fails and the name is kept for
        // the refusal below.
        value = nlohmann::json::parse(op_json, [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
            using E = nlohmann::json::parse_event_t;
            // One key set per open object, pushed and popped with it, so that back() belongs to
            // the object being read. Depth 1 limits the check to the keys of the outermost object.
            if (event == E::object_start) keys_per_object.emplace_back();
            else if (event == E::object_end) keys_per_object.pop_back();
            else if (event == E::key && depth == 1 && !duplicate && !keys_per_object.empty() &&
                     !keys_per_object.back().insert(parsed.get<std::string>()).second)
                duplicate = parsed.get<std::string>();
            // Returning true keeps every parsed value; the callback only observes. The refusal
            // waits until parsing ends, so a syntax error is reported ahead of a duplicate.
            return true;
        });
    } catch (const nlohmann::json::exception& e) {
        std::string why = e.what();
        if (const std::size_t cut = why.find("] "); why.starts_with("[json.exception") && cut != std::string::npos)
            why = why.substr(cut + 2);
        invalid(why);
    }
    if (duplicate) invalid("duplicate field " + ticked(*duplicate));
    if (!value.is_object()) invalid(type_complaint(value, "struct EditOp"));
    EditOp op;
    const auto it = value.find("op");
    if (it == value.end()) invalid("missing field `op`");
    if (!it->is_string()) invalid(type_complaint(*it, "a string") + " for `op`");
    op.op = it->get<std::string>();
    for (const FieldRead& f : kOptionalFields) {
        const auto at = value.find(std::string(f.key));
        // An explicit null counts as an absent field, so {"route":null} means no route instead of
        // a type error.
        if (at == value.end() || at->is_null()) continue;
        if (!at->is_string()) invalid(type_complaint(*at, "a string") + " for " + ticked(f.key));
        op.*f.field = at->get<std::string>();
    }
    return op;
}

// Returns a required field trimmed. A blank value is refused just like an absent one, so ids, keys
// and texts that come through apply are never empty.
std::string need(std::string_view name, std::string_view key, const std::optional<std::string>& value)
{
    if (!value || text::is_blank(*value)) refuse(Kind::MissingField, "edit op " + ticked(name) + " is missing " + ticked(key));
    return trimmed(*value);
}

// Treats a blank optional field as not given, so a route of "" or " " leaves the search
// unrestricted instead of looking for a page of that name.
std::optional<std::string> blank_is_none(const std::optional<std::string>& value)
{
    if (!value || text::is_blank(*value)) return std::nullopt;
    return trimmed(*value);
}

// Unwraps the outcome of an operation called from apply. Its error is thrown again as a Refusal,
// which the outer guarded returns unchanged.
template <typename T> std::string take(std::variant<std::string, T> outcome)
{
    if (auto* error = std::get_if<T>(&outcome)) throw Refusal{*error};
    return std::get<std::string>(std::move(outcome));
}

} // namespace

// ---- text tools

std::string render_attr(std::string_view key, std::string_view value)
{
    // A value stays unquoted only if it is non-empty and holds no character that would end it or
    // confuse the attribute list. "big" gives key=big, "two words" gives key="two words", and an
    // empty value gives key="".
    bool bare = !value.empty();
    for (std::size_t i = 0; bare && i < value.size();) {
        const auto c = text::decode_at(value, i);
        if (text::is_white_space(c.code) || c.code == '"' || c.code == '=' || c.code == '[' || c.code == ']') bare = false;
        i += c.length;
    }
    if (bare) return std::string(key) + "=" + std::string(value);
    std::string out = std::string(key) + "=\"";
    // Going byte by byte is enough here, because the backslash and the quote are ASCII and never
    // occur inside a longer UTF-8 sequence.
    for (char c : value) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Splits attribute text at white space outside quotes. The tokens keep their quotes and escapes,
// so they can be joined again unchanged: a=1 b="x y" gives the two tokens a=1 and b="x y". An
// unclosed quote makes the rest a single token.
std::vector<std::string> split_attr_tokens(std::string_view text)
{
    std::vector<std::string> tokens;
    std::string current;
    bool in_quotes = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = text::decode_at(text, i);
        // Inside quotes a backslash is copied together with the character after it, so an escaped
        // quote does not end the quoted value. A backslash at the very end has no partner and is
        // copied as an ordinary character.
        if (in_quotes && c.code == '\\' && i + 1 < text.size()) {
            const auto next = text::decode_at(text, i + 1);
            current.append(text.substr(i, 1 + next.length));
            i += 1 + next.length;
            continue;
        }
        if (c.code == '"') in_quotes = !in_quotes;
        if (!in_quotes && text::is_white_space(c.code)) {
            if (!current.empty()) tokens.push_back(std::exchange(current, {}));
        } else {
            current.append(text.substr(i, c.length));
        }
        i += c.length;
    }
    if (!current.empty()) tokens.push_back(std::move(current));
    return tokens;
}

std::string opener_with_attr(std::string_view line, std::string_view key, std::string_view value)
{
    const std::string rendered = render_attr(key, value);
    const std::string_view body = text::trim_end(line);
    const std::size_t open = body.find('[');
    // Without a bracket list that closes at the line's end, a new one is appended: "::hero" with
    // id and a becomes "::hero[id=a]".
    if (open == std::string_view::npos || !body.ends_with(']')) return std::string(body) + "[" + rendered + "]";
    std::vector<std::string> tokens = split_attr_tokens(body.substr(open + 1, body.rfind(']') - open - 1));
    bool replaced = false;
    // The name of a token is the part before its first '=', or the whole token if it has none, so
    // a bare flag is replaced as well. Other tokens keep their place: setting x to 2 in "[id=a
    // x=1]" gives "[id=a x=2]". White space between tokens becomes one space.
    for (std::string& token : tokens)
        if (std::string_view(token).substr(0, token.find('=')) == key) {
            token = rendered;
            replaced = true;
        }
    if (!replaced) tokens.push_back(rendered);
    return std::string(body.substr(0, open)) + "[" + join(tokens, " ") + "]";
}

bool opener_has_id(std::string_view line)
{
    const std::size_t open = line.find('[');
    const std::size_t close = line.rfind(']');
    // The last test covers a line whose final ']' stands before its first '[', where the length
    // computed below would wrap around.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return false;
    // Reads the opener's text and not the parse, so an id is seen even if the attribute list as a
    // whole cannot be read.
    for (const std::string& token : split_attr_tokens(line.substr(open + 1, close - open - 1)))
        if (std::string_view(token).substr(0, token.find('=')) == "id") return true;
    return false;
}

bool is_valid_id(std::string_view text)
{
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.empty() || !letter(text[0])) return false;
    return std::all_of(text.begin(), text.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':'; });
}

bool is_valid_attr_key(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), is_key_char);
}

std::string next_free_id(std::string_view name, const std::set<std::string, std::less<>>& used)
{
    // Takes the lowest free number, filling gaps: with b-hero-1 and b-hero-3 used, "hero" gets
    // b-hero-2. The loop ends because `used` is finite.
    for (std::size_t n = 1;; ++n) {
        std::string id = "b-" + std::string(name) + "-" + std::to_string(n);
        if (!used.contains(id)) return id;
    }
}

// ---- the operations

EditOutcome replace_block(std::string_view raw, const std::optional<std::string>& route, std::string_view id,
                          std::string_view new_block)
{
    return guarded([&]() -> EditOutcome {
        const std::string source = normalise(raw);
        const BlockRef target = find_block(source, list_block_spans(source), route, id);
        std::string block = one_block(new_block);
        // A replacement without an id of its own inherits the one it was addressed by, so later
        // edits can still find the block. An id written in the new source is kept, and prose has
        // no opener to carry one.
        if (block.starts_with("::") && !opener_has_id(line_at(block, 0))) block = with_id_on_first_line(block, id);
        return splice(source, target.start_offset, target.end_offset, block);
    });
}

EditOutcome insert_after(std::string_view raw, const std::optional<std::string>& route, std::string_view id,
                         std::string_view new_block)
{
    return guarded([&]() -> EditOutcome {
        const std::string source = normalise(raw);
        const std::vector<BlockRef> rows = list_block_spans(source);
        const BlockRef target = find_block(source, rows, route, id);
        std::string block = one_block(new_block);
        const std::string name = name_after_colons(block);
        // A new block gets a generated id so that it can be addressed afterwards; `site` and
        // `page` openers are left as written, as in stamp_ids.
        if (!name.empty() && !opener_has_id(line_at(block, 0)) && name != "site" && name != "page")
            block = with_id_on_first_line(block, next_free_id(name, ids_on_page(rows, target.route)));
        // An empty range at the target's end makes this a pure insertion. The text that followed
        // the target, line breaks included, now follows the new block.
        return splice(source, target.end_offset, target.end_offset, "\n\n" + block);
    });
}

EditOutcome remove_block(std::string_view raw, const std::optional<std::string>& route, std::string_view id)
{
    return guarded([&]() -> EditOutcome {
        const std::string source = normalise(raw);
        return removed(source, find_block(source, list_block_spans(source), route, id));
    });
}

EditOutcome move_block(std::string_view raw, const std::optional<std::string>& route, std::string_view id,
                       std::string_view before)
{
    return guarded([&]() -> EditOutcome {
        if (id == before) refuse(Kind::MoveBeforeItself, "a block cannot be moved before itself");
        const std::string source = normalise(raw);
        const std::vector<BlockRef> rows = list_block_spans(source);
        const BlockRef moving = find_block(source, rows, route, id);
        const BlockRef anchor = find_block(source, rows, route, before);
        // Without a route argument the two ids may resolve to different pages, so the rows
        // themselves are compared. Two blocks outside all pages have equal empty routes and pass.
        if (moving.route != anchor.route)
            refuse(Kind::DifferentPages, ticked(id) + " and " + ticked(before) +
                                             " are not on the same page — a block moves within its page");
        const std::string text(span_text(source, moving));
        const std::string without = removed(source, moving);
        // The removal shifts offsets and may change blank lines, so the anchor's old position no
        // longer applies. An anchor nested inside the moved block went away with it, and this
        // lookup then refuses the move.
        const BlockRef again = find_block(without, list_block_spans(without), route, before);
        return splice(without, again.start_offset, again.start_offset, text + "\n\n");
    });
}

EditOutcome set_attr(std::string_view raw, const std::optional<std::string>& route, std::string_view id,
                     std::string_view key, std::string_view value)
{
    return guarded([&]() -> EditOutcome {
        check_key(key);
        // Only `id` has a restricted value; other keys take any text, which render_attr quotes
        // where needed.
        if (key == "id" && !is_valid_id(value))
            refuse(Kind::InvalidBlockId, "invalid block id " + ticked(value) +
                                             " — letters, digits, `-`, `_`, `.` and `:`, starting with a letter");
        const std::string source = normalise(raw);
        const BlockRef target = find_block(source, list_block_spans(source), route, id);
        const std::string_view line = line_at(source, target.start_offset);
        // Replaces the opener line alone. The size leaves out its LF, so the block's body stays
        // attached just as it was.
        return splice(source, target.start_offset, target.start_offset + line.size(), opener_with_attr(line, key, value));
    });
}

EditOutcome set_site_key(std::string_view raw, std::string_view key, std::string_view value)
{
    return guarded([&]() -> EditOutcome {
        check_key(key);
        const std::string source = normalise(raw);
        const std::vector<BlockRef> rows = list_block_spans(source);
        const auto site = std::find_if(rows.begin(), rows.end(),
                                       [](const BlockRef& r) { return r.name == "site" && r.depth == 0; });
        if (site == rows.end()) refuse(Kind::NoSiteBlock, "the document has no `::site` block to edit");
        // Collapsing white space keeps the entry on one line; a line break in the value would
        // otherwise start another line of the block.
        const std::string new_line = std::string(key) + ": " + collapse_white_space(value);
        const std::string_view block = span_text(source, *site);
        std::vector<std::string> lines;
        for (const text::Line& l : text::split_lines(block)) lines.emplace_back(block.substr(l.start, l.length));
        // A closer of any colon count ends the block: the new line goes in front of it.
        const bool closed = lines.size() > 1 && closer_length(text::trim(lines.back())) > 0;
        bool done = false;
        // Starts at 1 to leave the opener alone and stops before a closer. The first line whose
        // trimmed text before the colon equals the key is replaced whole, its indentation
        // included.
        for (std::size_t i = 1; i < lines.size() && !done; ++i) {
            if (closed && i + 1 == lines.size()) break;
            const std::size_t colon = lines[i].find(':');
            if (colon != std::string::npos && text::trim(std::string_view(lines[i]).substr(0, colon)) == key) {
                lines[i] = new_line;
                done = true;
            }
        }
        // A key not yet present goes last in the block. With the lines "::site", "name: A" and a
        // closer, setting lang to en puts "lang: en" between the last two.
        if (!done) lines.insert(closed ? lines.end() - 1 : lines.end(), new_line);
        return splice(source, site->start_offset, site->end_offset, join(lines, "\n"));
    });
}

EditOutcome set_text(std::string_view raw, const std::optional<std::string>& route, std::string_view id,
                     std::string_view new_text)
{
    return guarded([&]() -> EditOutcome {
        const std::string source = normalise(raw);
        const BlockRef target = find_block(source, list_block_spans(source), route, id);
        const std::string_view block = span_text(source, target);
        const std::vector<text::Line> lines = text::split_lines(block);
        // Looks for the first line after the opener that is neither blank, nor starts with "::",
        // nor is a key line. Lines of nested blocks lie within the span and are considered too.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string_view line = block.substr(lines[i].start, lines[i].length);
            const std::string_view t = text::trim(line);
            if (t.empty() || t.starts_with("::") || is_key_line(line)) continue;
            const std::string_view lead = line.substr(0, line.size() - text::trim_start(line).size());
            const std::string_view rest = line.substr(lead.size());
            std::size_t hashes = 0;
            while (hashes < rest.size() && rest[hashes] == '#') ++hashes;
            // Heading marks count only when a space follows the hashes: "  ## Old" set to "New"
            // gives "  ## New", whereas "#tag" is replaced entirely.
            const std::string_view marks =
                hashes > 0 && hashes < rest.size() && rest[hashes] == ' ' ? rest.substr(0, hashes + 1) : std::string_view();
            const std::size_t at = target.start_offset + lines[i].start;
            return splice(source, at, at + line.size(), std::string(lead) + std::string(marks) + collapse_white_space(new_text));
        }
        refuse(Kind::NoTextLine, "block " + ticked(id) + " (`::" + target.name + "`) has no text line to set — replace the block instead");
    });
}

std::variant<TextReplacement, EditError> replace_text(std::string_view raw, const std::optional<std::string>& route,
                                                      const std::optional<std::string>& id, std::string_view find,
                                                      std::string_view replacement)
{
    // Has its own try block because success returns a TextReplacement, which guarded cannot carry.
    try {
        const std::string source = normalise(raw);
        const std::string phrase = trimmed(find);
        std::vector<TextHit> hits = find_text(source, find);
        std::string scope;
        if (id) {
            const BlockRef target = find_block(source, list_block_spans(source), route, *id);
            // Keeps hits lying wholly inside the block, so a match that crosses its edge is
            // dropped. When an id is given, the route serves only to find that block.
            std::erase_if(hits, [&](const TextHit& h) {
                return h.start_offset < target.start_offset || h.end_offset > target.end_offset;
            });
            scope = " in block " + ticked(*id);
        } else if (route) {
            const std::vector<std::string> all = routes(source);
            if (std::find(all.begin(), all.end(), *route) == all.end())
                refuse(Kind::NoSuchPage, "no `::page` at route " + ticked(*route) + " — the routes are: " +
                                             (all.empty() ? "(none)" : join(all, ", ")));
            // Hits outside any page are dropped as well, since an empty route differs from the one
            // asked for.
            std::erase_if(hits, [&](const TextHit& h) { return h.route != route; });
            scope = " on page " + ticked(*route);
        }
        std::vector<TextHit> exact;
        for (const TextHit& h : hits)
            if (h.exact) exact.push_back(h);
        // Exact hits outrank the others: one exact and two inexact hits leave a pool of one, and
        // the replacement goes ahead. Inexact hits are used only when there is no exact one.
        const std::vector<TextHit>& pool = exact.empty() ? hits : exact;
        if (pool.empty())
            refuse(Kind::TextNotFound, ticked(phrase) + " was not found" + scope +
                                           " — find_text lists where a phrase is; quote it as the page shows it");
        if (pool.size() > 1)
            refuse(Kind::TextInSeveralPlaces, ticked(phrase) + " is in " + std::to_string(pool.size()) + " places" +
                                                  scope + ": " + candidates_words(pool) +
                                                  " — say which (its block id), or quote more of the text");
        const TextHit& hit = pool.front();
        const std::string inserted = collapse_white_space(replacement);
        // The hit and the replaced text describe the normalised source before the edit, so the
        // hit's end offset does not fit the new source if the lengths differ.
        return TextReplacement{splice(source, hit.start_offset, hit.end_offset, inserted), hit,
                               source.substr(hit.start_offset, hit.end_offset - hit.start_offset), inserted};
    } catch (const Refusal& r) {
        return r.error;
    }
}

std::string stamp_ids(std::string_view raw)
{
    std::string source = normalise(raw);
    const std::vector<BlockRef> rows = list_block_spans(source);
    std::map<std::optional<std::string>, std::set<std::string, std::less<>>> used;
    // All existing ids are gathered before any is handed out, so a block early on its page cannot
    // be given an id that a later one already has.
    for (const BlockRef& row : rows)
        if (row.id) used[row.route].insert(*row.id);
    std::vector<std::pair<std::size_t, std::string>> edits; // opener offset, new opener line
    for (const BlockRef& row : rows) {
        if (row.id || row.name == "site" || row.name == "page" || row.name == "markdown") continue;
        const std::string_view at = std::string_view(source).substr(row.start_offset);
        // An opener whose attribute text the parse could not read (it already writes an id, or its
        // bracket is never closed) is left alone: the stamped id would stay unread and every later
        // stamping would add another.
        const std::string_view opener = line_at(source, row.start_offset);
        if (name_after_colons(at).empty() || opener_has_id(opener) || !attrs_readable(opener)) continue;
        std::string id = next_free_id(row.name, used[row.route]);
        // Recorded at once, so the next block of the same name on this page gets the next free
        // number.
        used[row.route].insert(id);
        edits.emplace_back(row.start_offset, opener_with_attr(line_at(source, row.start_offset), "id", id));
    }
    // Rows are in document order, so going backwards changes only text behind the edits still to
    // come and their offsets stay right. Going forwards, the first longer opener would shift all
    // the others.
    for (auto it = edits.rbegin(); it != edits.rend(); ++it)
        source = splice(source, it->first, it->first + line_at(source, it->first).size(), it->second);
    return source;
}

EditOutcome apply(std::string_view source, const EditOp& op)
{
    return guarded([&]() -> EditOutcome {
        const std::optional<std::string> route = blank_is_none(op.route);
        const std::string name = trimmed(op.op);
        const auto field = [&](std::string_view key, const std::optional<std::string>& value) {
            return need(name, key, value);
        };
        // Passed on untrimmed and optional: a missing value sets an empty one, which set_attr
        // still refuses for the key `id`.
        const std::string value = op.value.value_or("");
        if (name == "replace") {
            // Separate declarations fix the order of the checks, so a missing `id` is reported
            // before a missing `source`. As arguments of one call they could be evaluated in
            // either order.
            const std::string id = field("id", op.id), block = field("source", op.source);
            return take(replace_block(source, route, id, block));
        }
        if (name == "insert_after") {
            const std::string id = field("id", op.id), block = field("source", op.source);
            return take(insert_after(source, route, id, block));
        }
        if (name == "remove") return take(remove_block(source, route, field("id", op.id)));
        if (name == "move") {
            const std::string id = field("id", op.id), before = field("before", op.before);
            return take(move_block(source, route, id, before));
        }
        if (name == "set_attr") {
            const std::string id = field("id", op.id), key = field("key", op.key);
            return take(set_attr(source, route, id, key, value));
        }
        if (name == "set_site_key") return take(set_site_key(source, field("key", op.key), value));
        if (name == "set_text") {
            const std::string id = field("id", op.id), text = field("text", op.text);
            return take(set_text(source, route, id, text));
        }
        if (name == "replace_text") {
            const std::string find = field("find", op.find);
            // A missing `replace` means empty text, which deletes the phrase found.
            auto outcome = replace_text(source, route, blank_is_none(op.id), find, op.replace.value_or(""));
            if (auto* error = std::get_if<EditError>(&outcome)) throw Refusal{*error};
            return std::get<TextReplacement>(std::move(outcome)).source;
        }
        if (name == "stamp_ids") return stamp_ids(source);
        refuse(Kind::NoSuchOp, "unknown edit op " + ticked(name) +
                                   " — one of replace, insert_after, remove, move, set_attr, set_site_key, set_text, "
                                   "replace_text, stamp_ids");
    });
}

EditOutcome apply_json(std::string_view source, std::string_view op_json)
{
    // The qualified name keeps std::apply out of the lookup, which the std::string_view argument
    // would otherwise bring in. read_op runs inside the lambda so that its refusals are returned
    // as well.
    return guarded([&]() -> EditOutcome { return edit::apply(source, read_op(op_json)); });
}

} // namespace vorn_parse::edit
