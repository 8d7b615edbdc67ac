#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace RuruvavOzed {

/// The track files a full package holds for a track whose board changes its sound.
enum class ExportStems {
    dry,   ///< the recording only
    wet,   ///< the board print only
    both,  ///< the board print, and the recording marked "(dry)", muted in the Live Set
};

/// Every case, in the order dry, wet, both.
inline constexpr std::array<ExportStems, 3> allExportStems{ExportStems::dry, ExportStems::wet, ExportStems::both};

std::string_view rawValue(ExportStems stems);
std::optional<ExportStems> exportStems(std::string_view raw);

} // namespace RuruvavOzed
