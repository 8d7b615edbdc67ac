#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace RuruvavOzed {

// True for a name that can be one step of a path inside a folder: not empty, not "." or "..",
// no separator and no NUL. Names read from capture documents and listings go through this.
bool isBareName(std::string_view name);

// One captured pedal's folder in the pedal library: its files (profile.json, design.json, the
// takes) lie directly under `root`; `pedalID` is the folder's name in the library.
struct CaptureFolder {
    std::filesystem::path root;
    std::string pedalID;

    // The folder of that name in the library. The name comes from a listing or a file, so only a
    // bare name is taken: anything with a separator or a "." / ".." step gives an empty root.
    static CaptureFolder in(const std::filesystem::path& library, const std::string& name);

    bool operator==(const CaptureFolder&) const = default;
};

} // namespace RuruvavOzed
