#pragma once
// Markdown between directive blocks reaches the renderer flattened: pipe tables become native
// data tables and explicit heading anchors ("{#id}") leave the heading text.
#include "vorn-parse/src/render_native/generated/NativeBlock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn_parse {
struct Block;
}

namespace vorn_parse::render_native {

// A pipe table as the lines of its text: the header line and the body rows (its delimiter row
// left out), each a view of the Markdown it was cut from.
struct TableLines {
    std::string_view header;
    std::span<const std::string_view> rows;
};

// Where flattened blocks go. A Markdown run and a pipe table arrive as views of the parsed text,
// so a sink that encodes can write them without building a record first.
class FlatBlockSink {
public:
    virtual void block(NativeBlock&& b) = 0;
    // A markdown block of this text.
    virtual void markdown(std::string_view text) = 0;
    // A dataTable block of these lines; by default its record, handed to block().
    virtual void table(const TableLines& lines);

protected:
    ~FlatBlockSink() = default;
};

// Appends the flattened blocks to a list of records.
class BlockListSink final : public FlatBlockSink {
public:
    explicit BlockListSink(std::vector<NativeBlock>& out) : out_(out) {}
    void block(NativeBlock&& b) override;
    void markdown(std::string_view text) override;

private:
    std::vector<NativeBlock>& out_;
};

// A Markdown block gives its run of markdown and dataTable blocks; any other block the one block
// of convert_block at the same depth.
void convert_block_flat(const Block& block, std::uint32_t depth, FlatBlockSink& out);
void convert_block_flat(const Block& block, std::uint32_t depth, std::vector<NativeBlock>& out);

// Cuts a Markdown text at its pipe tables (after heading anchors were stripped).
void expand_markdown_tables(std::string_view text, FlatBlockSink& out);
void expand_markdown_tables(std::string_view text, std::vector<NativeBlock>& out);

// The cells of one table line, trimmed, with "\|" read as "|"; never empty ("" gives one empty
// cell). Read one at a time, each a view of the line unless it held an escaped bar.
class TableCells {
public:
    explicit TableCells(std::string_view line);
    // The next cell into `cell` (valid until the next call); false after the last.
    bool next(std::string_view& cell);

private:
    std::string_view rest_;
    bool done_ = false;
    std::string unescaped_;
};
// The same cells as a list.
std::vector<std::string> split_table_cells(std::string_view line);
// A table's alignment row: every cell colons, dashes, colons ("|---|:-:|").
bool is_delimiter_row(std::string_view line);
// Whether the trimmed line holds a "|" that no backslash escapes.
bool has_unescaped_bar(std::string_view line);

// Every line of `text` in order, told whether it is a heading line ("#" to "######" and a space,
// after leading white space) outside a code fence.
void each_line_outside_fences(std::string_view text, const std::function<void(std::string_view line, bool heading)>& f);

// Heading lines outside code fences lose their explicit anchor.
std::string strip_heading_anchors(std::string_view text);

struct HeadlineAnchor {
    std::optional<std::string> headline;
    std::optional<std::string> anchor;
};
HeadlineAnchor split_headline_anchor(const std::optional<std::string>& headline);

} // namespace vorn_parse::render_native
