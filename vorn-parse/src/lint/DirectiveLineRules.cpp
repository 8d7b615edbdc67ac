/*
 * Reads source text line by line and reports style problems in how block directives are written,
 * often with text edits that repair them. Most checks go through for_each_opener, which hands them
 * a parsed opener and the full line list, while the own-line and nesting checks scan the lines
 * themselves and skip literal ones. Positions found in a trimmed line must be turned back into
 * source offsets before they go into an edit. The checks are plain functions that keep nothing
 * between runs, and the macro at the end wraps them as LintRule objects that ignore the parsed
 * document.
 */
#include "vorn-parse/src/lint/DirectiveLineRules.h"

#include "vorn-parse/src/attrs/ParseAttrs.h"
#include "vorn-parse/src/lint/AttrSpans.h"
#include "vorn-parse/src/lint/LineRuleSupport.h"
#include "vorn-parse/src/registry/BlockRegistry.h"
#include "vorn-parse/src/text/Decimal.h"
#include "vorn-parse/src/text/Unicode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace vorn_parse::lint {
namespace {

using Findings = std::vector<Diagnostic>;

// Scans the whole source before the first call, so a callback can look ahead in the line list for
// the closer of its opener. The list is local to this function, so a callback must copy whatever
// it wants to keep.
template <typename Each> void for_each_opener(std::string_view source, Each each)
{
    const std::vector<ScanLine> lines = scan_lines(source);
    for (const ScanLine& line : lines)
        if (auto opener = opener_line(line)) each(*opener, lines);
}

// Folds missing attribute text and text that does not parse into one empty result, so callers skip
// both alike.
std::optional<AttrMap> read_attrs(std::string_view attrs_text)
{
    if (attrs_text.empty()) return std::nullopt;
    AttrsResult result = parse_attrs(attrs_text);
    // The result is local, so its map is moved out rather than copied.
    if (auto* map = std::get_if<AttrMap>(&result)) return std::move(*map);
    return std::nullopt;
}

// A text as is, a number in its decimal form, a boolean as its word; nothing for null.
std::optional<std::string> value_text(const AttrValue& value)
{
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* n = std::get_if<double>(&value)) return text::write_decimal(*n);
    // A boolean still becomes a word, so check_layout can report layout=true as an unknown value
    // instead of passing over it.
    if (const auto* b = std::get_if<bool>(&value)) return std::string(*b ? "true" : "false");
    return std::nullopt;
}

std::string join(const std::vector<std::string_view>& words)
{
    std::string out;
    for (std::string_view w : words) {
        if (!out.empty()) out += ", ";
        out += w;
    }
    return out;
}

bool starts_with_white_space(std::string_view s)
{
    // Decodes the first code point instead of testing one byte, so a white space character of
    // several bytes is judged whole. The empty test must come first, since there is nothing to
    // decode at position 0.
    return !s.empty() && text::is_white_space(text::decode_at(s, 0).code);
}

// Adapts a plain check function to the LintRule interface. The rule has no state beyond its code
// and function pointer, so one shared instance can serve repeated runs.
class LineRule : public LintRule {
public:
    using Check = Findings (*)(std::string_view source);
    // The code is kept as a view, not copied, so it must outlive the rule; the macro below passes
    // string literals.
    constexpr LineRule(std::string_view code, Check run) : code_(code), run_(run) {}
    std::string_view id() const override { return code_; }
    Findings check(const VornDoc&, std::string_view source) const override { return run_(source); }

private:
    std::string_view code_;
    Check run_;
};

// Works out the heading that should stand in for the opener, then builds one fix that rewrites or
// deletes the opener and deletes its closer. The text between the two lines is not touched.
Findings check_section(std::string_view source)
{
    Findings out;
    for_each_opener(source, [&](const OpenerLine& o, const std::vector<ScanLine>& lines) {
        if (o.directive.name != "section") return;
        const std::string_view attrs = o.directive.attrs_text;
        const std::string_view rest = text::trim(o.after_attrs());
        std::optional<std::string> r;
        if (!attrs.empty()) {
            // Text after the attributes is kept: '::section[title=A] B' becomes '## A' with 'B' on
            // the next line. When the attributes give no heading, that text becomes the heading
            // itself.
            if (auto h = section_heading(attrs)) r = rest.empty() ? *h : *h + "\n" + std::string(rest);
            else if (!rest.empty()) r = "## " + std::string(rest);
        } else if (!rest.empty()) {
            // A detached bracket group counts as attributes only when it fills the rest of the
            // line. For '[1] Intro' the group ends at index 2 while the last index is 8, so the
            // result is '## [1] Intro'.
            if (rest.front() == '[') {
                const auto end = bracket_group_end(rest, 0, '[', ']');
                if (end && *end == rest.size() - 1) r = section_heading(rest);
                else r = "## " + std::string(rest);
            } else if (rest.front() != '{') {
                r = "## " + std::string(rest);
            }
        }
        const ScanLine& line = *o.line;
        std::vector<TextEdit> edits;
        std::string description;
        if (r) {
            edits.push_back(replace(line, line.offset, line.offset + line.raw.size(), *r));
            // The replacement can hold two lines, so the description quotes only the part before
            // the first line break.
            description = "replace '::section' with '" + r->substr(0, r->find('\n')) + "'";
        } else {
            edits.push_back(delete_line(line, source));
            description = "remove '::section' wrapper without a title";
        }
        // The closer is removed in the same fix as the opener, otherwise a closer that matches no
        // block would be left behind. If no closer is found, the fix changes the opener line
        // alone.
        if (const auto closer = matching_closer_idx(lines, line.index, o.directive.colons))
            edits.push_back(delete_line(lines[*closer], source));
        out.push_back(diag_fix("L001", "'::section' block used — prefer a markdown '##' heading", line_span(line),
                               rule_fix("L001", description, std::move(edits))));
    });
    return out;
}

// Deletes the opener line and, when there is one, its matching closer, in a single fix. The lines
// between them stay as written.
Findings check_table(std::string_view source)
{
    Findings out;
    for_each_opener(source, [&](const OpenerLine& o, const std::vector<ScanLine>& lines) {
        if (o.directive.name != "table") return;
        std::vector<TextEdit> edits{delete_line(*o.line, source)};
        if (const auto closer = matching_closer_idx(lines, o.line->index, o.directive.colons))
            edits.push_back(delete_line(lines[*closer], source));
        out.push_back(diag_fix("L002", "'::table' block used — prefer a markdown pipe table", line_span(*o.line),
                               rule_fix("L002", "remove the '::table' wrapper, keeping the table content",
                                        std::move(edits))));
    });
    return out;
}

// Looks only at the character directly after the name, so '::note {a=1}' with a blank before the
// brace does not match. check_own_line uses the same test to leave such lines to check_curly.
bool followed_by_brace(const OpenerLine& o)
{
    return o.name_end < o.line->trimmed.size() && o.line->trimmed[o.name_end] == '{';
}

// Reports an opener whose name is directly followed by a brace. The fix swaps just the two brace
// characters, so the attribute text between them keeps its spelling.
Findings check_curly(std::string_view source)
{
    Findings out;
    for_each_opener(source, [&](const OpenerLine& o, const std::vector<ScanLine>&) {
        if (!followed_by_brace(o)) return;
        std::optional<Fix> fix;
        // In '::note{a=1}' the braces are at 6 and 10 of the trimmed line, and o.at turns both
        // into source offsets. Without a closing brace the finding is still reported, but carries
        // no fix.
        if (const auto close = bracket_group_end(o.line->trimmed, o.name_end, '{', '}'))
            fix = rule_fix("L003", "rewrite {curly} attribute braces to [square] brackets",
                           {replace(*o.line, o.at(o.name_end), o.at(o.name_end) + 1, "["),
                            replace(*o.line, o.at(*close), o.at(*close) + 1, "]")});
        out.push_back(diag_fix("L003",
                               "Block attributes use {curly} braces — use [square] brackets: ::" + o.directive.name +
                                   "[...]",
                               line_span(*o.line), std::move(fix)));
    });
    return out;
}

// An empty name gives the message for a bare run of colons, which then reads '::'.
std::string own_line_message(std::string_view name)
{
    return "Block directive '::" + std::string(name) +
           "' has content on the same line — openers and closers must be on their own line";
}

// Covers two shapes: an opener with content after its attributes, and a bare run of colons
// followed by content. Both fixes put the content on its own line by replacing the white space
// before it with a line break.
Findings check_own_line(std::string_view source)
{
    Findings out;
    for (const ScanLine& line : scan_lines(source)) {
        if (line.literal) continue;
        if (const auto o = opener_line(line)) {
            // check_curly and check_section already report these openers, and their fixes edit the
            // same line, so a second finding here would compete with them.
            if (followed_by_brace(*o) || o->directive.name == "section") continue;
            const std::string_view rest = o->after_attrs();
            if (text::is_blank(rest)) continue;
            const std::string_view after_blank = text::trim_start(rest);
            // Index in the trimmed line of the first character after the attributes that is not
            // white space.
            const std::size_t bracket = o->attrs_end + text::leading_white_space(rest);
            std::vector<TextEdit> edits;
            std::string description;
            // A bracket group set off by white space is taken as misplaced attributes only when
            // the opener has none of its own. The search runs on the whole trimmed line, so the
            // group end is an index into that line, not into the rest.
            const auto group = o->directive.attrs_text.empty() && starts_with_white_space(rest) &&
                                       after_blank.front() == '['
                                   ? bracket_group_end(line.trimmed, bracket, '[', ']')
                                   : std::nullopt;
            if (group) {
                // In '::note [a=1] Hi' the name ends at 6, the bracket opens at 7 and closes at
                // 11. Removing 6 to 7 attaches the group, and replacing 12 to 13 with a line break
                // moves 'Hi' down.
                edits.push_back(replace(line, o->at(o->name_end), o->at(bracket), ""));
                const std::string_view tail = line.trimmed.substr(*group + 1);
                // With nothing after the group, attaching it is the whole repair, and a second
                // edit would only add an empty line.
                if (!text::is_blank(tail))
                    edits.push_back(replace(line, o->at(*group + 1), o->at(*group + 1 + text::leading_white_space(tail)), "\n"));
                description = "attach the '[...]' attributes to '::" + o->directive.name + "'";
            } else {
                // When content touches the attributes with no white space between, this range is
                // empty and the line break is simply inserted.
                edits.push_back(replace(line, o->at(o->attrs_end), o->at(bracket), "\n"));
                description = "move the content after '::" + o->directive.name + "' to its own line";
            }
            out.push_back(diag_fix("L004", own_line_message(o->directive.name), line_span(line),
                                   rule_fix("L004", description, std::move(edits))));
            continue;
        }
        const std::string_view t = line.trimmed;
        std::size_t colons = 0;
        while (colons < t.size() && t[colons] == ':') ++colons;
        // A plain closer passes because nothing follows its colons. Colons that run straight into
        // other text are also left alone, since white space must come between them and the
        // content.
        if (colons < 2 || !starts_with_white_space(t.substr(colons)) || text::is_blank(t.substr(colons))) continue;
        // The colons were counted in the trimmed line, so the indent has to be added back. For '
        // :: Hi' starting at offset 100 the indent is 2, the edit starts at 104 and replaces one
        // blank.
        const std::size_t lw = line.raw.size() - text::trim_start(line.raw).size();
        const std::size_t from = line.offset + lw + colons;
        const TextEdit edit = replace(line, from, from + text::leading_white_space(t.substr(colons)), "\n");
        out.push_back(diag_fix("L004", own_line_message(""), line_span(line),
                               rule_fix("L004", "move the content after '::' to its own line", {edit})));
    }
    return out;
}

// Keeps a stack with the colon counts of the open blocks, innermost last. A closer must equal one
// of these counts, and an opener may have at most one colon more than the block around it; fewer
// is accepted.
Findings check_nesting(std::string_view source)
{
    Findings out;
    std::vector<std::size_t> stack;
    for (const ScanLine& line : scan_lines(source)) {
        if (line.literal) continue;
        const std::size_t lw = line.raw.size() - text::trim_start(line.raw).size();
        if (const std::size_t n = closer_length(line.trimmed)) {
            // The search runs from the innermost block outward, so when two open blocks have the
            // same count the inner one is closed.
            const auto it = std::find(stack.rbegin(), stack.rend(), n);
            if (it != stack.rend()) {
                // A closer also ends the blocks still open inside the one it matches: with 2, 3, 4
                // on the stack, a closer of 3 leaves only 2. A reverse iterator's base lies one
                // past its element, hence the step back.
                stack.erase(std::prev(it.base()), stack.end());
                continue;
            }
            // An unmatched closer leaves the stack as it is, so the following lines are still
            // judged against the same open blocks.
            std::optional<Fix> fix;
            if (!stack.empty()) {
                const std::size_t top = stack.back();
                fix = rule_fix("L005", "rewrite closer to " + std::to_string(top) + " colons to match the innermost open block",
                               {replace(line, line.offset + lw, line.offset + lw + n, std::string(top, ':'))});
            } else {
                fix = rule_fix("L005", "remove closing directive that matches no open block", {delete_line(line, source)});
            }
            out.push_back(diag_fix("L005",
                                   "Nesting colon count inconsistent with actual depth: closing directive with " +
                                       std::to_string(n) + " colons does not match any open block",
                                   line_span(line), std::move(fix)));
        } else if (const std::size_t c = opener_colon_count(line.trimmed)) {
            // At the top level two colons are allowed. Inside a block of 2 the limit is 3, so an
            // opener written with 5 is reported and its fix reduces it to 3.
            const std::size_t allowed = stack.empty() ? 2 : stack.back() + 1;
            if (c > allowed) {
                const std::string counts = std::to_string(c) + " to " + std::to_string(allowed);
                out.push_back(diag_fix(
                    "L005",
                    "Nesting colon count inconsistent with actual depth: block opened with " + std::to_string(c) +
                        " colons but nesting depth here allows at most " + std::to_string(allowed),
                    line_span(line),
                    rule_fix("L005", "reduce opener colons from " + counts,
                             {replace(line, line.offset + lw, line.offset + lw + c, std::string(allowed, ':'))})));
            }
            // The count as written is pushed, even when it was too high, so a closer with the same
            // number of colons still finds its opener.
            stack.push_back(c);
        }
    }
    return out;
}

// Turns the bytes into code points so that edit_distance counts a character of several bytes as
// one change.
std::u32string code_points(std::string_view s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto d = text::decode_at(s, i);
        out += d.code;
        i += d.length;
    }
    return out;
}

// Counts the insertions, deletions and substitutions needed to turn one text into the other, with
// a single row in place of a full table. Swapping two neighbours costs 2, so 'ntoe' is 2 away from
// 'note'.
std::size_t edit_distance(const std::u32string& a, const std::u32string& b)
{
    // After round i, row[j] is the distance between the first i characters of a and the first j of
    // b. The starting row is the cost of building b from nothing.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // This cell is about to be overwritten, but its old value is the diagonal neighbour
            // for the next column, so it has to be saved first.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Finds the one known name closest to the given name, at most 2 edits away. It gives nothing when
// no name is that close or when several share the best distance, because the result is used as an
// automatic rename.
std::optional<std::string> suggestion_for(std::string_view name)
{
    const std::u32string wanted = code_points(name);
    std::optional<std::string> best;
    // One above the accepted maximum, so the first name within 2 edits always becomes the best so
    // far.
    std::size_t best_distance = 3;
    bool tied = false;
    for (const std::string& known : KNOWN_BLOCK_NAMES()) {
        // Subtracts the smaller size from the larger because an unsigned difference would wrap
        // around. Names that differ too much in length are dropped before the costlier distance is
        // computed.
        const std::size_t diff = known.size() > name.size() ? known.size() - name.size() : name.size() - known.size();
        if (diff > 2) continue;
        const std::size_t d = edit_distance(wanted, code_points(known));
        if (d > 2) continue;
        // A strictly closer name clears an earlier tie: distances 2, 2, 1 choose the third name,
        // while 1, 1 ends with no suggestion.
        if (d < best_distance) {
            best_distance = d;
            best = known;
            tied = false;
        } else if (d == best_distance) {
            tied = true;
        }
    }
    return tied ? std::nullopt : best;
}

// Reports an opener whose name is neither known nor tolerated. The rename is offered as a fix only
// when suggestion_for finds a single closest name.
Findings check_unknown_name(std::string_view source)
{
    // These names are accepted without a finding, whether or not the registry has them.
    // Suggestions are drawn from the registry alone, so adding a name here does not make it a
    // suggestion.
    static constexpr std::array<std::string_view, 12> kTolerated{
        "table", "action-items", "column", "deck", "deploy_urls", "info-card", "presenter-notes", "reference-def",
        "references", "slide", "speaker-notes", "step"};
    Findings out;
    for_each_opener(source, [&](const OpenerLine& o, const std::vector<ScanLine>&) {
        const std::string& name = o.directive.name;
        if (KNOWN_BLOCK_NAMES().contains(name) ||
            std::find(kTolerated.begin(), kTolerated.end(), name) != kTolerated.end())
            return;
        const auto suggestion = suggestion_for(name);
        std::optional<Fix> fix;
        // The edit covers just the name, so colons and attributes stay as they are.
        if (suggestion)
            fix = rule_fix("L020", "rename '::" + name + "' to '::" + *suggestion + "'",
                           {replace(*o.line, o.at(o.name_pos), o.at(o.name_end), *suggestion)});
        out.push_back(diag_fix("L020",
                               "Unknown block '::" + name + "'" +
                                   (suggestion ? " — did you mean '::" + *suggestion + "'?" : std::string()),
                               line_span(*o.line), std::move(fix)));
    });
    return out;
}

// Ties one attribute of one block to its accepted words and to the fallback that the message
// names. The accepted words must be in lower case, since values are lowered before the comparison.
struct LayoutRow {
    std::string_view block;
    std::string_view attr;
    std::vector<std::string_view> allowed;
    std::string_view fallback;
};

// Goes through the written attributes and looks up a row for each, so one opener can produce
// several findings. They carry no fix.
Findings check_layout(std::string_view source)
{
    static const std::vector<std::string_view> kPanes{"tabs", "rail", "sidebar", "panels"};
    static const LayoutRow kRows[] = {
        {"page", "layout", {"default", "hero", "cards", "split"}, "default"},
        {"app-shell", "layout", {"sidebar-main-panel", "tabs", "adaptive", "panels"}, "sidebar-main-panel"},
        {"app-shell", "mobile", kPanes, "tabs"},
        {"app-shell", "tablet", kPanes, "rail"},
        {"app-shell", "desktop", kPanes, "sidebar"},
    };
    Findings out;
    for_each_opener(source, [&](const OpenerLine& o, const std::vector<ScanLine>&) {
        const std::string& name = o.directive.name;
        if (name != "page" && name != "app-shell") return;
        const auto attrs = read_attrs(o.directive.attrs_text);
        if (!attrs) return;
        for (const auto& [key, value] : *attrs) {
            const LayoutRow* row = nullptr;
            for (const LayoutRow& r : kRows)
                if (r.block == name && r.attr == key) row = &r;
            if (!row) continue;
            const auto written = value_text(value);
            if (!written) continue;
            // Case and surrounding white space are ignored, so ' Hero ' passes as 'hero', while
            // the message quotes the value as written. An empty value is not reported.
            const std::string word = text::ascii_lower(text::trim(*written));
            if (word.empty() || std::find(row->allowed.begin(), row->allowed.end(), word) != row->allowed.end()) continue;
            out.push_back(diag_fix("L041",
                                   "Unknown " + key + " value '" + *written + "' on '::" + name + "' — degraded to '" +
                                       std::string(row->fallback) + "' (expected one of: " + join(row->allowed) + ")",
                                   line_span(*o.line), std::nullopt));
        }
    });
    return out;
}

// Decides from the parsed attributes whether to report, then searches the raw line for the exact
// place to edit. The finding therefore stands even when no edit can be placed.
Findings check_desktop_only(std::string_view source)
{
    static constexpr std::string_view kKey = "desktop-only";
    Findings out;
    for_each_opener(source, [&](const OpenerLine& o, const std::vector<ScanLine>&) {
        // Passes over openers without this text before any parsing is done, which also leaves out
        // the bare flag written without an equals sign.
        if (o.line->trimmed.find("desktop-only=") == std::string_view::npos) return;
        const auto attrs = read_attrs(o.directive.attrs_text);
        if (!attrs) return;
        const auto it = attrs->find(kKey);
        // Only the boolean true counts; a text or number value compares unequal and is left alone.
        if (it == attrs->end() || it->second != AttrValue(true)) return;
        // The attribute itself, found outside quoted values; fixed only when written exactly so.
        std::optional<Fix> fix;
        const std::string_view raw = o.line->raw;
        for (const AttrSpan& span : opener_attr_spans(raw)) {
            if (span.attr_key != kKey) continue;
            // Steps back from the value over the equals sign and the 12 characters of the key. In
            // '::note[desktop-only=true]' the value starts at 20, so the key starts at 7. These
            // are positions in the raw line, so adding the line offset is enough.
            const std::size_t key_start = span.value_start - 1 - kKey.size();
            if (raw.substr(key_start, span.value_end - key_start) == "desktop-only=true")
                fix = rule_fix("L042", "rewrite 'desktop-only=true' as 'classes=desktop'",
                               {replace(*o.line, o.line->offset + key_start, o.line->offset + span.value_end,
                                        "classes=desktop")});
            // Only the first span with this key is considered, whether or not it could be fixed.
            break;
        }
        out.push_back(diag_fix("L042", "'desktop-only=true' is deprecated — use 'classes=desktop'", line_span(*o.line),
                               std::move(fix)));
    });
    return out;
}

// Remembers the line where each id was first used and reports later uses. Ids need to be unique
// only within a page, so the map is cleared at every page opener, before the page's own id is
// recorded.
Findings check_duplicate_id(std::string_view source)
{
    Findings out;
    std::map<std::string, std::size_t, std::less<>> first_line;
    for_each_opener(source, [&](const OpenerLine& o, const std::vector<ScanLine>&) {
        if (o.directive.name == "page") first_line.clear();
        const auto attrs = read_attrs(o.directive.attrs_text);
        if (!attrs) return;
        const auto it = attrs->find("id");
        if (it == attrs->end()) return;
        // Text is trimmed and a number is written in decimal form, so both kinds share one set of
        // ids. A boolean or null leaves this empty and the block is skipped.
        std::string id;
        if (const auto* s = std::get_if<std::string>(&it->second)) id = std::string(text::trim(*s));
        else if (const auto* n = std::get_if<double>(&it->second)) id = text::write_decimal(*n);
        if (id.empty()) return;
        const std::size_t line_number = o.line->index + 1;
        const auto [seen, fresh] = first_line.emplace(id, line_number);
        if (fresh) return;
        out.push_back(diag_fix("L043",
                               "Duplicate block id '" + id + "' on '::" + o.directive.name + "' — first used on line " +
                                   std::to_string(seen->second) + "; ids must be unique within a page",
                               line_span(*o.line), std::nullopt));
    });
    return out;
}

// Accepts a whole number of zero or more, given either as a number or as text made of digits. An
// absent attribute and an unusable value give the same answer.
bool usable_count(const AttrMap& attrs, std::string_view key)
{
    const auto it = attrs.find(key);
    if (it == attrs.end()) return false;
    // Infinity passes the first two tests, so the finite test is needed as well; a NaN already
    // fails the comparison with zero.
    if (const auto* n = std::get_if<double>(&it->second)) return *n >= 0 && std::floor(*n) == *n && std::isfinite(*n);
    const auto* s = std::get_if<std::string>(&it->second);
    if (!s) return false;
    std::string_view t = text::trim(*s);
    // One plus sign is allowed. A second one fails the digit test below, and a plus sign alone
    // leaves an empty text.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty() || t.size() > 20) return false;
    unsigned long long value = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return false;
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Tests before multiplying, because unsigned arithmetic would wrap silently. With 64 bits
        // and the digit 5, a value of 1844674407370955161 still fits, but with the digit 6 it does
        // not.
        if (value > (~0ULL - digit) / 10) return false;
        value = value * 10 + digit;
    }
    return true;
}

// Reports a data block that names a source but lacks a usable row or column count. Blocks whose
// source is absent, blank or not text are not judged.
Findings check_data_counts(std::string_view source)
{
    Findings out;
    for_each_opener(source, [&](const OpenerLine& o, const std::vector<ScanLine>&) {
        if (o.directive.name != "data") return;
        const auto attrs = read_attrs(o.directive.attrs_text);
        if (!attrs) return;
        const auto it = attrs->find("source");
        const auto* src = it == attrs->end() ? nullptr : std::get_if<std::string>(&it->second);
        if (!src || text::is_blank(*src)) return;
        const bool rows = usable_count(*attrs, "rows");
        const bool cols = usable_count(*attrs, "cols");
        if (rows && cols) return;
        // Names just the counts that failed; rows=-1 is reported as missing in the same way as no
        // rows at all.
        const char* missing = !rows && !cols ? "rows= or cols=" : !rows ? "rows=" : "cols=";
        out.push_back(diag_fix("L044",
                               "'::" + o.directive.name + "' has source='" + std::string(text::trim(*src)) + "' but no " +
                                   missing + " — add rows= and cols= so the count line can be rendered",
                               line_span(*o.line), std::nullopt));
    });
    return out;
}

} // namespace

// Builds the heading from the title, or from the headline when there is no title attribute. A
// title that is present but blank gives no heading, even if a headline exists. For example,
// title=Setup with level=3 gives '### Setup'.
std::optional<std::string> section_heading(std::string_view attrs_text)
{
    const auto attrs = read_attrs(attrs_text);
    if (!attrs) return std::nullopt;
    auto it = attrs->find("title");
    if (it == attrs->end()) it = attrs->find("headline");
    if (it == attrs->end()) return std::nullopt;
    std::optional<std::string> title;
    if (const auto* s = std::get_if<std::string>(&it->second)) title = *s;
    else if (const auto* n = std::get_if<double>(&it->second)) title = text::write_decimal(*n);
    if (!title || text::is_blank(*title)) return std::nullopt;
    // Level 2 stands unless the attribute is a whole number from 1 to 6, so level=9, level=2.5 or
    // a level given as text still produces '##'.
    std::size_t level = 2;
    if (const auto lv = attrs->find("level"); lv != attrs->end())
        if (const auto* n = std::get_if<double>(&lv->second); n && std::floor(*n) == *n && *n >= 1 && *n <= 6)
            level = static_cast<std::size_t>(*n);
    return std::string(level, '#') + " " + *title;
}

// The rule is a static local, built on the first call and kept to the end of the program, so
// callers may hold on to the reference.
#define VORN_LINE_RULE(function, code, check)                                                                          \
    const LintRule& function()                                                                                         \
    {                                                                                                                  \
        static const LineRule rule(code, check);                                                                       \
        return rule;                                                                                                   \
    }
// Each check also writes its code into its own findings, so a code changed here must be changed
// there too.
VORN_LINE_RULE(section_block_used, "L001", check_section)
VORN_LINE_RULE(table_block_used, "L002", check_table)
VORN_LINE_RULE(curly_attr_braces, "L003", check_curly)
VORN_LINE_RULE(directive_not_on_own_line, "L004", check_own_line)
VORN_LINE_RULE(nesting_colon_mismatch, "L005", check_nesting)
VORN_LINE_RULE(unknown_block_name, "L020", check_unknown_name)
VORN_LINE_RULE(unknown_layout_value, "L041", check_layout)
VORN_LINE_RULE(deprecated_desktop_only, "L042", check_desktop_only)
VORN_LINE_RULE(duplicate_block_id, "L043", check_duplicate_id)
VORN_LINE_RULE(data_source_without_counts, "L044", check_data_counts)
#undef VORN_LINE_RULE

} // namespace vorn_parse::lint
