// Native rules of the prose and record blocks: callouts, code, decisions, quotes, citations and
// bibliographies, provenance cards, alternatives, columns, tabs, figures, videos, tasks, tables of
// contents, conversation turns and info cards.
#include "vorn-parse/src/blocks/builtin/BuiltinBlocks.h"
#include "vorn-parse/src/blocks/commerce/CommerceBlocks.h"
#include "vorn-parse/src/blocks/containers/ContainerBlocks.h"
#include "vorn-parse/src/blocks/conversation/ConversationBlocks.h"
#include "vorn-parse/src/blocks/data/DataBlocks.h"
#include "vorn-parse/src/blocks/logic/LogicBlocks.h"
#include "vorn-parse/src/blocks/marketing/MarketingBlocks.h"
#include "vorn-parse/src/blocks/navigation/NavigationBlocks.h"
#include "vorn-parse/src/blocks/text/TextBlocks.h"
#include "vorn-parse/src/citation/CiteContext.h"
#include "vorn-parse/src/render_native/Flatten.h"
#include "vorn-parse/src/render_native/ItemRecords.h"
#include "vorn-parse/src/render_native/TocHeadings.h"
#include "vorn-parse/src/render_native/NativeRules.h"
#include "vorn-parse/src/render_native/NativeValues.h"
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"
#include "vorn-parse/src/vocab/TurnRole.h"

namespace vorn_parse::render_native {

NativeBlock native_rule(const Callout& b, Depth)
{
    // The type crosses as its string form. The content is passed as text and not as child blocks,
    // which is why the depth is unused.
    return block::Callout{callout_type_str(b.callout_type), b.title, b.content};
}

NativeBlock native_rule(const Code& b, Depth) { return block::Code{b.language, b.file_path, b.content}; }

NativeBlock native_rule(const Decision& b, Depth)
{
    // As with a callout, the enum becomes a string and the content stays text.
    return block::Decision{decision_status_str(b.status), b.date, b.deciders, b.content};
}

NativeBlock native_rule(const Summary& b, Depth) { return block::Summary{b.content}; }
NativeBlock native_rule(const Notes& b, Depth) { return block::Notes{b.content}; }
NativeBlock native_rule(const Quote& b, Depth) { return block::Quote{b.content, b.attribution}; }
NativeBlock native_rule(const Details& b, Depth) { return block::Details{b.title, b.open, b.content}; }
NativeBlock native_rule(const Divider& b, Depth) { return block::Divider{b.label}; }
NativeBlock native_rule(const Footnote& b, Depth) { return block::Footnote{b.id, b.content}; }

// Formatted in the document's style; apa when no document context is installed.
NativeBlock native_rule(const Cite& b, Depth)
{
    // The context pointer may be null, so it is tested before use. The lambda returns the style by
    // value, and nothing of the context is held once with_active returns.
    const Format style = citation::with_active(
        [](const citation::CiteContext* context) { return context ? context->style : Format::apa; });
    // The reference is dereferenced without a test, so a Cite must carry one by the time it is
    // converted. The key goes along beside the formatted text.
    return block::Cite{b.reference->key, citation::format_reference(*b.reference, style, std::nullopt)};
}

NativeBlock native_rule(const Bibliography& b, Depth)
{
    // The list is made inside the callback, where the context pointer is at hand. The pointer may
    // be null here too and is passed on as it is, together with the style set on the block.
    const citation::ReferenceList list = citation::with_active(
        [&](const citation::CiteContext* context) { return citation::reference_list_for(context, b.style); });
    block::Bibliography out;
    out.heading = list.heading;
    out.entries.reserve(list.entries.size());
    // Entries keep the order of the reference list; nothing is sorted or merged here.
    for (const auto& [key, formatted] : list.entries) out.entries.push_back({key, formatted});
    return out;
}

NativeBlock native_rule(const AiGenerated& b, Depth)
{
    return block::AiGenerated{b.model, b.date, b.reviewed, b.content};
}

NativeBlock native_rule(const AiContext& b, Depth)
{
    return block::AiContext{b.model, b.tokens, b.loaded, b.content};
}

// Short rows are padded with empty cells up to the header count; long rows keep every cell.
NativeBlock native_rule(const Alternatives& b, Depth)
{
    // With three headers, a row {"A", "B"} becomes {"A", "B", ""}, while a row of four cells stays
    // at four.
    return block::Alternatives{b.headers, convert_items(b.rows, [&](const std::vector<std::string>& cells) {
                                   NativeAlternativeRow row{cells};
                                   // The size test matters: an unconditional resize would also cut
                                   // the rows that are longer than the header.
                                   if (row.cells.size() < b.headers.size()) row.cells.resize(b.headers.size());
                                   return row;
                               })};
}

NativeBlock native_rule(const Columns& b, Depth)
{
    // Each column keeps its content as one Markdown text. Only the heading anchors are taken out;
    // pipe tables in a column are not cut into data tables here.
    return block::Columns{convert_items(
        b.columns, [](const ColumnContent& c) { return NativeColumnContent{strip_heading_anchors(c.content)}; })};
}

NativeBlock native_rule(const Tabs& b, Depth)
{
    // Unlike column content, a panel's content is passed unchanged, explicit heading anchors
    // included.
    return block::Tabs{convert_items(b.tabs, [](const TabPanel& t) { return NativeTabPanel{t.label, t.content}; })};
}

// The caption comes before the alternative text, and the order of these positional values has to
// match the record.
NativeBlock native_rule(const Figure& b, Depth) { return block::Figure{b.src, b.caption, b.alt}; }

// Autoplaying video is always muted; without a controls setting, controls show unless it autoplays.
NativeBlock native_rule(const Video& b, Depth)
{
    // With autoplay on, muted off and controls unset, the flags become muted and no controls. An
    // explicit controls value wins over that default, so an autoplaying video can still show them.
    // Muting has no such override.
    const VideoFlags flags{b.autoplay, b.loops, b.muted || b.autoplay, b.controls.value_or(!b.autoplay)};
    // The labels are dereferenced directly, so a Video must have them set even when the single
    // texts are absent.
    return native_video(b.src, b.poster, flags, b.labels->caption, b.labels->alt, b.labels->aspect);
}

NativeBlock native_rule(const Tasks& b, Depth) { return block::Tasks{convert_items(b.items)}; }

// Entries carried by the block win. Only an empty list falls back on active_headings(), so the
// document's headings have to be in place before this rule runs.
NativeBlock native_rule(const Toc& b, Depth)
{
    // The grammar leaves the entries to the conversion, which knows the whole document.
    if (b.entries.empty()) return block::Toc{b.depth, active_headings()};
    // Each entry is rebuilt as text, id and level, in that order; the depth is passed along and
    // does not filter the entries here.
    return block::Toc{b.depth,
                      convert_items(b.entries, [](const TocEntry& e) { return NativeTocEntry{e.text, e.id, e.level}; })};
}

NativeBlock native_rule(const Turn& b, Depth)
{
    // The view points into the role held by the block, which outlives the call below. An absent
    // role stays absent and is not turned into an empty text.
    const std::optional<std::string_view> role = b.role ? std::optional<std::string_view>(*b.role) : std::nullopt;
    // turn_role settles the role from the participant and the optional explicit role; its result
    // is copied into a string for the record.
    return block::Turn{b.participant, b.time, std::string(turn_role(b.participant, role)), b.model, b.content};
}

NativeBlock native_rule(const InfoCard& b, Depth)
{
    // The facts are dereferenced directly, so a card must have them set, if only as an empty list.
    // The state crosses as its word.
    return block::InfoCard{b.intent,
                           b.title,
                           b.subtitle,
                           b.summary,
                           b.image,
                           convert_items(*b.facts,
                                         [](const std::pair<std::string, std::string>& f) {
                                             // The pair's first part stays first in the native
                                             // fact.
                                             return NativeInfoFact{f.first, f.second};
                                         }),
                           b.steps,
                           std::string(word(b.state))};
}

} // namespace vorn_parse::render_native
