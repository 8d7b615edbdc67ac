#pragma once
// The Markdown fallback: any parsed block as plain Markdown text. Used for blocks of kinds the
// renderer cannot draw and for containers nested too deep. Total: it never fails. The only state
// it reads is the thread's active citation context (Markdown prose and bibliographies).
#include "vorn-parse/src/types/FrontMatter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn_parse {
struct Block;
enum class CalloutType : std::uint8_t;
}

namespace vorn_parse::render_md {

std::string render_block(const Block& block);
// "Info", "Warning", "Danger", "Tip", "Note", "Success", "Context".
std::string_view callout_type_label(CalloutType type);
// "## References" and the entries of the active context, or "" without references.
std::string render_bibliography_md(std::optional<Format> style);

} // namespace vorn_parse::render_md
