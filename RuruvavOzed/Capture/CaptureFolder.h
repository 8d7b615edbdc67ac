#pragma once

#include <filesystem>
#include <string>

namespace RuruvavOzed {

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
