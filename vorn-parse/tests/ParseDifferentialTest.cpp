// The parser core's results over the fuzz seeds and thousands of generated documents, compared
// with the results recorded in tests/fixtures/parse-results.txt. Each entry is a fingerprint of
// everything the core decides: the normalised source, the front matter, the diagnostics, the
// blocks the scanner cuts out, every raw block handed to a grammar at top level (name, attributes
// after the attribute-line fallback, body, span), and, level by level, what the container body
// reader makes of each body (its raw children and its Markdown children). What the grammars build
// from those is left out, so adding or changing a grammar leaves the fixture as it is, while a
// change of the core shows. Changes that only make the core faster or leaner keep every entry.
//
// To record the fixture again after a deliberate change of the core's behaviour, run the test with
// VORN_PARSE_WRITE_RESULTS=<path of the fixture>; the changed entries are listed.
#include "vorn-parse/src/block_meta/BlockMeta.h"
#include "vorn-parse/src/blocks/BlockKind.h"
#include "vorn-parse/src/blocks/containers/PageChildren.h"
#include "vorn-parse/src/blocks/ResolveBlock.h"
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/text/Decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace vorn_parse;

namespace {

void put_span(std::string& out, const Span& s)
{
    out += '(' + std::to_string(s.start_line) + ',' + std::to_string(s.end_line) + ',' + std::to_string(s.start_offset)
        + ',' + std::to_string(s.end_offset) + ')';
}

void put_text(std::string& out, std::string_view text)
{
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

void put_attrs(std::string& out, const AttrMap& attrs)
{
    out += '{';
    for (const auto& [key, value] : attrs) {
        put_text(out, key);
        out += '=';
        if (const auto* s = std::get_if<std::string>(&value)) {
            out += 's';
            put_text(out, *s);
        } else if (const auto* d = std::get_if<double>(&value)) {
            out += 'n' + text::write_decimal(*d);
        } else if (const auto* b = std::get_if<bool>(&value)) {
            out += *b ? "T" : "F";
        } else {
            out += '0';
        }
        out += ';';
    }
    out += '}';
}

struct Traced {
    std::string name;
    AttrMap attrs;
    std::string body;
    Span span;
};

// Raw blocks resolved at depth 0: the top-level ones of a parse, or the children the body reader
// finds when it is called directly.
void trace_raw(std::string_view name, const AttrMap& attrs, std::string_view body, const Span& span, std::size_t depth,
               void* user)
{
    if (depth == 0) static_cast<std::vector<Traced>*>(user)->push_back({std::string(name), attrs, std::string(body), span});
}

void put_traced(std::string& out, const Traced& raw, int level)
{
    out += std::string(static_cast<std::size_t>(level), ' ') + "R ";
    put_text(out, raw.name);
    put_attrs(out, raw.attrs);
    put_span(out, raw.span);
    put_text(out, raw.body);
    out += '\n';
}

// What the container body reader makes of `raw`'s body, and of each nested body in turn.
void put_children(std::string& out, const Traced& raw, int level)
{
    if (level > 12) return;
    std::vector<Traced> children;
    blocks::set_resolve_trace(&trace_raw, &children);
    const std::vector<Block> read =
        blocks::parse_page_children_at(raw.body, block_meta::content_start(raw.span), blocks::ResolveContext{});
    blocks::set_resolve_trace(nullptr, nullptr);
    for (const Block& child : read)
        if (const auto* md = child.get_if<Markdown>()) {
            out += std::string(static_cast<std::size_t>(level), ' ') + "M ";
            put_text(out, md->content);
            out += '\n';
        }
    for (const Traced& child : children) {
        put_traced(out, child, level);
        put_children(out, child, level + 1);
    }
}

void put_diagnostics(std::string& out, const std::vector<Diagnostic>& diagnostics)
{
    for (const Diagnostic& d : diagnostics) {
        if (d.code == "P007") continue; // the nesting cap depends on which kinds read children
        out += "D " + d.code + ' ' + std::string(severity_word(d.severity)) + ' ';
        put_text(out, d.message);
        if (d.span) put_span(out, *d.span);
        out += '\n';
    }
}

// Everything the core decides for one text, as text.
std::string describe_parse(std::string_view input)
{
    const ParseResult scanned = scan(input);
    std::string out = "source ";
    put_text(out, scanned.doc.source);
    out += "\nfront matter ";
    if (scanned.doc.front_matter) {
        const FrontMatter& fm = *scanned.doc.front_matter;
        out += "title=";
        put_text(out, fm.title.value_or("-"));
        out += " type=" + (fm.doc_type ? std::string(word_of(*fm.doc_type)) : "-");
        out += " extra=" + std::to_string(fm.extra.size());
    } else {
        out += "none";
    }
    out += '\n';
    put_diagnostics(out, scanned.diagnostics);
    for (const Block& b : scanned.doc.blocks) {
        if (const auto* md = b.get_if<Markdown>()) {
            out += "md ";
            put_text(out, md->content);
        } else if (const auto* raw = b.get_if<Unknown>()) {
            out += "raw ";
            put_text(out, raw->name);
            put_attrs(out, raw->attrs);
            put_text(out, raw->content);
        }
        put_span(out, b.span());
        out += '\n';
    }

    std::vector<Traced> top;
    blocks::set_resolve_trace(&trace_raw, &top);
    const ParseResult parsed = parse(input);
    blocks::set_resolve_trace(nullptr, nullptr);
    out += "parsed\n";
    put_diagnostics(out, parsed.diagnostics);
    for (const Traced& raw : top) {
        put_traced(out, raw, 0);
        put_children(out, raw, 1);
    }
    return out;
}

std::uint64_t fnv1a(std::string_view bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// Documents made of the lines that exercise the scanner and the body readers: openers of every
// kind with and without attributes, closers of several counts, fences, Markdown, attribute lines,
// pipe tables, front matter, CR LF endings and bytes that are not UTF-8.
std::vector<std::pair<std::string, std::string>> generated_documents()
{
    std::vector<std::string> kinds;
    for (std::size_t k = 0; k < blocks::kBlockKindCount; ++k)
        kinds.emplace_back(blocks::block_kind_name(static_cast<blocks::BlockKind>(k)));
    kinds.insert(kinds.end(), {"pane", "column", "field", "step", "slide", "my-widget", "Callout", "größe"});

    const std::vector<std::string> attributes = {
        "", "", "[id=x1]", "[label=\"A label\" id=a]", "[type=warning open]", "[route=/docs title=\"Docs\"]",
        "[layout=adaptive mobile=rail]", "[classes=\"mobile, desktop\" min-class=tablet]", "[width=\"100 200\"]",
        "[=bad]", "[a=\"unterminated]", "[a=1, b=2]", "[x y=1 ,]", "[t=\"say \\\"hi\\\"\"]", "[a=[x]]", " [type=info]",
        "[columns=\"1 2\" rows=1]", "[side=right]", "[fold=auto fold-at=3]", "[value=12 max=100]", "[n=1e3 z=-2.5]"};
    const std::vector<std::string> texts = {
        "", "", "Plain text with **bold**.", "## Heading", "### Sub", "- item one", "- [x] done @ana", "* star",
        "1. first", "2) second", "| a | b |", "|---|---|", "| 1 | 2 |", "[type=info]", "[]", "key: value",
        "title: Part 2: Methods", "- all All items {icon=list tint=blue}", "[Docs](https://x.example/docs)",
        "---", "```", "~~~", "```js", "   ::", ":", ":: spaced", "::1x", "::_x", "  indented text", "\t::note",
        "name: string required", "- label — detail", "> quote", "::: step", ":::field[name=email]", "\xC3\xA9t\xC3\xA9",
        "bad \xFF byte", "\xE2\x80\x83"};

    std::mt19937 rng(20261217);
    auto pick = [&](const auto& v) -> const auto& { return v[rng() % v.size()]; };
    auto opener = [&] {
        const std::size_t colons = 2 + rng() % 4;
        std::string line = std::string(rng() % 6 == 0 ? "  " : "") + std::string(colons, ':');
        if (rng() % 12 == 0) line += ' ';
        std::string name = pick(kinds);
        if (rng() % 40 == 0) name.insert(name.size() / 2, "\xFF");
        return line + name + pick(attributes) + (rng() % 15 == 0 ? " trailing words" : "");
    };
    auto closer = [&] { return std::string(2 + rng() % 4, ':'); };

    std::vector<std::pair<std::string, std::string>> docs;
    for (int d = 0; d < 3000; ++d) {
        std::string doc;
        const bool crlf = rng() % 10 == 0;
        const char* eol = crlf ? "\r\n" : "\n";
        if (rng() % 8 == 0) {
            doc += std::string("---") + eol + "title: Doc " + std::to_string(d) + eol;
            if (rng() % 3 == 0) doc += std::string("status: Draft") + eol;
            if (rng() % 4 != 0) doc += std::string("---") + eol;
        }
        const int lines = 1 + static_cast<int>(rng() % 40);
        for (int l = 0; l < lines; ++l) {
            const unsigned r = rng() % 10;
            doc += r < 3 ? opener() : r < 5 ? closer() : pick(texts);
            if (l + 1 < lines || rng() % 2) doc += eol;
        }
        docs.emplace_back("generated-" + std::to_string(d), std::move(doc));
    }

    // Nesting by colon counts, closed and unclosed, and sequences of each hostile shape.
    for (int depth = 1; depth <= 12; depth += 3) {
        std::string nested, unclosed;
        for (int k = depth; k >= 1; --k) {
            nested += std::string(static_cast<std::size_t>(k + 1), ':') + (k % 2 ? "section" : "page") + "[id=n"
                + std::to_string(k) + "]\n## Title " + std::to_string(k) + "\nSubtitle\ntext\n";
            unclosed += std::string(static_cast<std::size_t>(k + 1), ':') + "panel\nbody\n";
        }
        for (int k = 1; k <= depth; ++k) nested += "after\n" + std::string(static_cast<std::size_t>(k + 1), ':') + "\n";
        docs.emplace_back("nested-" + std::to_string(depth), nested);
        docs.emplace_back("nested-unclosed-" + std::to_string(depth), unclosed);
    }
    std::string closers = "::::::section\n";
    for (int i = 0; i < 50; ++i) closers += ":::callout\n" + std::string(i % 2 ? "::" : "::::") + "\n";
    docs.emplace_back("closers-of-other-counts", closers);
    std::string counts = ":::::::::page\n";
    for (int c = 2; c < 30; ++c) counts += std::string(static_cast<std::size_t>(c), ':') + "a\nx\n";
    for (int c = 2; c < 30; ++c) counts += std::string(static_cast<std::size_t>(c), ':') + "\n";
    docs.emplace_back("many-counts-in-a-container", counts + ":::::::::\n");
    return docs;
}

std::vector<std::pair<std::string, std::string>> all_documents()
{
    std::vector<std::pair<std::string, std::string>> docs;
    const std::filesystem::path corpus = std::filesystem::path(OXB_SOURCE_DIR) / "vorn-parse/fuzz/corpus";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        docs.emplace_back("seed-" + file.filename().string(), bytes.str());
    }
    auto generated = generated_documents();
    docs.insert(docs.end(), std::make_move_iterator(generated.begin()), std::make_move_iterator(generated.end()));
    return docs;
}

std::string fingerprint(std::string_view description)
{
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(description)));
    return std::string(hex) + ' ' + std::to_string(description.size());
}

std::map<std::string, std::string> read_fixture(const std::filesystem::path& path)
{
    std::map<std::string, std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto space = line.find(' ');
        out[line.substr(0, space)] = line.substr(space + 1);
    }
    return out;
}

} // namespace

TEST(ParseDifferential, EveryDocumentParsesAsRecorded)
{
    const std::filesystem::path fixture = std::filesystem::path(OXB_SOURCE_DIR) / "vorn-parse/tests/fixtures/parse-results.txt";
    const auto recorded = read_fixture(fixture);
    const auto docs = all_documents();

    if (const char* target = std::getenv("VORN_PARSE_WRITE_RESULTS")) {
        std::ofstream out(target);
        out << "# <document> <fnv-1a of the parse's description> <its length>; written by ParseDifferentialTest\n";
        for (const auto& [name, text] : docs) {
            const std::string now = fingerprint(describe_parse(text));
            out << name << ' ' << now << '\n';
            const auto it = recorded.find(name);
            if (it != recorded.end() && it->second != now) std::printf("changed: %s\n", name.c_str());
        }
        GTEST_SKIP() << "results written to " << target;
    }

    ASSERT_EQ(recorded.size(), docs.size()) << "the fixture does not hold every document";
    std::size_t mismatches = 0;
    for (const auto& [name, text] : docs) {
        const auto it = recorded.find(name);
        ASSERT_NE(it, recorded.end()) << name;
        const std::string description = describe_parse(text);
        if (fingerprint(description) == it->second) continue;
        ++mismatches;
        if (mismatches <= 5) {
            const std::filesystem::path dump = std::filesystem::path(OXB_TEST_TMP) / (name + ".parse.txt");
            std::filesystem::create_directories(dump.parent_path());
            std::ofstream(dump, std::ios::binary) << description;
            ADD_FAILURE() << name << " parses differently; its description is in " << dump;
        }
    }
    EXPECT_EQ(mismatches, 0u);
}
