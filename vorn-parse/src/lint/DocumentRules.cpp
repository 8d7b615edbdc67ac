/*
 * Checks a parsed document for problems in its front matter, its summary, its block tree and its
 * video sources. The front matter and summary rules pair parsed fields with source lines, which
 * supply body positions and places for edits. The tree rules visit blocks through walk_containers,
 * which covers part of the tree, or walk_blocks, which also enters split panes and flow steps. The
 * media rules reread attributes from the opener line, since parsing can drop a refused value. The
 * macro at the end wraps the checks as shared LintRule objects.
 */
#include "vorn-parse/src/lint/DocumentRules.h"

#include "vorn-parse/src/attrs/ParseAttrs.h"
#include "vorn-parse/src/citation/BuildContext.h"
#include "vorn-parse/src/media/Media.h"
#include "vorn-parse/src/mermaid_compat/MermaidCompat.h"
#include "vorn-parse/src/parse/OpeningDirective.h"
#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"
#include "vorn-parse/src/types/VornDoc.h"

#include <algorithm>
#include <array>

namespace vorn_parse::lint {
namespace {

using Findings = std::vector<Diagnostic>;
using MediaClass = media::MediaSrc::Class;

// Body text of the stub block that summary_stub_fix inserts.
constexpr std::string_view kSummaryPlaceholder = "TODO: add a one-paragraph summary.";
// Counted in lines from the first line of the body; a summary at this distance is already too far
// down.
constexpr std::size_t kSummaryLineLimit = 30;

// Adapts a plain check function to the LintRule interface and passes on both the parsed document
// and the source, since several checks need the two together.
class DocumentRule : public LintRule {
public:
    using Check = Findings (*)(const VornDoc& doc, std::string_view source);
    constexpr DocumentRule(std::string_view code, Check run) : code_(code), run_(run) {}
    std::string_view id() const override { return code_; }
    Findings check(const VornDoc& doc, std::string_view source) const override { return run_(doc, source); }

private:
    std::string_view code_;
    Check run_;
};

// The source's lines and, when the first is "---" and a later one too, the index of that closing line.
struct FrontLines {
    std::vector<text::Line> lines;
    std::optional<std::size_t> closing;
};

// Finds where front matter ends by looking at the text alone. Without an opening or a closing
// marker the index stays empty, and callers treat the document as having no front matter.
FrontLines front_lines(std::string_view source)
{
    FrontLines out{text::split_lines(source), std::nullopt};
    // Lines are trimmed before the comparison, so a marker with blanks around it still counts.
    const auto at = [&](std::size_t i) { return text::trim(source.substr(out.lines[i].start, out.lines[i].length)); };
    if (at(0) != "---") return out;
    for (std::size_t i = 1; i < out.lines.size(); ++i)
        if (at(i) == "---") {
            // Stops at the first marker after line one, so a later '---' in the body is not
            // mistaken for the end of front matter.
            out.closing = i;
            break;
        }
    return out;
}

std::string_view line_text(std::string_view source, const text::Line& line)
{
    return source.substr(line.start, line.length);
}

// Looks at the outermost blocks only, so a summary nested in a container does not count. The
// pointer refers into the document and is good only while that document exists unchanged.
const Block* first_top_level_summary(const VornDoc& doc)
{
    for (const Block& b : doc.blocks)
        if (b.is<Summary>()) return &b;
    return nullptr;
}

// ---- front matter

std::optional<Fix> summary_stub_fix(std::string_view source)
{
    // Without closed front matter there is no fixed place for the stub, so the finding goes out
    // without a fix.
    const FrontLines fl = front_lines(source);
    if (!fl.closing) return std::nullopt;
    // The stub goes after this line: the end of front matter, or the document title if one comes
    // directly next.
    std::size_t anchor = *fl.closing;
    for (std::size_t i = anchor + 1; i < fl.lines.size(); ++i) {
        const std::string_view line = line_text(source, fl.lines[i]);
        if (text::is_blank(line)) continue;
        const std::string_view lead = text::trim_start(line);
        // Only the first line with text is considered, and only a single '#' followed by a blank
        // makes it a title. A '## ' heading leaves the anchor at the front matter.
        if (lead.size() > 1 && lead.starts_with("# ")) anchor = i;
        break;
    }
    // One past the end of the anchor line, which skips its line break. If the anchor is the last
    // line and has no break, this lands beyond the source.
    const std::size_t offset = fl.lines[anchor].end() + 1;
    const std::string stub = "::summary\n" + std::string(kSummaryPlaceholder);
    // For a source of 7 characters that ends right after the closing marker, the offset is 8, so
    // the insertion is moved back to 7. With a final line break the size is 8 and the offset is
    // used unchanged.
    const bool at_end = offset > source.size();
    const std::size_t at = at_end ? source.size() : offset;
    const std::size_t line = anchor + 2;
    // The span is empty, so the edit inserts and replaces nothing. At the end of the source the
    // text starts with two breaks, one to finish the anchor line and one for the blank line after
    // it.
    return rule_fix("L010", "insert a '::summary' stub block near the top of the document",
                    {TextEdit{Span{line, line, at, at}, at_end ? "\n\n" + stub + "\n::" : "\n" + stub + "\n::\n"}});
}

// Applies only when front matter gives one of three document types. The finding has no span,
// because there is no block to point at.
Findings check_missing_summary(const VornDoc& doc, std::string_view source)
{
    if (!doc.front_matter || !doc.front_matter->doc_type) return {};
    const DocType type = *doc.front_matter->doc_type;
    if (type != DocType::doc && type != DocType::guide && type != DocType::plan) return {};
    if (first_top_level_summary(doc)) return {};
    return {diag_fix("L010", "Document of type '" + std::string(word_of(type)) + "' has no '::summary' block",
                     std::nullopt, summary_stub_fix(source))};
}

// Measures how many lines lie between the start of the body and the first outermost summary. A
// document with no summary is left to check_missing_summary.
Findings check_summary_near_top(const VornDoc& doc, std::string_view source)
{
    const Block* summary = first_top_level_summary(doc);
    if (!summary) return {};
    const FrontLines fl = front_lines(source);
    const std::size_t body_start = fl.closing ? *fl.closing + 2 : 1;
    const Span span = summary->span();
    // Clamped at zero because these numbers are unsigned and a summary above the body start would
    // wrap to a huge distance.
    const std::size_t distance = span.start_line > body_start ? span.start_line - body_start : 0;
    if (distance < kSummaryLineLimit) return {};
    return {diag_fix("L011",
                     "'::summary' block starts at line " + std::to_string(span.start_line) +
                         " — should appear within the first " + std::to_string(kSummaryLineLimit) +
                         " lines after front matter",
                     span, std::nullopt)};
}

// Guides need a confidence and an updated date, plans a status and a created date, and other types
// are not judged here. Missing fields are reported one by one, so a document can get two findings.
Findings check_required_front_matter(const VornDoc& doc, std::string_view source)
{
    if (!doc.front_matter || !doc.front_matter->doc_type) return {};
    const FrontMatter& fm = *doc.front_matter;
    const std::string type(word_of(*fm.doc_type));
    Findings out;
    const auto missing = [&](std::string_view field, std::optional<Fix> fix) {
        out.push_back(diag_fix("L030",
                               "Document of type '" + type + "' is missing required front matter field: " +
                                   std::string(field),
                               std::nullopt, std::move(fix)));
    };
    if (*fm.doc_type == DocType::guide) {
        if (!fm.confidence) missing("confidence", std::nullopt);
        // The fix derives the updated date from the created one, so it is requested only when a
        // created date exists.
        if (!fm.updated) missing("updated", fm.created ? derived_updated_fix(source) : std::nullopt);
    } else if (*fm.doc_type == DocType::plan) {
        if (!fm.status) missing("status", std::nullopt);
        if (!fm.created) missing("created", std::nullopt);
    }
    return out;
}

// A front matter field with the words it accepts, spelled exactly as they should be written.
struct FieldWords {
    std::string_view field;
    std::vector<std::string_view> words;
};

// Returns a reference to one table built on first use. check_enum_case calls this several times
// and compares the iterators, which works only because they all belong to the same array.
const std::array<FieldWords, 4>& enum_fields()
{
    // Words must be listed in lower case, because a written value is lowered and then has to match
    // one of them exactly.
    static const std::array<FieldWords, 4> fields{{
        {"type", {"doc", "guide", "conversation", "plan", "agent", "preference", "report", "proposal", "incident",
                  "review", "app", "manifest", "website", "web", "deck", "slides", "presentation", "paper",
                  "contract", "speci" "fication", "spreadsheet"}},
        {"status", {"draft", "active", "closed", "archived", "ratified"}},
        {"scope", {"personal", "workspace-private", "workspace", "repo", "public"}},
        {"confidence", {"low", "medium", "high"}},
    }};
    return fields;
}

// Strips every copy of the character from both ends, not just one matching pair.
std::string_view trim_char(std::string_view s, char c)
{
    while (!s.empty() && s.front() == c) s.remove_prefix(1);
    while (!s.empty() && s.back() == c) s.remove_suffix(1);
    return s;
}

// Reports values that are wrong only in their letter case, such as 'Draft' for 'draft'. A value
// that is still unknown after lowering is left alone, because there is no word to replace it with.
// It reads the source lines since the edit needs the exact place of the value.
Findings check_enum_case(const VornDoc&, std::string_view source)
{
    const FrontLines fl = front_lines(source);
    if (!fl.closing) return {};
    Findings out;
    for (std::size_t i = 1; i < *fl.closing; ++i) {
        const std::string_view line = line_text(source, fl.lines[i]);
        // Indented lines belong to a nested value, so only keys at the very start of a line are
        // compared with the table.
        if (line.empty() || text::trim_start(line).size() != line.size()) continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view key = text::trim(line.substr(0, colon));
        const auto field = std::find_if(enum_fields().begin(), enum_fields().end(),
                                        [&](const FieldWords& f) { return f.field == key; });
        if (field == enum_fields().end()) continue;
        const std::string_view written = text::trim(line.substr(colon + 1));
        // Double quotes are removed first and then single ones, so a quoted value is compared by
        // its bare word.
        const std::string_view value = trim_char(trim_char(written, '"'), '\'');
        const auto is_word = [&](std::string_view v) {
            return std::find(field->words.begin(), field->words.end(), v) != field->words.end();
        };
        // An empty value or one that already matches needs no change.
        if (value.empty() || is_word(value)) continue;
        const std::string lowered = text::to_lower(text::trim(value));
        if (!is_word(lowered)) continue;
        // Skips the colon and the blanks after it. In 'status:  Draft' the colon is at 6 and two
        // blanks follow, so the value starts 9 characters into the line.
        const std::size_t value_start = fl.lines[i].start + colon + 1 + (line.substr(colon + 1).size() -
                                                                         text::trim_start(line.substr(colon + 1)).size());
        // Uses the length with the quotes included, so the edit replaces a quoted value together
        // with its quotes by the bare word.
        const std::size_t value_end = value_start + written.size();
        // The finding marks the whole line, while the edit below covers the value alone.
        const Span line_span{i + 1, i + 1, fl.lines[i].start, fl.lines[i].end()};
        out.push_back(diag_fix(
            "L031",
            "Front matter field '" + std::string(key) + "' has value '" + std::string(value) + "' — should be '" +
                lowered + "'",
            line_span,
            rule_fix("L031", "normalize '" + std::string(key) + "' value to '" + lowered + "'",
                     {TextEdit{Span{i + 1, i + 1, value_start, value_end}, lowered}})));
    }
    return out;
}

// ---- the block tree

// Pre-order through the container children only (no split-pane panes, no flow steps) or, with
// `flow_steps`, through the children of flow steps as well.
template <typename Visit> void walk_containers(const std::vector<Block>& blocks, bool flow_steps, Visit& visit)
{
    // The visitor is taken by plain reference, so callers must pass a named lambda; a temporary
    // would not bind. A block is visited before its children.
    for (const Block& b : blocks) {
        visit(b);
        if (const auto* children = citation::children_of(b)) walk_containers(*children, flow_steps, visit);
        // Flow steps are followed here separately from the container children, and the flag is
        // passed down so that nested flows are treated alike.
        if (flow_steps)
            if (const auto* flow = b.get_if<Flow>())
                for (const FlowStep& step : flow->steps) walk_containers(step.children, flow_steps, visit);
    }
}

// An attribute value as written on the block's opener line: the grammars drop sources the URL
// policy refuses, but the media rules judge the text the author wrote.
std::optional<std::string> written_attr(std::string_view source, const Span& span, std::string_view key)
{
    // Taking a substring that starts beyond the end would throw, so an offset outside the source
    // yields nothing.
    if (span.start_offset >= source.size()) return std::nullopt;
    std::string_view line = source.substr(span.start_offset);
    // Cuts at the first line break, so only attributes on the opener's own line are seen. When
    // there is no break, the rest of the source is used.
    line = line.substr(0, line.find('\n'));
    const auto opener = opening_directive(text::trim(line));
    if (!opener || opener->attrs_text.empty()) return std::nullopt;
    const AttrsResult attrs = parse_attrs(opener->attrs_text);
    const auto* map = std::get_if<AttrMap>(&attrs);
    if (!map) return std::nullopt;
    const auto it = map->find(key);
    if (it == map->end()) return std::nullopt;
    // Only text values are returned; a number or a boolean is treated as if the attribute had not
    // been written.
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::nullopt;
}

// Treats a blank value as absent, so an empty poster= or video= is not judged as a bad reference.
std::optional<std::string> written_non_blank(std::string_view source, const Span& span, std::string_view key)
{
    auto value = written_attr(source, span, key);
    if (value && text::is_blank(*value)) return std::nullopt;
    return value;
}

// Runs the diagram translator only to collect its notes about constructs it skipped; the
// translation itself is not used.
Findings check_mermaid(const VornDoc& doc, std::string_view)
{
    Findings out;
    auto visit = [&](const Block& b) {
        const auto* diagram = b.get_if<Diagram>();
        if (!diagram) return;
        const auto translation = mermaid_compat::translate(diagram->diagram_type, diagram->content);
        // No translation means there are no notes to report, so the diagram passes without
        // findings.
        if (!translation) return;
        // The note counts lines within the diagram, so its number goes into the message while the
        // span marks the whole block.
        for (const auto& note : translation->notes)
            out.push_back(diag_fix("L040",
                                   "Mermaid construct not translated (diagram line " + std::to_string(note.line) +
                                       "): " + note.construct,
                                   diagram->span, std::nullopt));
    };
    walk_containers(doc.blocks, false, visit);
    return out;
}

// Checks the direct children of an app shell: work slots need a tab bar, navigator slots need a
// kind, and presets may seat only declared slots.
Findings check_panels(const VornDoc& doc, std::string_view)
{
    Findings out;
    auto visit = [&](const Block& b) {
        const auto* shell = b.get_if<AppShell>();
        if (!shell) return;
        // Collected in a pass of its own, before any preset is checked, so a preset may name a
        // slot that is declared after it.
        std::vector<std::string_view> declared;
        for (const Block& child : shell->children)
            if (const auto* slot = child.get_if<PanelSlot>(); slot && !slot->kind.empty()) declared.push_back(slot->kind);
        for (const Block& child : shell->children) {
            if (const auto* slot = child.get_if<PanelSlot>()) {
                // The tab bar has to be a direct child of the slot; one nested deeper does not
                // satisfy this.
                if (slot->role == PanelSlotRole::work &&
                    std::none_of(slot->children.begin(), slot->children.end(),
                                 [](const Block& c) { return c.is<TabBar>(); }))
                    out.push_back(diag_fix("L045",
                                           "'::panel-slot[role=work kind=" + slot->kind +
                                               "]' has no '::tab-bar' — a Desk needs its strip, even empty",
                                           slot->span, std::nullopt));
                if (slot->role == PanelSlotRole::navigator && slot->kind.empty())
                    out.push_back(diag_fix("L045",
                                           "'::panel-slot[role=navigator]' names no kind= — a seat must say which "
                                           "navigator fills it",
                                           slot->span, std::nullopt));
            } else if (const auto* preset = child.get_if<Preset>()) {
                // Reported for each undeclared name, so one preset can give several findings.
                for (const std::string& name : preset->slots)
                    if (std::find(declared.begin(), declared.end(), name) == declared.end())
                        out.push_back(diag_fix("L045",
                                               "'::preset[name=" + preset->name + "]' seats slot '" + name +
                                                   "' but no '::panel-slot' in this shell declares kind=" + name,
                                               preset->span, std::nullopt));
            }
        }
    };
    walk_containers(doc.blocks, false, visit);
    return out;
}

// Both the single and the double equals sign are accepted. The message in check_backends lists
// these words by hand, so change the two together.
constexpr std::array<std::string_view, 9> kWhenOperators{"==", "!=", "<", "<=", ">", ">=", "=", "in", "contains"};

// Exact comparison, with letter case counted and no trimming.
template <std::size_t N> bool one_of(std::string_view word, const std::array<std::string_view, N>& words)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Tests models, pickers, conditions and flows for values that are missing or not in the accepted
// set. All findings share one code and carry no fix.
Findings check_backends(const VornDoc& doc, std::string_view)
{
    Findings out;
    const auto add = [&](std::string message, const Span& span) {
        out.push_back(diag_fix("L046", std::move(message), span, std::nullopt));
    };
    auto visit = [&](const Block& b) {
        if (const auto* model = b.get_if<Model>()) {
            if (!one_of(model->owner, std::array<std::string_view, 3>{"viewer", "workspace", "public"}))
                add("'::model[name=" + model->name + "]' owner='" + model->owner +
                        "' is not one of viewer, workspace, public",
                    model->span);
        } else if (const auto* picker = b.get_if<Picker>()) {
            if (!one_of(picker->layout, std::array<std::string_view, 3>{"wheel", "grid", "list"}))
                add("'::picker[bind=" + picker->bind + "]' layout='" + picker->layout +
                        "' is not one of wheel, grid, list",
                    picker->span);
            const std::string tiers = std::to_string(picker->tiers);
            // With tiers=3, a row of 5 choices is reported and a row of 3 or fewer passes.
            for (const PickerRow& row : picker->rows)
                if (row.choices.size() > picker->tiers)
                    add("'::picker[bind=" + picker->bind + "]' row '" + row.core + "' has " +
                            std::to_string(row.choices.size()) + " choices but tiers=" + tiers +
                            " shows only the first " + tiers,
                        picker->span);
        } else if (const auto* when = b.get_if<When>()) {
            // Either form of predicate is enough. The operator is tested separately, so a block
            // with no predicate and a bad operator gets two findings.
            if (!when->bind && !when->expr)
                add("'::when' has no predicate — give it bind= (with op= and value=) or expr=", when->span);
            if (when->op && !one_of(*when->op, kWhenOperators))
                add("'::when' op='" + *when->op + "' is not one of == != < <= > >= = in contains", when->span);
        } else if (const auto* flow = b.get_if<Flow>()) {
            if (!flow->model) add("'::flow' names no model= — it has no record to write", flow->span);
        }
    };
    // Passes true so that blocks inside flow steps are checked too, unlike in the mermaid and
    // panel rules.
    walk_containers(doc.blocks, true, visit);
    return out;
}

// Reports videos whose source is empty or unusable. It walks the whole tree, so videos in split
// panes and flow steps are included.
Findings check_video_source(const VornDoc& doc, std::string_view source)
{
    Findings out;
    walk_blocks(doc.blocks, [&](const Block& b) {
        const auto* video = b.get_if<Video>();
        if (!video) return;
        // A missing source and one that is not text both become an empty string before they are
        // classified.
        const std::string src = written_attr(source, video->span, "src").value_or("");
        switch (media::classify_media_src(src).kind) {
        case MediaClass::Empty:
            out.push_back(diag_fix("L047",
                                   "'::video' has no src= — give it media:<file-id>, a site path or an https: URL",
                                   video->span, std::nullopt));
            break;
        case MediaClass::Unusable:
            out.push_back(diag_fix("L047",
                                   "'::video' src='" + src +
                                       "' is not a usable source — use media:<file-id>, a site path or an https: URL",
                                   video->span, std::nullopt));
            break;
        // Other kinds are not reported here; video_findings deals with malformed media references
        // and with posters given as videos.
        default: break;
        }
    });
    return out;
}

// Why a poster cannot be drawn, or nothing when it can.
std::optional<std::string_view> poster_problem(std::string_view poster)
{
    // The returned text is the end of a sentence: callers put the block and the quoted poster
    // value in front of it.
    const media::MediaSrc c = media::classify_media_src(poster);
    switch (c.kind) {
    case MediaClass::Media:
        // A media reference serves as a poster only when it names the poster of a file, not the
        // file itself.
        if (c.poster) return std::nullopt;
        return "names a file, not its poster — write media:<file-id>/poster";
    case MediaClass::Https:
    case MediaClass::Path: return std::nullopt;
    case MediaClass::BadMedia: return "is not a media:<file-id>/poster reference";
    case MediaClass::Empty:
    case MediaClass::Unusable: break;
    }
    return "is not a usable picture source";
}

bool has_text(const std::optional<std::string>& s)
{
    return s && !text::is_blank(*s);
}

// Collects advice for one video: a wrong kind of media reference, a poster problem and missing
// describing text. These are independent, so one video can produce several findings.
void video_findings(const Video& video, std::string_view source, Findings& out)
{
    const auto add = [&](std::string message) { out.push_back(diag_fix("L048", std::move(message), video.span, std::nullopt)); };
    const std::string src = written_attr(source, video.span, "src").value_or("");
    const media::MediaSrc c = media::classify_media_src(src);
    if (c.kind == MediaClass::BadMedia)
        add("'::video' src='" + src + "' is not a media:<file-id> reference — the placeholder is drawn");
    else if (c.kind == MediaClass::Media && c.poster)
        add("'::video' src='" + src + "' names a poster, not a video — drop '/poster'");
    // A written poster is judged by its own value. Only when there is none does autoplay matter,
    // and then only for https and path sources.
    if (const auto poster = written_non_blank(source, video.span, "poster")) {
        if (const auto why = poster_problem(*poster)) add("'::video' poster='" + *poster + "' " + std::string(*why));
    } else if ((c.kind == MediaClass::Https || c.kind == MediaClass::Path) && video.autoplay) {
        add("'::video' autoplays with no poster= — reduced motion and a slow network show an empty box");
    }
    // A description is asked for only when the source is of a kind that can be shown, so a broken
    // source does not draw this finding as well.
    const bool playable = c.kind == MediaClass::Media || c.kind == MediaClass::Https || c.kind == MediaClass::Path;
    if (playable && !has_text(video.labels->alt) && !has_text(video.labels->caption))
        add("'::video' has neither alt= nor caption= — say what the video shows");
}

// A hero may have no video at all, so only a written, non-blank value is judged. The poster is
// checked on its own, even when there is no video.
void hero_findings(const Hero& hero, std::string_view source, Findings& out)
{
    const auto add = [&](std::string message) { out.push_back(diag_fix("L048", std::move(message), hero.span, std::nullopt)); };
    if (const auto video = written_non_blank(source, hero.span, "video")) {
        const media::MediaSrc c = media::classify_media_src(*video);
        // A media reference that names a poster is refused here, because a video is expected in
        // this place.
        const bool usable = c.kind == MediaClass::Https || c.kind == MediaClass::Path ||
                            (c.kind == MediaClass::Media && !c.poster);
        if (!usable) add("'::hero' video='" + *video + "' is not a usable source — the hero keeps its picture");
    }
    if (const auto poster = written_non_blank(source, hero.span, "poster"))
        if (const auto why = poster_problem(*poster)) add("'::hero' poster='" + *poster + "' " + std::string(*why));
}

// Walks the full tree and hands each video or hero to its own function, which appends to the
// shared list. Findings therefore follow document order.
Findings check_video_authoring(const VornDoc& doc, std::string_view source)
{
    Findings out;
    walk_blocks(doc.blocks, [&](const Block& b) {
        if (const auto* video = b.get_if<Video>()) video_findings(*video, source, out);
        else if (const auto* hero = b.get_if<Hero>()) hero_findings(*hero, source, out);
    });
    return out;
}

} // namespace

// Visits a block before its contents, then its container children, the left and right panes of a
// split, and the steps of a flow. The visitor gets references into the tree, which must not be
// changed during the walk.
void walk_blocks(const std::vector<Block>& blocks, const std::function<void(const Block&)>& visit)
{
    for (const Block& b : blocks) {
        visit(b);
        if (const auto* children = citation::children_of(b)) walk_blocks(*children, visit);
        if (const auto* split = b.get_if<SplitPane>()) {
            walk_blocks(split->left, visit);
            walk_blocks(split->right, visit);
        }
        if (const auto* flow = b.get_if<Flow>())
            for (const FlowStep& step : flow->steps) walk_blocks(step.children, visit);
    }
}

// Builds the rule on the first call and keeps it to the end of the program, so the returned
// reference stays valid.
#define VORN_DOCUMENT_RULE(function, code, check)                                                                      \
    const LintRule& function()                                                                                         \
    {                                                                                                                  \
        static const DocumentRule rule(code, check);                                                                   \
        return rule;                                                                                                   \
    }
// The code given here is what id() returns, while the findings carry the code written inside the
// check, so the two must agree.
VORN_DOCUMENT_RULE(missing_summary, "L010", check_missing_summary)
VORN_DOCUMENT_RULE(summary_not_near_top, "L011", check_summary_near_top)
VORN_DOCUMENT_RULE(missing_required_front_matter, "L030", check_required_front_matter)
VORN_DOCUMENT_RULE(front_matter_enum_case, "L031", check_enum_case)
VORN_DOCUMENT_RULE(mermaid_construct_skipped, "L040", check_mermaid)
VORN_DOCUMENT_RULE(panels_layout_shape, "L045", check_panels)
VORN_DOCUMENT_RULE(backends_shape, "L046", check_backends)
VORN_DOCUMENT_RULE(video_source_unusable, "L047", check_video_source)
VORN_DOCUMENT_RULE(video_authoring, "L048", check_video_authoring)
#undef VORN_DOCUMENT_RULE

} // namespace vorn_parse::lint
