/*
 * Parses one Markdown text with two independent libraries and brings both results into the same
 * plain structure, so a test can hold them against one expected value. The md4c side is driven by
 * callbacks that append to whichever string a shared state points at. The cmark-gfm side builds a
 * tree first and then walks it in document order. Both drop text that stands outside headings,
 * items, cells and code, and both collect links wherever they occur.
 */
#pragma once
// Two outside Markdown readers, md4c (tables on) and cmark-gfm (table extension), reduced to what
// the fallback tests compare: headings, list items, tables, code blocks and link destinations.
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>
#include <md4c.h>

#include <ostream>
#include <string>
#include <vector>

namespace vorn_parse::testing {

struct CodeBlock {
    std::string info;
    std::string text; // without the final line feed
    friend bool operator==(const CodeBlock&, const CodeBlock&) = default;
};

using Table = std::vector<std::vector<std::string>>; // header row first

// Tests fill this by position, and headings, items and links have the same type, so swapping those
// fields would still compile and compare the wrong lists. Equality also depends on the order of
// entries.
struct MdStructure {
    std::vector<std::string> headings; // "## text"
    std::vector<std::string> items;    // the text of each list item
    std::vector<Table> tables;
    std::vector<CodeBlock> code;
    std::vector<std::string> links;
    friend bool operator==(const MdStructure&, const MdStructure&) = default;
};

// GoogleTest finds this operator when a comparison fails and prints the structure instead of raw
// bytes.
inline std::ostream& operator<<(std::ostream& os, const MdStructure& s)
{
    os << "headings:";
    for (const auto& h : s.headings) os << " [" << h << "]";
    os << "\nitems:";
    for (const auto& i : s.items) os << " [" << i << "]";
    os << "\ntables:";
    for (const auto& t : s.tables) {
        os << "\n ";
        for (const auto& row : t) {
            os << " {";
            for (const auto& c : row) os << "[" << c << "]";
            os << "}";
        }
    }
    os << "\ncode:";
    for (const auto& c : s.code) os << " [" << c.info << "|" << c.text << "]";
    os << "\nlinks:";
    for (const auto& l : s.links) os << " [" << l << "]";
    return os;
}

// Removes one line feed at most, so blank lines that end a code block are kept apart from its
// closing break.
inline std::string chomp(std::string s)
{
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

// ---- md4c ----
namespace md4c_reader {

// Passed to each callback as the user pointer. A null text pointer means that inline text is
// dropped, as for a top-level paragraph.
struct State {
    MdStructure out;
    std::string* text = nullptr; // where inline text goes now
    std::string buffer;
    std::vector<std::string*> stack;
    CodeBlock code;
    bool in_code = false;
};

inline int enter_block(MD_BLOCKTYPE type, void* detail, void* user)
{
    auto& s = *static_cast<State*>(user);
    switch (type) {
    case MD_BLOCK_H:
        // The marks are written first and the text callback appends after them, so level 2 with
        // "Inside" gives "## Inside".
        s.out.headings.push_back(std::string(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level, '#') + " ");
        s.text = &s.out.headings.back();
        break;
    case MD_BLOCK_LI:
        s.out.items.emplace_back();
        // The outer target is saved because items nest: text after an inner list belongs to the
        // outer item again.
        s.stack.push_back(s.text);
        s.text = &s.out.items.back();
        break;
    case MD_BLOCK_TABLE: s.out.tables.emplace_back(); break;
    case MD_BLOCK_TR: s.out.tables.back().emplace_back(); break;
    case MD_BLOCK_TH:
    case MD_BLOCK_TD:
        s.out.tables.back().back().emplace_back();
        s.text = &s.out.tables.back().back().back();
        break;
    case MD_BLOCK_CODE: {
        const auto* d = static_cast<MD_BLOCK_CODE_DETAIL*>(detail);
        // The info string is copied, since md4c's detail is valid just for the duration of the
        // callback.
        s.code = {std::string(d->info.text, d->info.size), ""};
        s.in_code = true;
        break;
    }
    default: break;
    }
    return 0;
}

inline int leave_block(MD_BLOCKTYPE type, void*, void* user)
{
    auto& s = *static_cast<State*>(user);
    switch (type) {
    case MD_BLOCK_H:
    case MD_BLOCK_TH:
    case MD_BLOCK_TD: s.text = nullptr; break;
    case MD_BLOCK_LI:
        s.text = s.stack.back();
        s.stack.pop_back();
        break;
    case MD_BLOCK_CODE:
        // md4c ends the last code line with a line feed too, which the structure leaves out.
        s.code.text = chomp(s.code.text);
        s.out.code.push_back(s.code);
        s.in_code = false;
        break;
    default: break;
    }
    return 0;
}

inline int enter_span(MD_SPANTYPE type, void* detail, void* user)
{
    auto& s = *static_cast<State*>(user);
    if (type == MD_SPAN_A) {
        const auto* d = static_cast<MD_SPAN_A_DETAIL*>(detail);
        s.out.links.emplace_back(d->href.text, d->href.size);
    }
    return 0;
}

// Does nothing, but md4c calls it for each span end. Zero means go on; another value would stop
// the parse.
inline int leave_span(MD_SPANTYPE, void*, void*) { return 0; }

inline int text(MD_TEXTTYPE type, const MD_CHAR* t, MD_SIZE size, void* user)
{
    auto& s = *static_cast<State*>(user);
    std::string piece(t, size);
    if (type == MD_TEXT_NULLCHAR) piece = "\xEF\xBF\xBD";
    // Soft and hard breaks both become a line feed, as on the cmark side, so the results can be
    // equal.
    if (type == MD_TEXT_SOFTBR || type == MD_TEXT_BR) piece = "\n";
    // Code is tested first, so a code block inside a list item goes to the code list and not into
    // the item's text. md4c delivers it in pieces, hence the appending.
    if (s.in_code) s.code.text += piece;
    else if (s.text) *s.text += piece;
    return 0;
}

} // namespace md4c_reader

inline MdStructure read_with_md4c(const std::string& markdown)
{
    md4c_reader::State state;
    // The state keeps pointers to strings inside these vectors, and an outer item's pointer must
    // outlive the adding of its nested items. Reserving keeps the strings in place for up to 4096
    // items; growth beyond that would move them.
    state.out.headings.reserve(1024);
    state.out.items.reserve(4096);
    MD_PARSER parser{};
    // The autolink flag is multiplied by zero and adds nothing, so a bare address stays text. Task
    // lists are off as well, which leaves "[x] ship" as the item's text.
    parser.flags = MD_FLAG_TABLES | MD_FLAG_PERMISSIVEAUTOLINKS * 0;
    parser.enter_block = md4c_reader::enter_block;
    parser.leave_block = md4c_reader::leave_block;
    parser.enter_span = md4c_reader::enter_span;
    parser.leave_span = md4c_reader::leave_span;
    parser.text = md4c_reader::text;
    md_parse(markdown.data(), static_cast<MD_SIZE>(markdown.size()), &parser, &state);
    return state.out;
}

// ---- cmark-gfm ----
namespace cmark_reader {

inline std::string inline_text(cmark_node* node)
{
    std::string out;
    for (cmark_node* c = cmark_node_first_child(node); c; c = cmark_node_next(c)) {
        switch (cmark_node_get_type(c)) {
        case CMARK_NODE_TEXT:
        case CMARK_NODE_CODE:
        case CMARK_NODE_HTML_INLINE: out += cmark_node_get_literal(c); break;
        case CMARK_NODE_SOFTBREAK:
        case CMARK_NODE_LINEBREAK: out += "\n"; break;
        case CMARK_NODE_PARAGRAPH:
            // Paragraphs of one item are joined by a single line feed, with none before the first.
            if (!out.empty()) out += "\n";
            out += inline_text(c);
            break;
        case CMARK_NODE_LIST: break; // nested items are items of their own
        default: out += inline_text(c); break;
        }
    }
    return out;
}

} // namespace cmark_reader

inline MdStructure read_with_cmark_gfm(const std::string& markdown)
{
    // The table extension must be registered before it can be looked up by name, and attached
    // before any text is fed.
    cmark_gfm_core_extensions_ensure_registered();
    cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT);
    cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension("table"));
    cmark_parser_feed(parser, markdown.data(), markdown.size());
    cmark_node* doc = cmark_parser_finish(parser);

    MdStructure out;
    cmark_iter* iter = cmark_iter_new(doc);
    for (auto ev = cmark_iter_next(iter); ev != CMARK_EVENT_DONE; ev = cmark_iter_next(iter)) {
        // Nodes with children are reported on entry and on exit; taking entries alone records each
        // once.
        if (ev != CMARK_EVENT_ENTER) continue;
        cmark_node* node = cmark_iter_get_node(iter);
        // The extension's node types get their numbers at run time, so kinds are compared by name.
        // Entry order puts a table before its rows and a row before its cells, which makes the
        // back() calls below valid.
        const std::string kind = cmark_node_get_type_string(node);
        if (kind == "heading") {
            out.headings.push_back(std::string(cmark_node_get_heading_level(node), '#') + " " +
                                   cmark_reader::inline_text(node));
        } else if (kind == "item") {
            out.items.push_back(cmark_reader::inline_text(node));
        } else if (kind == "table") {
            out.tables.emplace_back();
        } else if (kind == "table_row" || kind == "table_header") {
            out.tables.back().emplace_back();
        } else if (kind == "table_cell") {
            out.tables.back().back().push_back(cmark_reader::inline_text(node));
        } else if (kind == "code_block") {
            const char* info = cmark_node_get_fence_info(node);
            out.code.push_back({info ? info : "", chomp(cmark_node_get_literal(node))});
        } else if (kind == "link") {
            out.links.emplace_back(cmark_node_get_url(node));
        }
    }
    // By now all strings have been copied out of the nodes.
    cmark_iter_free(iter);
    cmark_node_free(doc);
    cmark_parser_free(parser);
    return out;
}

} // namespace vorn_parse::testing
