// Writes, for each source file named on the command line, what the C boundary's text operations
// answer: the diagnostics JSON (<out>/<name>.json) with the byte offsets of the findings' starts
// (<name>.offsets), the block list (<name>.blocks), and the search result for a few queries
// (<name>.find.<n> with the query in <name>.query.<n>), beside the source (<name>.src) and the text
// the offsets refer to (<name>.norm). An outside reader checks the texts and recounts the columns.
#include "vorn-parse/src/edit/BlockList.h"
#include "vorn-parse/src/edit/TextSearch.h"
#include "vorn-parse/src/lint/Lint.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

// "the", and the longest run of ASCII letters among the source's first 400 bytes.
std::vector<std::string> queries(const std::string& source)
{
    std::vector<std::string> out{"the"};
    std::string best, run;
    for (std::size_t i = 0; i <= std::min<std::size_t>(source.size(), 400); ++i) {
        const char c = i < source.size() ? source[i] : ' ';
        if (std::isalpha(static_cast<unsigned char>(c))) {
            run += c;
        } else {
            if (run.size() > best.size()) best = run;
            run.clear();
        }
    }
    if (!best.empty()) out.push_back(best + ".");
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: vorn_lint_json_dump <out-dir> <source>...\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        const std::string name = std::filesystem::path(argv[i]).filename().string();
        const auto write = [&](const std::string& suffix, const std::string& content) {
            std::ofstream(out / (name + suffix), std::ios::binary) << content;
        };
        write(".json", vorn_parse::lint::diagnostics_json(source));
        std::ostringstream offsets;
        for (const auto& d : vorn_parse::lint::check(source).diagnostics)
            offsets << (d.span && d.span->start_line ? std::to_string(d.span->start_offset) : std::string("-")) << "\n";
        write(".offsets", offsets.str());
        write(".src", source);
        write(".norm", vorn_parse::edit::normalise(source));
        write(".blocks", vorn_parse::edit::list_blocks_json(source));
        const std::vector<std::string> qs = queries(source);
        for (std::size_t q = 0; q < qs.size(); ++q) {
            write(".query." + std::to_string(q), qs[q]);
            write(".find." + std::to_string(q), vorn_parse::edit::find_text_json(source, qs[q], std::nullopt));
        }
    }
    return 0;
}
