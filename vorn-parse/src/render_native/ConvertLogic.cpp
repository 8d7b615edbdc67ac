// Native rules of the blocks a host binds to live data or runs: chat threads and inputs, chip
// inputs, suggestion chips, recipient pickers, QR blocks, bindings, editor mounts, dashboards,
// feeds, log streams, terminals, and the logic blocks picker, when, compute, flow and schedule.
// Nothing is resolved or run; action texts are taken apart.
#include "vorn-parse/src/blocks/builtin/BuiltinBlocks.h"
#include "vorn-parse/src/blocks/conversation/ConversationBlocks.h"
#include "vorn-parse/src/blocks/devcards/DevCardBlocks.h"
#include "vorn-parse/src/blocks/forms/FormBlocks.h"
#include "vorn-parse/src/blocks/logic/LogicBlocks.h"
#include "vorn-parse/src/render_native/ConvertBlock.h"
#include "vorn-parse/src/render_native/ItemRecords.h"
#include "vorn-parse/src/render_native/NativeRules.h"
#include "vorn-parse/src/render_native/NativeValues.h"
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"

#include <limits>

namespace vorn_parse::render_native {

NativeBlock native_rule(const ChatThread& b, Depth)
{
    return block::ChatThread{b.source, parse_native_action(b.on_action), parse_native_action(b.on_react),
                             parse_native_action(b.on_doc_open), convert_items(b.messages)};
}

// The composer's action stays the text it was written as.
NativeBlock native_rule(const ChatInput& b, Depth) { return block::ChatInput{b.action, b.placeholder, b.modes}; }

NativeBlock native_rule(const ChatInputSimple& b, Depth)
{
    return block::ChatInputSimple{b.placeholder, parse_native_action(b.action)};
}

NativeBlock native_rule(const ChipInput& b, Depth)
{
    return block::ChipInput{b.label, b.placeholder, b.source, parse_native_action(b.on_change), b.chips};
}

NativeBlock native_rule(const SuggestionChips& b, Depth)
{
    return block::SuggestionChips{b.source, b.max, b.dismissible};
}

NativeBlock native_rule(const RecipientPicker& b, Depth)
{
    return block::RecipientPicker{b.source, b.mode, parse_native_action(b.on_submit)};
}

NativeBlock native_rule(const Qr& b, Depth) { return block::Qr{b.mode, parse_native_action(b.on_resolve)}; }

NativeBlock native_rule(const Binding& b, Depth)
{
    return block::Binding{b.source, b.target, convert_items(b.events, [](const BindingEvent& e) {
                              return NativeBindingEvent{e.event, e.action};
                          })};
}

NativeBlock native_rule(const BlockEditor& b, Depth) { return block::BlockEditor{b.source}; }

NativeBlock native_rule(const CodeEditor& b, Depth)
{
    return block::CodeEditor{b.lang, b.source, b.line_numbers, b.content};
}

NativeBlock native_rule(const Dashboard& b, Depth) { return block::Dashboard{b.source, b.refresh}; }
NativeBlock native_rule(const Editor& b, Depth) { return block::Editor{b.source, b.lang, b.preview}; }
NativeBlock native_rule(const Feed& b, Depth) { return block::Feed{b.source, b.stream}; }
NativeBlock native_rule(const LogStream& b, Depth) { return block::LogStream{b.source, b.tail}; }
NativeBlock native_rule(const Terminal& b, Depth) { return block::Terminal{b.shell, b.cwd}; }

NativeBlock native_rule(const Picker& b, Depth)
{
    constexpr std::size_t kMostTiers = std::numeric_limits<std::uint32_t>::max();
    const auto tiers = static_cast<std::uint32_t>(b.tiers < kMostTiers ? b.tiers : kMostTiers);
    return block::Picker{b.bind, tiers, b.layout, b.emoji, convert_items(b.rows)};
}

NativeBlock native_rule(const When& b, Depth depth)
{
    return block::When{b.bind, b.op, b.value, b.expr, convert_children(b.children, depth)};
}

NativeBlock native_rule(const Compute& b, Depth) { return block::Compute{b.name, b.expr, b.source}; }

NativeBlock native_rule(const Flow& b, Depth depth)
{
    return block::Flow{b.model, b.submit_label.value_or("Save"),
                       convert_items(b.steps, [depth](const FlowStep& s) { return to_native(s, depth); })};
}

NativeBlock native_rule(const Schedule& b, Depth) { return block::Schedule{b.bind, b.tz, b.title, b.body, b.link}; }

} // namespace vorn_parse::render_native
