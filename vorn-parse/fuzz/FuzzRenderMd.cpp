// Any bytes parse, and every block renders to Markdown without a crash. The pipe tables and code
// fences the fallback writes must read back whole with md4c: a table has its header's column
// count, every row line splits into the cells written, and a fence holds exactly its content.
#include "vorn-parse/fuzz/FuzzRequire.h"
#include "vorn-parse/src/citation/BuildContext.h"
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/render_md/RenderMd.h"
#include "vorn-parse/src/types/Block.h"

#include <md4c.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace vorn_parse;

namespace {

using vorn_fuzz::require;

struct Read {
    std::vector<std::size_t> header_cells; // per table
    std::vector<std::string> code;         // per code block
    bool in_header = false;
    bool in_code = false;
};

Read read_md(const std::string& md)
{
    Read r;
    MD_PARSER p{};
    p.flags = MD_FLAG_TABLES;
    p.enter_block = [](MD_BLOCKTYPE t, void*, void* u) {
        auto& r = *static_cast<Read*>(u);
        if (t == MD_BLOCK_TABLE) r.header_cells.push_back(0);
        if (t == MD_BLOCK_THEAD) r.in_header = true;
        if (t == MD_BLOCK_TH && r.in_header) ++r.header_cells.back();
        if (t == MD_BLOCK_CODE) {
            r.code.emplace_back();
            r.in_code = true;
        }
        return 0;
    };
    p.leave_block = [](MD_BLOCKTYPE t, void*, void* u) {
        auto& r = *static_cast<Read*>(u);
        if (t == MD_BLOCK_THEAD) r.in_header = false;
        if (t == MD_BLOCK_CODE) r.in_code = false;
        return 0;
    };
    p.enter_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    p.leave_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    p.text = [](MD_TEXTTYPE t, const MD_CHAR* text, MD_SIZE size, void* u) {
        auto& r = *static_cast<Read*>(u);
        if (!r.in_code) return 0;
        r.code.back().append(t == MD_TEXT_NULLCHAR ? std::string("\0", 1) : std::string(text, size));
        return 0;
    };
    md_parse(md.data(), static_cast<MD_SIZE>(md.size()), &p, &r);
    return r;
}

// Lone CRs end lines for a Markdown reader; compare code with them as line feeds. A NUL is no
// text to a reader (it shows U+FFFD, and md4c hands it over both in the text and as a NUL of its
// own), so NULs are left out of the comparison.
std::string as_read(std::string s)
{
    std::erase(s, '\0');
    for (char& c : s)
        if (c == '\r') c = '\n';
    // A reader counts tabs in a line's leading blanks to the next multiple of four columns.
    std::string out;
    bool leading = true;
    std::size_t column = 0;
    for (char c : s) {
        if (c == '\n') {
            out += c;
            leading = true;
            column = 0;
        } else if (leading && c == '\t') {
            do out += ' '; while (++column % 4 != 0);
        } else {
            leading = leading && c == ' ';
            out += c;
            ++column;
        }
    }
    s = std::move(out);
    // The reader ends the last line with a line feed of its own, whether the content ended with one
    // or not: trailing line feeds are not compared.
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

// Cells of a row line split at the bars that are not escaped.
std::size_t row_cells(std::string_view line)
{
    if (line.size() < 4) return 0;
    std::size_t cells = 1, backslashes = 0;
    for (std::size_t i = 2; i + 2 < line.size(); ++i) {
        if (line[i] == '|' && backslashes % 2 == 0) ++cells;
        backslashes = line[i] == '\\' ? backslashes + 1 : 0;
    }
    return cells;
}

void check_table(const std::string& md, std::size_t headers, const std::vector<std::vector<std::string>>& rows,
                 std::size_t first_line)
{
    std::vector<std::string_view> lines;
    std::string_view rest = md;
    while (true) {
        const std::size_t nl = rest.find('\n');
        lines.push_back(rest.substr(0, nl));
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    require(lines.size() >= first_line + 2 + rows.size(), "table lines written");
    require(row_cells(lines[first_line]) == headers || headers == 0, "header line splits into its cells");
    for (std::size_t i = 0; i < rows.size(); ++i)
        require(row_cells(lines[first_line + 2 + i]) == std::max<std::size_t>(rows[i].size(), 1) || rows[i].empty(),
                "row line splits into the cells written");
    if (headers == 0) return;
    const Read read = read_md(md);
    if (read.header_cells.size() != 1 || read.header_cells[0] != headers)
        std::fprintf(stderr, "--- Markdown written (%zu columns) ---\n%s\n---\n", headers, md.c_str());
    require(read.header_cells.size() == 1 && read.header_cells[0] == headers, "table reads back with its columns");
}

void check_fence(const std::string& md, const std::string& content)
{
    const Read read = read_md(md);
    require(read.code.size() == 1, "one code block");
    require(as_read(read.code[0]) == as_read(content), "the fence keeps its content whole");
}

// The tables whose rows are written from records rather than kept as cells: every row has the
// header's columns.
template <class Rows>
void check_record_table(const std::string& md, std::size_t columns, const Rows& rows, std::size_t first_line)
{
    check_table(md, columns, std::vector<std::vector<std::string>>(rows.size(), std::vector<std::string>(columns)),
                first_line);
}

void check_block(const Block& block)
{
    const std::string md = render_md::render_block(block);
    if (const auto* b = block.get_if<Chart>()) {
        if (b->data) check_record_table(md, b->data->series.size() + 1, b->data->labels, 2);
    } else if (const auto* b = block.get_if<Hours>()) {
        check_record_table(md, 2, b->rows, 2);
    } else if (const auto* b = block.get_if<AppEnv>()) {
        check_record_table(md, 3, b->vars, 2);
    } else if (const auto* b = block.get_if<Smoke>()) {
        check_record_table(md, 3, b->checks, 0);
    } else if (const auto* b = block.get_if<Model>()) {
        check_record_table(md, 3, b->fields, 2);
    } else if (const auto* b = block.get_if<Schema>()) {
        check_record_table(md, 3, b->fields, 2);
    } else if (const auto* b = block.get_if<Data>()) {
        if (!b->headers.empty()) check_table(md, b->headers.size(), b->rows, 0);
    } else if (const auto* b = block.get_if<Comparison>()) {
        check_table(md, b->headers.size(), b->rows, 0);
    } else if (const auto* b = block.get_if<PricingTable>()) {
        if (!b->headers.empty()) check_table(md, b->headers.size(), b->rows, 0);
    } else if (const auto* b = block.get_if<Code>()) {
        if (!b->language || b->language->find_first_of("`\n") == std::string::npos) check_fence(md, b->content);
    } else if (const auto* b = block.get_if<Output>()) {
        check_fence(md, b->content);
    }
    if (const auto* children = citation::children_of(block))
        for (const Block& child : *children) check_block(child);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const ParseResult r = parse(input);
    citation::CiteScope scope(citation::build_context(r.doc.blocks, Format::apa));
    for (const Block& block : r.doc.blocks) check_block(block);
    return 0;
}
