/*
 * Declares the grammars that builtin_grammars binds to their kinds. They share the exact signature
 * of the Grammar pointer type, so a changed parameter or return type stops the binding table from
 * compiling. Unused parameters therefore stay in place, such as the body for parse_qr.
 */
#pragma once
// Grammars of the simple kinds built inside the dispatch.
#include "vorn-parse/src/blocks/Grammar.h"

namespace vorn_parse::blocks {

Block parse_qr(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context);
Block parse_divider(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context);
Block parse_block_editor(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context);
Block parse_problem_list(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context);
Block parse_suggestion_chips(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context);
Block parse_bibliography(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context);
// Takes the body alone; attributes on the directive are not carried into the block.
Block parse_notes(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context);
Block parse_alternatives(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context);
Block parse_tasks(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context);
Block parse_segmented_control(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context);
// Lives in a source file of its own, because it also reads "field: value" lines from the body.
Block parse_cite(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context);

} // namespace vorn_parse::blocks
