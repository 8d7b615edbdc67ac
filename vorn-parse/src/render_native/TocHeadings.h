#pragma once
// A table of contents lists the document's own headings, which its grammar cannot see: the
// conversion collects them once per document and installs them for its own duration, and every
// ::toc converted meanwhile takes them as its entries.
#include "vorn-parse/src/render_native/generated/NativeRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorn_parse {
struct Block;
}

namespace vorn_parse::render_native {

// The Markdown headings of `blocks` and of their children, and the "## " headlines of sections, in
// document order: the heading's text
// (explicit anchor and closing "#" marks removed), its anchor and its level. The anchor is the
// explicit "{#id}" when written, else the text's anchor name ("heading" when that is empty); a
// name already taken gets "-1", "-2", … Empty when no block is a ::toc, so documents without one pay a walk over their kinds.
std::vector<NativeTocEntry> document_headings(const std::vector<Block>& blocks);

// A heading's anchor name: letters and digits lower-cased (ASCII only), white space as "-", "-"
// and "_" kept, every other character dropped. "Getting started!" → "getting-started".
std::string heading_anchor_name(std::string_view text);

// Installs the entries for the scope's duration; the slot is empty again when it ends.
class TocScope {
public:
    explicit TocScope(std::vector<NativeTocEntry> entries);
    ~TocScope();
    TocScope(const TocScope&) = delete;
    TocScope& operator=(const TocScope&) = delete;
};

// The entries installed on this thread; empty outside a scope.
const std::vector<NativeTocEntry>& active_headings();

} // namespace vorn_parse::render_native
