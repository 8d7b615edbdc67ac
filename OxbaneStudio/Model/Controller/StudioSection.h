#pragma once
// The sections of the main window, in the order the side navigation lists them.

#include <array>
#include <optional>
#include <string_view>

namespace OxbaneStudio {

enum class StudioSection { songs, tracks, mix, tuner, effects, zorlo, interface, exports };

inline constexpr std::array<StudioSection, 8> allStudioSections{
    StudioSection::songs,   StudioSection::tracks, StudioSection::mix,       StudioSection::tuner,
    StudioSection::effects, StudioSection::zorlo,  StudioSection::interface, StudioSection::exports};

constexpr std::string_view rawValue(StudioSection section)
{
    constexpr std::array<std::string_view, 8> raw{"songs",   "tracks", "mix",       "tuner",
                                                  "effects", "zorlo",  "interface", "exports"};
    return raw[static_cast<size_t>(section)];
}

// Only the tracks, mix and exports screens need an open song.
constexpr bool needsSong(StudioSection section)
{
    return section == StudioSection::tracks || section == StudioSection::mix || section == StudioSection::exports;
}

// Exact, case-sensitive.
constexpr std::optional<StudioSection> studioSection(std::string_view raw)
{
    for (const StudioSection section : allStudioSections)
        if (rawValue(section) == raw)
            return section;
    return std::nullopt;
}

} // namespace OxbaneStudio
