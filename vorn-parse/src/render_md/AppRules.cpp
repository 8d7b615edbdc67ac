// Markdown rules of the app chrome, data view, conversation, editor and logic kinds: most have no
// meaning outside a live app, so they show as a short description.
#include "vorn-parse/src/render_md/MdRules.h"
#include "vorn-parse/src/render_md/MdText.h"
#include "vorn-parse/src/render_md/Overloaded.h"

#include "vorn-parse/src/blocks/builtin/BuiltinBlocks.h"
#include "vorn-parse/src/blocks/chrome/ChromeBlocks.h"
#include "vorn-parse/src/blocks/conversation/ConversationBlocks.h"
#include "vorn-parse/src/blocks/devcards/DevCardBlocks.h"
#include "vorn-parse/src/blocks/lists/ListBlocks.h"
#include "vorn-parse/src/blocks/logic/LogicBlocks.h"
#include "vorn-parse/src/blocks/navigation/NavigationBlocks.h"
#include "vorn-parse/src/blocks/text/TextBlocks.h"

namespace vorn_parse::render_md {
namespace {

std::string_view list_display_label(ListDisplay display)
{
    switch (display) {
    case ListDisplay::Card: return "cards";
    case ListDisplay::Table: return "table";
    case ListDisplay::Compact: return "compact list";
    }
    // Reached only by a value that no case names; it then reads as cards.
    return "cards";
}

// Matches the exact lower-case words; a status other than "done" and "active", misspelt ones
// included, gets the open circle.
std::string_view progress_mark(std::string_view status)
{
    if (status == "done") return "✓";
    if (status == "active") return "●";
    return "○";
}

} // namespace

std::string md_rule(const Toolbar& b)
{
    Lines lines;
    if (b.title) lines.push_back("**" + *b.title + "**");
    for (const ToolbarItem& item : b.items) {
        // The generic lambda takes the item kinds that have no lambda of their own and writes
        // nothing, so they vanish from the list. The three typed lambdas win over it because a
        // non-template overload is preferred on an equal match.
        std::visit(Overloaded{
                       [&](const toolbar::Button& x) { lines.push_back("- " + (x.label ? *x.label : "Button")); },
                       [&](const toolbar::Badge& x) { lines.push_back("- [" + x.value + "]"); },
                       [&](const toolbar::Text& x) { lines.push_back("- " + x.value); },
                       [](const auto&) {},
                   },
                   item);
    }
    return join_lines(lines);
}

std::string md_rule(const TabBar& b)
{
    Lines lines;
    for (const TabBarItem& item : b.items) lines.push_back("- " + item.label);
    return join_lines(lines);
}

std::string md_rule(const NavTree&) { return "*File tree*"; }

std::string md_rule(const CommandPalette& b)
{
    Lines lines;
    // The dash is written for each command, whether or not it has a description.
    for (const CommandItem& item : b.items) lines.push_back("- **" + item.label + "** — " + opt(item.description));
    return join_lines(lines);
}

std::string md_rule(const DropdownSelect& b)
{
    // The label wins over the selected value, and "Select" is the last resort. Without a label and
    // with "Dark" selected, the heading is "Dark:" and the option below reads "- **Dark**
    // (selected)".
    const std::string heading = b.label ? *b.label : b.selected ? *b.selected : std::string("Select");
    Lines options;
    for (const DropdownOption& option : b.options) {
        std::string line = "- **" + option.label + "**";
        // Selection is compared with the option's label, so a selected value that equals no label
        // marks nothing, and options that share the label are all marked.
        if (b.selected && *b.selected == option.label) line += " (selected)";
        if (option.description) line += " — " + *option.description;
        options.push_back(std::move(line));
    }
    return heading + ":\n\n" + join_lines(options);
}

std::string md_rule(const SegmentedControl& b)
{
    std::vector<std::string> segments;
    // The active segment is found by id but shown by label. With active "w" and the segments d/Day
    // and w/Week, the result is "Day | **[Week]**". If no id matches, all labels stay plain.
    for (const SegmentItem& s : b.segments)
        segments.push_back(b.active && *b.active == s.id ? "**[" + s.label + "]**" : s.label);
    return join(segments, " | ");
}

std::string md_rule(const FilterBar& b)
{
    Lines lines{"**Filters**"};
    for (const FilterField& field : b.fields) lines.push_back("- " + field.label + ": " + join(field.options, " | "));
    return join_lines(lines);
}

std::string md_rule(const Search& b)
{
    return "**Search**: " + (b.placeholder ? *b.placeholder : std::string("Search..."));
}

std::string md_rule(const Badge& b) { return "[" + b.value + "]"; }

std::string md_rule(const Row& b)
{
    // The title is bold only when a description follows it. A row "Ann" without a description and
    // with the actions Call and Mail becomes "- Ann [Call | Mail]".
    std::string line = b.description.empty() ? "- " + b.title : "- **" + b.title + "** — " + b.description;
    // Precondition: detail points to a value, even for a row that has no actions.
    const auto& actions = b.detail->actions;
    if (!actions.empty()) {
        std::vector<std::string> labels;
        for (const RowAction& a : actions) labels.push_back(a.label);
        line += " [" + join(labels, " | ") + "]";
    }
    return line;
}

std::string md_rule(const InfoCard& b)
{
    Lines lines{"## " + b.title};
    if (!b.subtitle.empty()) lines.push_back("*" + b.subtitle + "*");
    if (!b.summary.empty()) {
        // The blank line makes the summary a paragraph of its own; without it the summary would
        // run on from the subtitle line.
        lines.emplace_back();
        lines.push_back(b.summary);
    }
    for (const auto& [label, value] : *b.facts) lines.push_back("- **" + label + "**: " + value);
    for (std::size_t i = 0; i < b.steps.size(); ++i) lines.push_back(std::to_string(i + 1) + ". " + b.steps[i]);
    return join_lines(lines);
}

std::string md_rule(const List& b)
{
    Lines lines{"**Data List** (" + std::string(list_display_label(b.display)) + ")", "Source: `" + b.source + "`"};
    if (!b.filters.empty()) {
        std::vector<std::string> filters;
        // Only the field names are listed; whatever else a filter holds is left out of the text.
        for (const ListFilter& f : b.filters) filters.push_back(f.field);
        lines.push_back("Filters: " + join(filters, ", "));
    }
    // The direction is written only together with a sort field, so sort_descending has no effect
    // when sort_field is unset.
    if (b.sort_field)
        lines.push_back("Sort: " + *b.sort_field + (b.sort_descending ? " descending" : " ascending"));
    return join_lines(lines);
}

std::string md_rule(const Board& b)
{
    Lines lines{"**Board**"};
    if (!b.columns.empty()) lines.push_back("Columns: " + join(b.columns, " | "));
    lines.push_back("Source: `" + b.source + "`");
    return join_lines(lines);
}

std::string md_rule(const Feed& b)
{
    // The std::string wrapper is needed: a literal and the result of the conditional are both
    // character pointers, which + cannot join.
    return std::string("**Feed** (") + (b.stream ? "streaming" : "polling") + ")\nSource: `" + b.source + "`";
}

std::string md_rule(const Dashboard& b)
{
    std::string out = "**Dashboard**";
    // The test is for presence, not for the number, so a refresh of 0 is still written, as
    // "(refresh every 0s)".
    if (b.refresh) out += " (refresh every " + std::to_string(*b.refresh) + "s)";
    return out + "\nSource: `" + b.source + "`";
}

std::string md_rule(const ChatInput& b)
{
    Lines lines{"**Chat**: " + (b.placeholder ? *b.placeholder : std::string("Type a message..."))};
    if (!b.modes.empty()) lines.push_back("Modes: " + join(b.modes, " | "));
    return join_lines(lines);
}

std::string md_rule(const ChatInputSimple& b)
{
    return "*[" + (b.placeholder ? *b.placeholder : std::string("Message...")) + "]*";
}

std::string md_rule(const ChatThread& b)
{
    // An empty thread gets a placeholder, so the block still leaves a visible trace.
    if (b.messages.empty()) return "*Chat thread*";
    Lines lines;
    for (const ChatMessage& m : b.messages)
        lines.push_back(m.sender ? "- **" + *m.sender + "**: " + m.text : "- " + m.text);
    return join_lines(lines);
}

std::string md_rule(const ChipInput& b)
{
    const std::string label = b.label ? *b.label : std::string("Recipients:");
    // The colon belongs to the default label and is not added to a given one: the label "To" with
    // the chips Ann and Bo gives "**To** Ann, Bo". The space after the bold text is written only
    // when chips follow.
    return b.chips.empty() ? "**" + label + "**" : "**" + label + "** " + join(b.chips, ", ");
}

std::string md_rule(const RecipientPicker& b)
{
    // A mode other than "multi", unknown words included, reads as single-select.
    return std::string("**Recipient picker** (") + (b.mode == "multi" ? "multi-select" : "single-select") +
           ")\nSource: `" + b.source + "`";
}

std::string md_rule(const SuggestionChips&) { return "*Suggestion chips*"; }
std::string md_rule(const Qr& b) { return b.mode == "scan" ? "*QR scanner*" : "*QR code*"; }

std::string md_rule(const Editor& b) { return "**Editor** (" + (b.lang ? *b.lang : std::string("text")) + ")"; }
// Unlike Editor, which shows only its language, this keeps the content, fenced under that
// language.
std::string md_rule(const CodeEditor& b) { return fence(opt(b.lang), b.content); }
std::string md_rule(const BlockEditor&) { return "*Block editor*"; }
std::string md_rule(const Terminal&) { return "*Terminal*"; }
std::string md_rule(const LogStream&) { return "*Log stream*"; }
std::string md_rule(const ProblemList&) { return "*Problem list*"; }

std::string md_rule(const Binding& b)
{
    Lines lines{"**Binding**", "- source: `" + b.source + "`", "- target: `" + b.target + "`"};
    for (const BindingEvent& e : b.events) lines.push_back("- " + e.event + ": " + e.action);
    return join_lines(lines);
}

std::string md_rule(const Picker& b)
{
    Lines lines{"**Choose** `" + b.bind + "`"};
    for (const PickerRow& row : b.rows)
        lines.push_back("- **" + row.core + "**: " + join(row.choices, " · ") +
                        (row.info ? " — " + *row.info : std::string()));
    return join_lines(lines);
}

std::string md_rule(const Compute& b)
{
    return "**" + b.name + "** = `" + b.expr + "`" + (b.source ? " (from `" + *b.source + "`)" : std::string());
}

std::string md_rule(const Schedule& b)
{
    // Gathering the parts that are set before joining them keeps a stray dash out: a title
    // "Standup" and a body "Post notes" give "Standup — Post notes", and a title alone gives
    // "Standup".
    std::vector<std::string> what;
    if (b.title) what.push_back(*b.title);
    if (b.body) what.push_back(*b.body);
    return "*Reminder: " + join(what, " — ") + " (daily at `" + b.bind + "`, " + b.tz + " time)*";
}

std::string md_rule(const Progress& b)
{
    Lines lines;
    // The index is zero-based and the printed number starts at 1, so an active second step "Build"
    // becomes "2. Build ●".
    for (std::size_t i = 0; i < b.steps.size(); ++i)
        lines.push_back(std::to_string(i + 1) + ". " + b.steps[i].label + " " +
                        std::string(progress_mark(b.steps[i].status)));
    return join_lines(lines);
}

std::string md_rule(const RelatedBlock& b)
{
    Lines lines;
    for (const RelatedItem& item : b.items) {
        const std::string title = opt(item.title);
        // An item without an address stays plain text rather than becoming a link to nowhere. The
        // relation is added afterwards, outside the link.
        const std::string text = item.href.empty() ? title : "[" + title + "](" + item.href + ")";
        lines.push_back(item.relation ? "- " + text + " — " + *item.relation : "- " + text);
    }
    return join_lines(lines);
}

std::string md_rule(const Timeline& b)
{
    Lines lines;
    if (b.title) {
        lines.push_back("**" + *b.title + "**");
        lines.emplace_back();
    }
    std::string current; // the group whose heading was written last; an entry without a group clears it
    for (std::size_t i = 0; i < b.entries.size(); ++i) {
        const TimelineEntry& entry = b.entries[i];
        // For entries grouped A, A, none, A, the heading "### A" is written before the first and
        // the fourth. Without the reset, the fourth would follow the ungrouped entry with no
        // heading of its own.
        if (!entry.group) {
            current.clear();
        } else if (*entry.group != current) {
            // Adds a blank line before the heading only where none stands yet: the title has
            // already left one, and a heading that opens the output needs none.
            if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
            lines.push_back("### " + *entry.group);
            lines.emplace_back();
            current = *entry.group;
        }
        // Numbers come from the position in the whole timeline, so they run on across group
        // headings instead of starting again at 1.
        const std::string n = std::to_string(i + 1);
        lines.push_back(entry.when ? n + ". **" + *entry.when + "** — " + entry.label : n + ". " + entry.label);
    }
    return join_lines(lines);
}

} // namespace vorn_parse::render_md
