#pragma once

#include "RuruvavOzed/Sources/SourcePreset.h"

#include <string>
#include <utility>
#include <vector>

namespace RuruvavOzed {

// The fixed catalogue of input sources, grouped for a menu. Constant; safe to read from any thread.
namespace SourceCatalog {

struct Group {
    std::string name;
    std::vector<SourcePreset> presets;
};

struct IconChoice {
    std::string icon;
    std::string label;
    bool operator==(const IconChoice&) const = default;
};

// The icon of a track with none.
inline const std::string defaultIcon = "sf:waveform";

const std::vector<Group>& groups();
// Every preset of every group, in group order.
const std::vector<SourcePreset>& all();
// The icon choices for a track whose source is not in the catalogue, each icon once.
const std::vector<IconChoice>& icons();

const SourcePreset* preset(const std::string& id);

} // namespace SourceCatalog
} // namespace RuruvavOzed
