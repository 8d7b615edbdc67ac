// Markdown rules of the text, knowledge, media, data, table and chart kinds, and of the kinds that
// render to nothing.
#include "vorn-parse/src/render_md/MdRules.h"
#include "vorn-parse/src/render_md/MdText.h"
#include "vorn-parse/src/render_md/RenderMd.h"

#include "vorn-parse/src/blocks/builtin/BuiltinBlocks.h"
#include "vorn-parse/src/blocks/commerce/CommerceBlocks.h"
#include "vorn-parse/src/blocks/containers/ContainerBlocks.h"
#include "vorn-parse/src/blocks/conversation/ConversationBlocks.h"
#include "vorn-parse/src/blocks/data/DataBlocks.h"
#include "vorn-parse/src/blocks/devcards/DevCardBlocks.h"
#include "vorn-parse/src/blocks/logic/LogicBlocks.h"
#include "vorn-parse/src/blocks/manifest/ManifestBlocks.h"
#include "vorn-parse/src/blocks/marketing/MarketingBlocks.h"
#include "vorn-parse/src/blocks/navigation/NavigationBlocks.h"
#include "vorn-parse/src/blocks/slides/SlideBlocks.h"
#include "vorn-parse/src/blocks/text/TextBlocks.h"
#include "vorn-parse/src/citation/CiteContext.h"
#include "vorn-parse/src/media/Media.h"

#include <array>

namespace vorn_parse::render_md {
namespace {

// The enumerator's number is the index, so the array must follow the order of ChartType, with
// values 0 to 7. Adding or moving an enumerator means changing this list as well.
std::string_view chart_type_label(ChartType type)
{
    static constexpr std::array<std::string_view, 8> labels{"Line", "Bar", "Pie", "Area", "Scatter", "Donut",
                                                           "Stacked Bar", "Radar"};
    return labels[static_cast<std::size_t>(type)];
}

// Each mark brings its own leading space, so callers append it directly and an absent trend leaves
// no gap.
std::string_view trend_mark(const std::optional<Trend>& trend)
{
    if (!trend) return "";
    switch (*trend) {
    case Trend::Up: return " ↑";
    case Trend::Down: return " ↓";
    case Trend::Flat: return " →";
    }
    // Reached only by a value that matches none of the three enumerators.
    return "";
}

} // namespace

// Indexed by the enumerator's number like the chart labels, so the seven names must keep the order
// of CalloutType.
std::string_view callout_type_label(CalloutType type)
{
    static constexpr std::array<std::string_view, 7> labels{"Info", "Warning", "Danger", "Tip", "Note", "Success",
                                                           "Context"};
    return labels[static_cast<std::size_t>(type)];
}

// Kinds that render to nothing: presentation settings, reference definitions, speaker notes.
std::string md_rule(const Style&) { return {}; }
std::string md_rule(const Css&) { return {}; }
std::string md_rule(const Preset&) { return {}; }
std::string md_rule(const Cite&) { return {}; }
std::string md_rule(const Notes&) { return {}; }

std::string md_rule(const Callout& b)
{
    // The title joins the type on the first quoted line, as in "> **Warning**: Mind the gap". With
    // empty content that line is the whole result.
    std::string head = "**" + std::string(callout_type_label(b.callout_type)) + "**";
    if (b.title) head += ": " + *b.title;
    Lines lines{"> " + head};
    push_prefixed(lines, "> ", b.content);
    return join_lines(lines);
}

// Without a language the opening marker stands bare.
std::string md_rule(const Code& b) { return fence(opt(b.language), b.content); }

std::string md_rule(const Decision& b)
{
    std::string head = "> **Decision** (" + std::string(word(b.status)) + ")";
    if (b.date) head += " (" + *b.date + ")";
    Lines lines{head};
    push_prefixed(lines, "> ", b.content);
    return join_lines(lines);
}

std::string md_rule(const Metric& b)
{
    // With all parts present this reads "**Users**: 40 k ↑"; unit and trend each drop out together
    // with their space.
    std::string out = "**" + b.label + "**: " + b.value;
    if (b.unit) out += " " + *b.unit;
    out += trend_mark(b.trend);
    return out;
}

std::string md_rule(const Summary& b)
{
    Lines lines;
    for (const std::string_view line : text_lines(b.content)) lines.push_back("> *" + std::string(line) + "*");
    return join_lines(lines);
}

std::string md_rule(const Quote& b)
{
    Lines lines;
    push_prefixed(lines, "> ", b.content);
    // The bare ">" makes the attribution a paragraph of its own while it stays inside the quote.
    if (b.attribution) lines.push_back(">\n> — " + *b.attribution);
    return join_lines(lines);
}

std::string md_rule(const Details& b)
{
    // The content goes in unchanged below the title, so Markdown inside it still takes effect.
    return "**" + (b.title ? *b.title : std::string("Details")) + "**\n\n" + b.content;
}

std::string md_rule(const Divider& b) { return b.label ? "--- " + *b.label + " ---" : std::string("---"); }

std::string md_rule(const Footnote& b)
{
    const std::string content = trimmed(b.content);
    // The id gets its own parentheses in front, "(3) text"; without one the whole note is wrapped
    // instead, "(text)".
    return b.id ? "(" + *b.id + ") " + content : "(" + content + ")";
}

std::string md_rule(const Toc&) { return "*Table of Contents*"; }

std::string md_rule(const Tasks& b)
{
    Lines lines;
    for (const TaskItem& item : b.items) {
        // A finished task with an assignee gives "- [x] Ship it @ops"; an open one has a space
        // between the brackets.
        std::string line = std::string("- [") + (item.done ? "x" : " ") + "] " + item.text;
        if (item.assignee) line += " @" + *item.assignee;
        lines.push_back(std::move(line));
    }
    return join_lines(lines);
}

std::string md_rule(const AiGenerated& b)
{
    std::string text = "AI-generated";
    if (b.model) text += " by " + *b.model;
    if (b.date) text += " on " + *b.date;
    // The review state is written in both cases, while model and date appear only when known:
    // "AI-generated by m1, not reviewed".
    text += b.reviewed ? ", reviewed" : ", not reviewed";
    Lines lines{"> *" + text + "*", ">"};
    push_prefixed(lines, "> ", b.content);
    return join_lines(lines);
}

std::string md_rule(const AiContext& b)
{
    // The inside is collected in full before any fence is written, because the marker's length
    // depends on all of it.
    Lines inner;
    if (b.model) inner.push_back("model: " + *b.model);
    if (b.tokens) inner.push_back("tokens: " + std::to_string(*b.tokens));
    // This line has no condition, so the fence is never empty.
    inner.push_back(std::string("loaded: ") + (b.loaded ? "true" : "false"));
    const std::string content = trimmed(b.content);
    if (!content.empty()) {
        inner.emplace_back();
        // The content goes in as one element even if it spans several lines; push_fenced joins
        // before measuring, so a backquote run on a later line still lengthens the marker.
        inner.push_back(content);
    }
    Lines lines;
    push_fenced(lines, "", inner);
    return join_lines(lines);
}

std::string md_rule(const Turn& b)
{
    // The second element is a blank quoted line that keeps the speaker apart from what was said.
    Lines lines{b.time ? "> **" + b.participant + "** (" + *b.time + ")" : "> **" + b.participant + "**", ">"};
    push_prefixed(lines, "> ", b.content);
    return join_lines(lines);
}

std::string md_rule(const Output& b) { return fence("", b.content); }

std::string md_rule(const Figure& b)
{
    const std::string image = "![" + opt(b.alt) + "](" + b.src + ")";
    return b.caption ? image + "\n*" + *b.caption + "*" : image;
}

std::string md_rule(const Video& b)
{
    // Read without a test, so every Video must arrive with its labels set.
    const VideoLabels& labels = *b.labels;
    Lines lines;
    // The picture needs both steps to succeed: a poster for this source, and a URL for that
    // poster. If either gives nothing, the image line is left out and the rest still follows.
    if (const auto poster = media::effective_poster(b.src, b.poster))
        if (const auto url = media::media_url(*poster, media::MediaUse::Poster))
            lines.push_back("![" + opt(labels.alt) + "](" + *url + ")");
    if (labels.caption) lines.push_back("*" + *labels.caption + "*");
    // Alt text is used only when the caption is absent. A caption that is present but empty does
    // not fall back to it and ends up as "Video".
    std::string label = labels.caption ? *labels.caption : opt(labels.alt);
    if (label.empty()) label = "Video";
    // When no URL comes back, the label is still shown, but as plain text without a link.
    if (const auto url = media::media_url(b.src, media::MediaUse::Video))
        lines.push_back("[Video: " + label + "](" + *url + ")");
    else
        lines.push_back("Video: " + label);
    return join_lines(lines);
}

std::string md_rule(const Diagram& b)
{
    // The type goes into the fence's info string: "flow" gives "diagram-flow", an empty type just
    // "diagram".
    const std::string code = fence(b.diagram_type.empty() ? std::string("diagram") : "diagram-" + b.diagram_type,
                                   b.content);
    return b.title ? "**" + *b.title + "**\n\n" + code : code;
}

std::string md_rule(const Data& b)
{
    const DataInfo& info = *b.info;
    std::optional<std::string> note;
    // A source of white space alone counts as none. A stated row count wins over the number of
    // rows held, so 3 rows with a count of 500 read "500 rows".
    if (info.source && !trimmed(*info.source).empty())
        note = std::to_string(info.row_count ? *info.row_count : b.rows.size()) + " rows · open as spreadsheet";
    // Without headers no table is written, even if there are rows; only the note remains, or an
    // empty string.
    if (b.headers.empty()) return note.value_or("");
    Lines lines;
    push_pipe_table(lines, b.headers, b.rows);
    if (note) {
        // Without this blank line the note would be read as one more table row.
        lines.emplace_back();
        lines.push_back(*note);
    }
    return join_lines(lines);
}

std::string md_rule(const Alternatives& b)
{
    Lines lines;
    // Only the header and rule lines depend on the headers; unlike in the Data rule, the rows are
    // written either way.
    if (!b.headers.empty()) {
        lines.push_back(table_row(b.headers));
        lines.push_back(table_rule(b.headers.size()));
    }
    for (const auto& row : b.rows) lines.push_back(table_row(row));
    return join_lines(lines);
}

std::string md_rule(const Chart& b)
{
    std::string head = "**" + std::string(chart_type_label(b.chart_type)) + " Chart";
    head += b.title ? " — " + *b.title + "**" : std::string("**");
    // With no data at hand the result names the source and the period instead of drawing a table,
    // and returns here.
    if (!b.data) {
        std::string out = head;
        if (b.period) out += " (" + *b.period + ")";
        return out + "\nSource: `" + b.source + "`";
    }
    const ChartData& data = *b.data;
    // A blank line parts the head from the table: a table cannot interrupt a paragraph for every reader.
    std::string out = head + "\n\n| | ";
    for (std::size_t i = 0; i < data.series.size(); ++i) {
        if (i) out += " | ";
        out += table_cell(data.series[i].name);
    }
    // One column for the labels plus one per series: two series give "|---|---|---|", matching the
    // header line with its empty first cell.
    out += " |\n|---|";
    for (std::size_t i = 0; i < data.series.size(); ++i) out += "---|";
    // The labels decide how many rows there are; values beyond the last label are not shown.
    for (std::size_t row = 0; row < data.labels.size(); ++row) {
        out += "\n| " + table_cell(data.labels[row]) + " | ";
        for (std::size_t i = 0; i < data.series.size(); ++i) {
            if (i) out += " | ";
            const auto& values = data.series[i].values;
            // A series shorter than the labels leaves its cell empty, so later columns stay in
            // place. Labels Q1, Q2 with series {1, 2.5} and {4} give "| Q1 | 1 | 4 |" and "| Q2 |
            // 2.5 |  |".
            if (row < values.size()) out += number(values[row]);
        }
        out += " |";
    }
    return out;
}

std::string render_bibliography_md(std::optional<Format> style)
{
    return citation::with_active([&](const citation::CiteContext* context) {
        const auto list = citation::reference_list_for(context, style);
        // Nothing is written only when both heading and entries are missing. The explicit
        // std::string() gives both returns of the lambda the same type, which its deduced return
        // type requires.
        if (list.entries.empty() && list.heading.empty()) return std::string();
        Lines lines{"## " + list.heading};
        const bool numbered = citation::is_numeric_style(list.style);
        // Entries of a numeric style are written as they come; those of other styles become list
        // items.
        for (const auto& [key, entry] : list.entries) lines.push_back(numbered ? entry : "- " + entry);
        return join_lines(lines);
    });
}

std::string md_rule(const Bibliography& b) { return render_bibliography_md(b.style); }

std::string md_rule(const Tabs& b)
{
    std::vector<std::string> parts;
    // Plain Markdown has no tabs, so all panels are written one below the other, each under its
    // label as a heading.
    for (const TabPanel& tab : b.tabs) parts.push_back("### " + tab.label + "\n\n" + tab.content);
    return join(parts, "\n\n");
}

std::string md_rule(const Columns& b)
{
    std::vector<std::string> parts;
    for (const ColumnContent& column : b.columns) parts.push_back(column.content);
    // The blank line before the rule is needed: "---" directly below a column's last line would
    // make that line a heading.
    return join(parts, "\n\n---\n\n");
}

std::string md_rule(const Deck& b)
{
    Lines lines{"**Deck Configuration**"};
    for (const auto& [key, value] : b.entries) lines.push_back("- " + key + ": " + value);
    return join_lines(lines);
}

} // namespace vorn_parse::render_md
