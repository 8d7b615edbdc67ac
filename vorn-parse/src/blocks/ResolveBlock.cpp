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
#include <optional>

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

// A first non-blank body line written as "[…]" gives the attributes of an opener that has none;
// the body then loses that line.
std::optional<std::pair<AttrMap, std::string>> attribute_line_fallback(const AttrMap& attrs, std::string_view body)
{
    if (!attrs.empty()) return std::nullopt;
    // Only the first non-blank line matters: find it before cutting the whole body into lines.
    std::size_t start = 0;
    std::string_view first;
    while (start < body.size()) {
        std::size_t nl = body.find('\n', start);
        if (nl == std::string_view::npos) nl = body.size();
        first = body.substr(start, nl - start);
        if (!text::is_blank(first)) break;
        start = nl + 1;
    }
    if (start >= body.size()) return std::nullopt;
    const std::string_view t = text::trim(first);
    if (!t.starts_with("[") || !t.ends_with("]")) return std::nullopt;
    auto parsed = parse_attrs(t);
    auto* map = std::get_if<AttrMap>(&parsed);
    if (!map || map->empty()) return std::nullopt;
    const auto lines = text::body_lines(body);
    std::string rest;
    bool first_kept = true;
    for (const std::string_view line : lines) {
        if (line.data() == first.data()) continue;
        if (!first_kept) rest.push_back('\n');
        rest.append(line);
        first_kept = false;
    }
    return std::make_pair(std::move(*map), std::move(rest));
}

void report_capped(std::string_view name, const Span& span, const ResolveContext& context)
{
    if (!context.diagnostics) return;
    Diagnostic d;
    d.code = "P007";
    d.severity = Severity::warning;
    d.message = "Block directive '" + std::string(name) + "' is nested more than " + std::to_string(kMaxNestingDepth)
        + " levels deep; its content is kept unparsed";
    d.span = span;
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

namespace {

// Records the block, then runs its kind's grammar; nothing when the block stays raw.
std::optional<Block> run_grammar(std::string_view name, const AttrMap& attrs, std::string_view body, const Span& span,
                                 const ResolveContext& context)
{
    const auto kind = block_kind_from_name(name);
    block_meta::record(span, name, kind, attrs);
    if (const TraceSlot& slot = trace_slot(); slot.trace) slot.trace(name, attrs, body, span, context.depth, slot.user);
    if (!kind) return std::nullopt;
    const Grammar grammar = dispatch_table()[static_cast<std::size_t>(*kind)];
    if (!grammar) return std::nullopt;
    if (context.depth >= kMaxNestingDepth) {
        report_capped(name, span, context);
        return std::nullopt;
    }
    return grammar(attrs, body, span, context);
}

} // namespace

Block resolve_block(Block block, const ResolveContext& context)
{
    auto* raw = block.get_if<Unknown>();
    if (!raw) return block;
    if (auto fallback = attribute_line_fallback(raw->attrs, raw->content)) {
        raw->attrs = std::move(fallback->first);
        raw->content = std::move(fallback->second);
    }
    if (auto typed = run_grammar(raw->name, raw->attrs, raw->content, raw->span, context)) return std::move(*typed);
    return block;
}

Block resolve_raw(RawBlock raw, const ResolveContext& context)
{
    std::string rest;
    if (auto fallback = attribute_line_fallback(raw.attrs, raw.body)) {
        raw.attrs = std::move(fallback->first);
        rest = std::move(fallback->second);
        raw.body = rest;
    }
    if (auto typed = run_grammar(raw.name, raw.attrs, raw.body, raw.span, context)) {
        recycle_attrs(raw.attrs); // read by the grammar, kept by no typed block
        return std::move(*typed);
    }
    return Unknown{std::move(raw.name), std::move(raw.attrs), rest.empty() ? std::string(raw.body) : std::move(rest), raw.span};
}

Block resolve_block(Block block) { return resolve_block(std::move(block), ResolveContext{}); }

} // namespace vorn_parse::blocks
