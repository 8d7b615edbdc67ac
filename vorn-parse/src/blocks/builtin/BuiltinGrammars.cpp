/*
 * Builds the typed blocks whose grammars need little more than a few attribute reads, and lists
 * the bindings that connect block kinds to grammars. The dispatch calls builtin_grammars once to
 * fill its table and afterwards reaches the grammars through the stored pointers. None of the
 * grammars here resolves children, so the context goes unused. Unaccepted values fall back to a
 * default or to an empty field, without a diagnostic.
 */
#include "vorn-parse/src/blocks/builtin/BuiltinGrammars.h"

#include "vorn-parse/src/blocks/AttrReaders.h"
#include "vorn-parse/src/blocks/Families.h"
#include "vorn-parse/src/blocks/PipeTable.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::blocks {

Block parse_qr(const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&)
{
    Qr qr;
    const auto mode = attr_string(attrs, "mode");
    // A missing attribute compares unequal to both words, so `*mode` is read only when it is set.
    // The match is exact: "Scan" falls back to "show".
    qr.mode = (mode == "show" || mode == "scan") ? *mode : "show";
    qr.on_resolve = attr_string(attrs, "on-resolve");
    qr.span = span;
    return qr;
}

Block parse_divider(const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&)
{
    return Divider{attr_string(attrs, "label"), span};
}

Block parse_block_editor(const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&)
{
    return BlockEditor{attr_string(attrs, "source"), span};
}

Block parse_problem_list(const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&)
{
    return ProblemList{attr_string(attrs, "source"), span};
}

Block parse_suggestion_chips(const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&)
{
    // Filled by position: the order must follow the members of SuggestionChips.
    return SuggestionChips{attr_string(attrs, "source"), attr_u32(attrs, "max"), attr_is_true(attrs, "dismissible"), span};
}

Block parse_bibliography(const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&)
{
    Bibliography b;
    if (const auto style = attr_string(attrs, "style")) {
        const std::string w = text::ascii_lower(*style);
        // The list decides which words count, before format_from_word is asked; any other word
        // leaves the style empty. Lower-casing first lets "IEEE" match.
        if (w == "ieee" || w == "acm" || w == "article" || w == "mla" || w == "apa" || w == "chicago")
            b.style = format_from_word(w);
    }
    b.span = span;
    return b;
}

Block parse_notes(const AttrMap&, std::string_view body, const Span& span, const ResolveContext&)
{
    // The body is a view that may end with the enclosing text, so the block takes a copy,
    // untrimmed.
    return Notes{std::string(body), span};
}

Block parse_alternatives(const AttrMap&, std::string_view body, const Span& span, const ResolveContext&)
{
    auto table = parse_table_content(body);
    return Alternatives{std::move(table.headers), std::move(table.rows), span};
}

// Kinds that share a grammar give the same record: a Notes block does not tell whether it was
// written as notes or speaker_notes. The dispatch table has one slot per kind, so if a kind were
// bound twice the later binding would win.
std::span<const GrammarBinding> builtin_grammars()
{
    // Static storage is required: the returned span points at this array after the function has
    // ended.
    static constexpr GrammarBinding bindings[] = {
        {BlockKind::action_items, &parse_tasks},
        {BlockKind::tasks, &parse_tasks},
        {BlockKind::alternatives, &parse_alternatives},
        {BlockKind::bibliography, &parse_bibliography},
        {BlockKind::references, &parse_bibliography},
        {BlockKind::block_editor, &parse_block_editor},
        {BlockKind::cite, &parse_cite},
        {BlockKind::reference_def, &parse_cite},
        {BlockKind::divider, &parse_divider},
        {BlockKind::notes, &parse_notes},
        {BlockKind::speaker_notes, &parse_notes},
        {BlockKind::presenter_notes, &parse_notes},
        {BlockKind::problem_list, &parse_problem_list},
        {BlockKind::qr, &parse_qr},
        {BlockKind::segmented_control, &parse_segmented_control},
        {BlockKind::suggestion_chips, &parse_suggestion_chips},
    };
    return bindings;
}

} // namespace vorn_parse::blocks
