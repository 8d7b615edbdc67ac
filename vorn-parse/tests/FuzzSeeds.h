#pragma once
// The parser fuzz target's seed documents, by file name, for tests that check a property over many
// shapes of document.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vorn_parse::testing {

inline std::vector<std::pair<std::string, std::string>> fuzz_seed_documents()
{
    std::vector<std::pair<std::string, std::string>> docs;
    const std::filesystem::path corpus = std::filesystem::path(OXB_SOURCE_DIR) / "vorn-parse/fuzz/corpus";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        docs.emplace_back(entry.path().filename().string(), text.str());
    }
    return docs;
}

} // namespace vorn_parse::testing
