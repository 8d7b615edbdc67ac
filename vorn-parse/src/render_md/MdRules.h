#pragma once
// One rule per variant of Block, declared from the kind list: `render_block` dispatches to these,
// and a kind whose rule is missing fails the build. The rules live in one file per family.
#include <string>

namespace vorn_parse {

struct Markdown;
struct Unknown;
#define VORN_BLOCK_KIND(name, id, Variant, family) struct Variant;
#include "vorn-parse/src/blocks/BlockKinds.def"
#undef VORN_BLOCK_KIND

namespace render_md {

std::string md_rule(const Markdown&);
std::string md_rule(const Unknown&);
#define VORN_BLOCK_KIND(name, id, Variant, family) std::string md_rule(const Variant&);
#include "vorn-parse/src/blocks/BlockKinds.def"
#undef VORN_BLOCK_KIND

} // namespace render_md
} // namespace vorn_parse
