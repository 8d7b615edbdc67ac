// Native rules of the blocks that carry data or ask for input: data tables, charts, diagrams,
// metrics, stats, steps, progress, timelines, related items, rows, lists, boards, problem lists,
// actions and forms.
#include "vorn-parse/src/blocks/builtin/BuiltinBlocks.h"
#include "vorn-parse/src/blocks/conversation/ConversationBlocks.h"
#include "vorn-parse/src/blocks/data/DataBlocks.h"
#include "vorn-parse/src/blocks/forms/FormBlocks.h"
#include "vorn-parse/src/blocks/lists/ListBlocks.h"
#include "vorn-parse/src/chart/ChartScene.h"
#include "vorn-parse/src/diagram/NativeScene.h"
#include "vorn-parse/src/blocks/logic/LogicBlocks.h"
#include "vorn-parse/src/render_native/ItemRecords.h"
#include "vorn-parse/src/render_native/NativeRules.h"
#include "vorn-parse/src/render_native/NativeValues.h"
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"

namespace vorn_parse::render_native {

NativeBlock native_rule(const Data& b, Depth)
{
    return block::DataTable{b.headers, b.rows, b.sortable, b.info->caption, b.total};
}

// A chart is laid out only from inline data (one that names a live source alone has no scene);
// its title is drawn inside the scene.
NativeBlock native_rule(const Chart& b, Depth)
{
    std::optional<diagram_scene::NativeDiagramScene> scene;
    if (b.data) scene = chart::build_scene(b.chart_type, *b.data, b.title);
    return block::Chart{chart_type_str(b.chart_type), b.source, b.period, std::move(scene)};
}

// A body that cannot be laid out still gives the block, with no scene.
NativeBlock native_rule(const Diagram& b, Depth)
{
    return block::Diagram{b.diagram_type, b.title, b.content, diagram::native_scene(b.diagram_type, b.content, b.title)};
}

NativeBlock native_rule(const Metric& b, Depth)
{
    std::optional<std::string> trend;
    if (b.trend) trend = trend_str(*b.trend);
    return block::Metric{b.label, b.value, std::move(trend), b.unit, b.min, b.max};
}

NativeBlock native_rule(const Stats& b, Depth) { return block::Stats{convert_items(b.items)}; }
NativeBlock native_rule(const Steps& b, Depth) { return block::Steps{convert_items(b.steps)}; }

NativeBlock native_rule(const Progress& b, Depth)
{
    return block::Progress{
        b.source,
        convert_items(b.steps, [](const ProgressStep& s) { return NativeProgressStep{s.label, s.status}; }), b.value,
        b.max};
}

NativeBlock native_rule(const Timeline& b, Depth)
{
    return block::Timeline{b.title, convert_items(b.entries, [](const TimelineEntry& e) {
                               return NativeTimelineEntry{e.when, e.label, e.group};
                           })};
}

NativeBlock native_rule(const RelatedBlock& b, Depth) { return block::Related{convert_items(b.items)}; }

// Every row action carries an action, even one written as an empty text.
NativeBlock native_rule(const Row& b, Depth)
{
    return block::Row{b.icon,
                      b.title,
                      b.description,
                      b.href,
                      std::string(word(b.state)),
                      b.detail->avatar,
                      b.detail->rtime,
                      b.unread_count,
                      convert_items(b.detail->actions, [](const RowAction& a) {
                          return NativeRowAction{a.label, parse_native_action(std::string_view(a.action))};
                      })};
}

NativeBlock native_rule(const List& b, Depth)
{
    return block::List{b.source,
                       list_display_str(b.display),
                       b.item_template,
                       convert_items(b.filters, [](const ListFilter& f) { return f.field; }),
                       b.sort_field,
                       b.sort_field ? b.sort_descending : false,
                       b.preload,
                       b.stream,
                       parse_native_action(b.on_select)};
}

NativeBlock native_rule(const Board& b, Depth) { return block::Board{b.source, b.columns, b.card_template, b.preload}; }
NativeBlock native_rule(const ProblemList& b, Depth) { return block::ProblemList{b.source}; }

NativeBlock native_rule(const Action& b, Depth)
{
    return block::Action{http_method_str(b.method), b.target, b.label, convert_form_fields(b.fields), b.confirm};
}

NativeBlock native_rule(const Form& b, Depth)
{
    return block::Form{convert_form_fields(*b.fields), b.submit_label.value_or("Submit"), b.steps, b.model};
}

} // namespace vorn_parse::render_native
