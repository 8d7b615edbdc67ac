// Writes, for each source file named on the command line, the diagnostics JSON of the C boundary
// (<out>/<name>.json) and the byte offsets of the findings' starts (<out>/<name>.offsets), so that
// an outside reader can check the text and recount the columns itself.
#include "vorn-parse/src/lint/Lint.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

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
        std::ofstream(out / (name + ".json"), std::ios::binary) << vorn_parse::lint::diagnostics_json(source);
        std::ofstream offsets(out / (name + ".offsets"), std::ios::binary);
        for (const auto& d : vorn_parse::lint::check(source).diagnostics)
            offsets << (d.span && d.span->start_line ? std::to_string(d.span->start_offset) : std::string("-")) << "\n";
        std::ofstream(out / (name + ".src"), std::ios::binary) << source;
    }
    return 0;
}
