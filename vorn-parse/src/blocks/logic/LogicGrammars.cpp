/*
 * Reads the blocks for figures, progress, editors, data mounts and small logic declarations into
 * their structs. The bindings at the end call one parser per block kind; some read only
 * attributes, some only the body, some both. Body parsers work line by line and skip lines they
 * can't use, so a bad line costs one entry and not the block. Expressions and actions are copied
 * as text. Only parse_when goes back into block parsing, for its children, and so it alone needs
 * the resolve context.
 */
#include "vorn-parse/src/blocks/logic/LogicGrammars.h"

#include <algorithm>
#include <array>

#include "vorn-parse/src/blocks/BodyText.h"
#include "vorn-parse/src/blocks/containers/PageChildren.h"
#include "vorn-parse/src/blocks/models/ModelGrammars.h"
#include "vorn-parse/src/types/Block.h"

namespace vorn_parse {

namespace {
// The order must follow Trend, since positions are cast to the enum and back.
constexpr std::array<std::string_view, 3> kTrendWords = {"up", "down", "flat"};
}

std::string_view word(Trend v) { return kTrendWords[static_cast<std::size_t>(v)]; }

namespace blocks {

using body_text::ends_with;
using body_text::non_empty;
using body_text::starts_with;

namespace {

// A missing path and a refused one both come back absent. Callers whose field is a plain string
// turn that into an empty string.
std::optional<std::string> site_path(const AttrMap& attrs, std::string_view key) {
    auto written = attr_string(attrs, key);
    if (!written) return std::nullopt;
    return validate_source_path(*written);
}

// A missing attribute stays absent; a written one is stored only in the form safe_url returns.
// Used for links, where site_path is for source paths.
std::optional<std::string> gated_link(const AttrMap& attrs, std::string_view key) {
    auto value = attr_text(attrs, key);
    if (!value) return std::nullopt;
    return safe_url(*value);
}

}  // namespace

Metric parse_metric(const AttrMap& attrs, const Span& span) {
    Metric out;
    out.span = span;
    out.label = attr_string(attrs, "label").value_or("");
    out.value = attr_string(attrs, "value").value_or("");
    // The word must match exactly. Anything else leaves the trend absent, which differs from
    // "flat", a trend of its own.
    if (auto trend = attr_string(attrs, "trend"))
        for (std::size_t i = 0; i < kTrendWords.size(); ++i)
            if (*trend == kTrendWords[i]) out.trend = static_cast<Trend>(i);
    out.unit = attr_string(attrs, "unit");
    out.min = attr_string(attrs, "min");
    out.max = attr_string(attrs, "max");
    return out;
}

Editor parse_editor(const AttrMap& attrs, const Span& span) {
    Editor out;
    out.span = span;
    // Stays optional here, while dashboard and feed store an empty string when there is no usable
    // path.
    out.source = site_path(attrs, "source");
    out.lang = attr_string(attrs, "lang");
    out.preview = attr_is_true(attrs, "preview");
    return out;
}

Dashboard parse_dashboard(const AttrMap& attrs, const Span& span) {
    Dashboard out;
    out.span = span;
    out.source = site_path(attrs, "source").value_or("");
    out.refresh = attr_u32(attrs, "refresh");
    return out;
}

Feed parse_feed(const AttrMap& attrs, const Span& span) {
    Feed out;
    out.span = span;
    out.source = site_path(attrs, "source").value_or("");
    out.stream = attr_is_true(attrs, "stream");
    return out;
}

Compute parse_compute(const AttrMap& attrs, const Span& span) {
    Compute out;
    out.span = span;
    out.name = attr_text(attrs, "name").value_or("");
    out.expr = attr_text(attrs, "expr").value_or("");
    out.source = gated_link(attrs, "source");
    return out;
}

Schedule parse_schedule(const AttrMap& attrs, const Span& span) {
    Schedule out;
    out.span = span;
    out.bind = attr_text(attrs, "bind").value_or("");
    // Written out although the struct has the same default, because the assignment would otherwise
    // need a test for a missing attribute.
    out.tz = attr_text(attrs, "tz").value_or("viewer");
    out.title = attr_text(attrs, "title");
    out.body = attr_text(attrs, "body");
    out.link = gated_link(attrs, "link");
    return out;
}

// The body is kept untrimmed. The braces fill the members by position, so content must stay before
// span in the struct.
Summary parse_summary(std::string_view body, const Span& span) {
    return Summary{std::string(body), span};
}

CodeEditor parse_code_editor(const AttrMap& attrs, std::string_view body, const Span& span) {
    CodeEditor out;
    out.span = span;
    out.lang = attr_string(attrs, "lang");
    out.source = attr_string(attrs, "source");
    out.line_numbers = attr_is_true(attrs, "line-numbers");
    // Copied without trimming, since indentation and blank lines are part of code.
    out.content = std::string(body);
    return out;
}

Progress parse_progress(const AttrMap& attrs, std::string_view body, const Span& span) {
    Progress out;
    out.span = span;
    out.source = attr_string(attrs, "source");
    out.value = attr_string(attrs, "value");
    out.max = attr_string(attrs, "max");
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> marks = {
        {{"\u2713", "done"}, {"\u25CF", "active"}, {"\u25CB", "pending"}}};
    for (std::string_view raw : text::body_lines(body)) {
        std::string_view line = text::trim(raw);
        if (!starts_with(line, "- ")) continue;
        std::string_view t = text::trim(line.substr(2));
        // A step without a known mark keeps its full text and counts as pending.
        ProgressStep step{std::string(t), "pending"};
        // Each mark takes three bytes in UTF-8, so a shorter text can't end with one.
        if (t.size() > 2) {
            for (const auto& [mark, status] : marks) {
                if (ends_with(t, mark)) {
                    // Cuts by the mark's size in bytes, then trims the space that stood before it.
                    step = ProgressStep{std::string(text::trim(t.substr(0, t.size() - mark.size()))),
                                        std::string(status)};
                    break;
                }
            }
        }
        out.steps.push_back(std::move(step));
    }
    return out;
}

// Accepts two forms, with or without a leading "- ": 42 | Users, and 42 {label="Users"
// color="blue"}. Both give the value "42" and the label "Users"; only the second can carry a
// color.
Stats parse_stats(std::string_view body, const Span& span) {
    Stats out;
    out.span = span;
    for (std::string_view raw : text::body_lines(body)) {
        std::string_view line = text::trim(raw);
        if (line.empty()) continue;
        if (starts_with(line, "- ")) line.remove_prefix(2);
        // The bar form is tried first and is final: a line with a bar but an empty side is dropped
        // and isn't tried as the brace form.
        if (std::size_t bar = line.find('|'); bar != std::string_view::npos) {
            std::string_view value = text::trim(line.substr(0, bar));
            std::string_view label = text::trim(line.substr(bar + 1));
            if (!value.empty() && !label.empty())
                out.items.push_back(StatItem{std::string(value), std::string(label), std::nullopt});
            continue;
        }
        // Searches from the end, so a value may itself contain an opening brace.
        std::size_t brace = line.rfind('{');
        if (brace == std::string_view::npos) continue;
        std::string_view value = text::trim(line.substr(0, brace));
        std::string_view attrs = line.substr(brace + 1);
        while (!attrs.empty() && attrs.back() == '}') attrs.remove_suffix(1);
        auto label = extract_quoted_attr(attrs, "label");
        // Value and label are both required; a missing color is fine and stays absent.
        if (value.empty() || !label || label->empty()) continue;
        out.items.push_back(StatItem{std::string(value), *label, extract_quoted_attr(attrs, "color")});
    }
    return out;
}

// A heading opens a step, and the step is stored only when the next heading or the end of the body
// closes it, because its text isn't complete before then.
Steps parse_steps(std::string_view body, const Span& span) {
    Steps out;
    out.span = span;
    std::optional<StepItem> open;
    std::vector<std::string_view> collected;
    // Needs an open step, so callers test for one first. It stores the step and clears the
    // collected lines, so that they don't show up again in the next step.
    auto close = [&] {
        open->body = std::string(text::trim(body_text::join(collected, "\n")));
        out.steps.push_back(std::move(*open));
        // Moving the step out leaves the optional still holding a value, so it has to be reset to
        // count as closed.
        open.reset();
        collected.clear();
    };
    for (std::string_view raw : text::body_lines(body)) {
        std::string_view t = text::trim(raw);
        std::string_view heading;
        // The space after the hashes is required, so "# Title" and "#### Title" aren't headings
        // here and count as body text.
        if (starts_with(t, "### "))
            heading = text::trim(t.substr(4));
        else if (starts_with(t, "## "))
            heading = text::trim(t.substr(3));
        else {
            // Keeps the raw line and not the trimmed one, so indentation inside a step's text
            // survives; only the outer edges of the joined text are trimmed.
            collected.push_back(raw);
            continue;
        }
        if (open) close();
        StepItem step;
        // A heading of Mix {time="5 min"} gives the title "Mix" and the time "5 min".
        if (std::size_t at = heading.rfind("{time="); at != std::string_view::npos) {
            step.title = std::string(text::trim(heading.substr(0, at)));
            // Skips the six characters of "{time=". The closing brace has to go before the quotes,
            // since it stands behind the last quote.
            std::string_view time = heading.substr(at + 6);
            while (!time.empty() && time.back() == '}') time.remove_suffix(1);
            while (!time.empty() && time.front() == '"') time.remove_prefix(1);
            while (!time.empty() && time.back() == '"') time.remove_suffix(1);
            step.time = std::string(time);
        } else {
            step.title = std::string(heading);
        }
        open = std::move(step);
    }
    if (open) close();
    return out;
}

// Heading lines set a group that stays in force for the entries below it until the next heading
// line.
Timeline parse_timeline(const AttrMap& attrs, std::string_view body, const Span& span) {
    Timeline out;
    out.span = span;
    out.title = attr_string(attrs, "title");
    std::optional<std::string> group;
    for (std::string_view raw : text::body_lines(body)) {
        std::string_view line = text::trim(raw);
        if (line.empty()) continue;
        if (line.front() == '#') {
            // Any number of leading hashes is dropped. A line of hashes alone has no text left and
            // ends the current group, so later entries have none.
            std::string_view rest = text::trim(line.substr(line.find_first_not_of('#') == std::string_view::npos
                                                               ? line.size()
                                                               : line.find_first_not_of('#')));
            group = rest.empty() ? std::nullopt : std::optional<std::string>(rest);
            continue;
        }
        if (line.size() > 1 && (starts_with(line, "- ") || starts_with(line, "* "))) {
            line = text::trim(line.substr(2));
            if (line.empty()) continue;
        }
        TimelineEntry entry;
        entry.group = group;
        // The dash form is tried before the colon form, so a line that splits at a dash keeps its
        // colons inside the two parts.
        if (auto parts = split_dash(line)) {
            entry.when = non_empty(unbold(parts->first));
            entry.label = unbold(parts->second);
        } else if (std::size_t colon = line.find(": "); colon != std::string_view::npos) {
            entry.when = non_empty(unbold(text::trim(line.substr(0, colon))));
            entry.label = std::string(text::trim(line.substr(colon + 2)));
        } else {
            // With no separator the whole line is the label and the time stays absent.
            entry.label = std::string(line);
        }
        out.entries.push_back(std::move(entry));
    }
    return out;
}

// Each body line pairs an event with an action, split at the first colon: "change: set:theme"
// gives event "change" and action "set:theme". A line without a colon, or with an empty side, adds
// nothing.
Binding parse_binding(const AttrMap& attrs, std::string_view body, const Span& span) {
    Binding out;
    out.span = span;
    out.source = attr_string(attrs, "source").value_or("");
    out.target = attr_string(attrs, "target").value_or("");
    for (std::string_view raw : text::body_lines(body)) {
        std::string_view line = text::trim(raw);
        std::size_t colon = line.find(':');
        if (line.empty() || colon == std::string_view::npos) continue;
        std::string_view event = text::trim(line.substr(0, colon));
        std::string_view action = text::trim(line.substr(colon + 1));
        if (!event.empty() && !action.empty())
            out.events.push_back(BindingEvent{std::string(event), std::string(action)});
    }
    return out;
}

When parse_when(const AttrMap& attrs, std::string_view body, const Span& span,
                const ResolveContext& context) {
    When out;
    out.span = span;
    out.bind = attr_text(attrs, "bind");
    out.op = attr_text(attrs, "op");
    out.expr = attr_text(attrs, "expr");
    // Trimmed, unlike the other attributes here. A value left empty by the trimming is still
    // present, which differs from one that wasn't written.
    if (auto value = attr_string(attrs, "value")) out.value = std::string(text::trim(*value));
    // The body starts at some offset in the document, so the start of the content is passed along
    // with it. The nested parse gets context.deeper() in place of context, so that each level is
    // told apart from the one around it.
    out.children = parse_page_children_at(body, block_meta::content_start(span), context.deeper());
    return out;
}

namespace {

// Splits at the middle dot and drops empty pieces, so doubled, leading or trailing dots don't
// produce blank choices.
std::vector<std::string> dot_pieces(std::string_view s) {
    std::vector<std::string> out;
    for (std::string_view piece : body_text::split(s, "\u00B7")) {
        std::string_view t = text::trim(piece);
        if (!t.empty()) out.emplace_back(t);
    }
    return out;
}

}  // namespace

// Each bullet line is one row, read from the back: first the info suffix is cut off, then the rest
// is split into core and choices. The row - Fruit: apple · pear | info="Note: ripe" gives core
// "Fruit", two choices and the info "Note: ripe".
Picker parse_picker(const AttrMap& attrs, std::string_view body, const Span& span) {
    Picker out;
    out.span = span;
    out.bind = attr_text(attrs, "bind").value_or("");
    out.layout = attr_text(attrs, "layout").value_or("wheel");
    out.emoji = attr_flag(attrs, "emoji").value_or(true);
    for (std::string_view raw : text::body_lines(body)) {
        std::string_view line = text::trim(raw);
        if (!starts_with(line, "- ") && !starts_with(line, "* ")) continue;
        std::string_view t = text::trim(line.substr(2));
        PickerRow row;
        // Looks for the first bar that is followed by "info="; other bars before it stay part of
        // the text. This has to happen before the colon search, or a colon inside the info of a
        // row without a core would split the row.
        for (std::size_t bar = t.find('|'); bar != std::string_view::npos; bar = t.find('|', bar + 1)) {
            std::string_view after = text::trim_start(t.substr(bar + 1));
            if (!starts_with(after, "info=")) continue;
            std::string_view info = text::trim(after.substr(5));
            // When the text can't be unquoted it is used as written; an empty info is then stored
            // as absent.
            std::string unquoted = unquote_constraint(info).value_or(std::string(info));
            row.info = non_empty(std::move(unquoted));
            // Shortens the text the loop is searching, so the loop must end here: its bar position
            // belongs to the longer text.
            t = text::trim(t.substr(0, bar));
            break;
        }
        if (std::size_t colon = t.find(':'); colon != std::string_view::npos) {
            row.core = std::string(text::trim(t.substr(0, colon)));
            // A row with nothing before its colon is dropped, but one with nothing after it is
            // kept with no choices.
            if (row.core.empty()) continue;
            row.choices = dot_pieces(t.substr(colon + 1));
        } else {
            row.choices = dot_pieces(t);
            if (row.choices.empty()) continue;
            // The first piece serves as the core and also stays in the choices, so it counts
            // towards the tiers.
            row.core = row.choices.front();
        }
        out.rows.push_back(std::move(row));
    }
    // Must follow the loop over the lines, since the fallback counts the choices of the finished
    // rows.
    auto tiers = attr_usize(attrs, "tiers");
    if (tiers && *tiers > 0) {
        out.tiers = *tiers;
    } else {
        out.tiers = 1;
        // Rows with 3 and 5 choices give 5 tiers. Starting from 1 keeps the result positive when
        // there are no rows or no choices.
        for (const auto& row : out.rows) out.tiers = std::max(out.tiers, row.choices.size());
    }
    return out;
}

}  // namespace blocks
}  // namespace vorn_parse

namespace vorn_parse::blocks {

// The span points at a static array, so it stays valid after the return. The lambdas give parsers
// with different parameters one common signature and turn each result into a Block; a new block
// kind needs an entry here to be reached through this table.
std::span<const GrammarBinding> logic_grammars() {
    static const GrammarBinding bindings[] = {
    {BlockKind::binding, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_binding(attrs, body, span);
     }},
    {BlockKind::code_editor, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_code_editor(attrs, body, span);
     }},
    {BlockKind::compute, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
         return parse_compute(attrs, span);
     }},
    {BlockKind::dashboard, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
         return parse_dashboard(attrs, span);
     }},
    {BlockKind::editor, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
         return parse_editor(attrs, span);
     }},
    {BlockKind::feed, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
         return parse_feed(attrs, span);
     }},
    {BlockKind::metric, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
         return parse_metric(attrs, span);
     }},
    {BlockKind::picker, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_picker(attrs, body, span);
     }},
    {BlockKind::progress, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_progress(attrs, body, span);
     }},
    {BlockKind::schedule, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
         return parse_schedule(attrs, span);
     }},
    {BlockKind::stats, [](const AttrMap&, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_stats(body, span);
     }},
    {BlockKind::steps, [](const AttrMap&, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_steps(body, span);
     }},
    {BlockKind::summary, [](const AttrMap&, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_summary(body, span);
     }},
    {BlockKind::timeline, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_timeline(attrs, body, span);
     }},
    {BlockKind::when, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) -> Block {
         return parse_when(attrs, body, span, context);
     }},
    };
    return bindings;
}

}  // namespace vorn_parse::blocks
