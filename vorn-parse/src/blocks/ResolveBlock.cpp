// Block resolution and dispatch.
//
// Adding the grammars of a family (say "text": callout, code, details…):
//   1. write src/blocks/<family>/<Family>Blocks.h with the records, include it from
//      src/types/Block.h and add the variants to BlockVariant;
//   2. write one .cpp per grammar (`Block parse_callout(const AttrMap&, std::string_view body,
//      const Span&, const ResolveContext&)`) and a <Family>Grammars.cpp whose
//      `<family>_grammars()` returns the {BlockKind::callout, &parse_callout} bindings;
//   3. declare `<family>_grammars()` in src/blocks/Families.h and add it to kFamilies below.
// BlockKinds.def already lists every kind name with its family; nothing else changes here.
#include "vorn-parse/src/blocks/ResolveBlock.h"

#include "vorn-parse/src/attrs/ParseAttrs.h"
#include "vorn-parse/src/block_meta/BlockMeta.h"
#include "vorn-parse/src/blocks/Families.h"
#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"

#include <array>

namespace vorn_parse::blocks {
namespace {

using FamilyBindings = std::span<const GrammarBinding> (*)();

constexpr FamilyBindings kFamilies[] = {
    &builtin_grammars,
    &chrome_grammars,
    &commerce_grammars,
    &containers_grammars,
    &conversation_grammars,
    &data_grammars,
    &devcards_grammars,
    &forms_grammars,
    &lists_grammars,
    &logic_grammars,
    &manifest_grammars,
    &marketing_grammars,
    &models_grammars,
    &navigation_grammars,
    &slides_grammars,
    &text_grammars,
    &widgets_grammars,
};

const std::array<Grammar, kBlockKindCount>& dispatch_table()
{
    static const auto table = [] {
        std::array<Grammar, kBlockKindCount> t{};
        for (const auto family : kFamilies)
            for (const auto& binding : family()) t[static_cast<std::size_t>(binding.kind)] = binding.grammar;
        return t;
    }();
    return table;
}

// A first non-blank body line written as "[…]" gives the attributes of an opener that has none.
void apply_attribute_line_fallback(Unknown& raw)
{
    if (!raw.attrs.empty()) return;
    const auto lines = text::body_lines(raw.content);
    std::size_t index = 0;
    while (index < lines.size() && text::is_blank(lines[index])) ++index;
    if (index == lines.size()) return;
    const std::string_view t = text::trim(lines[index]);
    if (!t.starts_with("[") || !t.ends_with("]")) return;
    auto parsed = parse_attrs(t);
    auto* map = std::get_if<AttrMap>(&parsed);
    if (!map || map->empty()) return;
    raw.attrs = std::move(*map);
    std::string body;
    bool first = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == index) continue;
        if (!first) body.push_back('\n');
        body.append(lines[i]);
        first = false;
    }
    raw.content = std::move(body);
}

void report_capped(const Unknown& raw, const ResolveContext& context)
{
    if (!context.diagnostics) return;
    Diagnostic d;
    d.code = "P007";
    d.severity = Severity::warning;
    d.message = "Block directive '" + raw.name + "' is nested more than " + std::to_string(kMaxNestingDepth)
        + " levels deep; its content is kept unparsed";
    d.span = raw.span;
    context.diagnostics->push_back(std::move(d));
}

struct TraceSlot {
    ResolveTrace trace = nullptr;
    void* user = nullptr;
};

TraceSlot& trace_slot()
{
    thread_local TraceSlot slot;
    return slot;
}

} // namespace

void set_resolve_trace(ResolveTrace trace, void* user) { trace_slot() = {trace, user}; }

bool has_grammar(BlockKind kind) { return dispatch_table()[static_cast<std::size_t>(kind)] != nullptr; }

Block resolve_block(Block block, const ResolveContext& context)
{
    auto* raw = block.get_if<Unknown>();
    if (!raw) return block;
    apply_attribute_line_fallback(*raw);
    block_meta::record(raw->span, raw->name, raw->attrs);
    if (const TraceSlot& slot = trace_slot(); slot.trace) slot.trace(raw->name, raw->attrs, raw->content, raw->span, context.depth, slot.user);
    const auto kind = block_kind_from_name(raw->name);
    if (!kind) return block;
    const Grammar grammar = dispatch_table()[static_cast<std::size_t>(*kind)];
    if (!grammar) return block;
    if (context.depth >= kMaxNestingDepth) {
        report_capped(*raw, context);
        return block;
    }
    return grammar(raw->attrs, raw->content, raw->span, context);
}

Block resolve_block(Block block) { return resolve_block(std::move(block), ResolveContext{}); }

} // namespace vorn_parse::blocks
