#pragma once
// For fuzz targets whose reader opens a file by its path, as the studio's readers do: a folder of
// the process's own, emptied before each input, where the input is written under the name the
// reader looks for. The folder goes when the process ends normally.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace OxbFuzz {

inline const std::filesystem::path& scratch()
{
    struct Folder {
        std::filesystem::path path = std::filesystem::temp_directory_path() / ("oxb-fuzz-" + std::to_string(::getpid()));
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Empties the scratch folder, then writes the bytes to `relative` inside it (making its folders).
inline std::filesystem::path freshFile(const std::filesystem::path& relative, const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& root = scratch();
    std::filesystem::remove_all(root);
    const std::filesystem::path file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::abort();
    }
    return file;
}

// Stops the run with a sentence naming the broken expectation.
inline void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

} // namespace OxbFuzz
