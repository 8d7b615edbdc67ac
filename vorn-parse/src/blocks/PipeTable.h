#pragma once
// Reader of Markdown-style pipe tables in block bodies ("| Region | Score |").
#include <string>
#include <string_view>
#include <vector>

namespace vorn_parse::blocks {

struct TableContent {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
};

// The first data row gives the headers; delimiter rows are skipped wherever they stand; "«…»"
// guards pipes inside a cell. Rows keep their own cell counts.
TableContent parse_table_content(std::string_view text);

} // namespace vorn_parse::blocks
