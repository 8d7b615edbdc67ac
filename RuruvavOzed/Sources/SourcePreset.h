#pragma once

#include <string>

namespace RuruvavOzed {

// What is plugged into an input: a vocal mic, a kick mic, a bass... Choosing one names the track,
// gives it the icon and, through the id, a mix role.
struct SourcePreset {
    std::string id;      // stable kebab-case identifier
    std::string label;   // display name, also the track's name
    std::string icon;    // "sf:" + a symbol name, or "jz:" + one of the studio's drum glyphs

    bool operator==(const SourcePreset&) const = default;
};

} // namespace RuruvavOzed
