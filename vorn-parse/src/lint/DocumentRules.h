#pragma once
// The style rules that read the document as a whole: the front matter against its type, and the
// parsed block tree for authoring the renderers would draw as a placeholder or a degraded view.
#include "vorn-parse/src/lint/Lint.h"

#include <functional>
#include <vector>

namespace vorn_parse {
struct Block;
}

namespace vorn_parse::lint {

const LintRule& missing_summary();               // L010
const LintRule& summary_not_near_top();          // L011
const LintRule& missing_required_front_matter(); // L030
const LintRule& front_matter_enum_case();        // L031
const LintRule& mermaid_construct_skipped();     // L040
const LintRule& panels_layout_shape();           // L045
const LintRule& backends_shape();                // L046
const LintRule& video_source_unusable();         // L047
const LintRule& video_authoring();               // L048

// Every block in pre-order: the block, its container children, a split pane's left and right
// lists, a flow's step children in step order.
void walk_blocks(const std::vector<Block>& blocks, const std::function<void(const Block&)>& visit);

} // namespace vorn_parse::lint
