#pragma once

#include <optional>
#include <string_view>

namespace RuruvavOzed {

/// Which kind of package an export makes; the raw value is stored as "preset" in its song.json.
enum class ExportPreset {
    pellor,  ///< the full package for a drummer: click, tracks, returns, mixes, tempo map, Live Set
    mix,     ///< tracks only, for a mix engineer
};

std::string_view rawValue(ExportPreset preset);
/// The preset of a raw value ("pellor", "mix"), exactly; none for anything else.
std::optional<ExportPreset> exportPreset(std::string_view raw);

} // namespace RuruvavOzed
