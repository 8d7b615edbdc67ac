#pragma once
// The voice of the click.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace RuruvavOzed {

enum class ClickSound { drums, tick };

inline constexpr std::array<ClickSound, 2> allClickSounds{ClickSound::drums, ClickSound::tick};

// The text written to song.json.
constexpr std::string_view id(ClickSound sound) { return sound == ClickSound::drums ? "drums" : "tick"; }
constexpr std::string_view title(ClickSound sound) { return sound == ClickSound::drums ? "Drums" : "Tick"; }
// The value the engine's click takes.
constexpr std::int32_t engineValue(ClickSound sound) { return sound == ClickSound::drums ? 1 : 0; }

constexpr std::optional<ClickSound> clickSoundFromId(std::string_view text)
{
    for (const ClickSound sound : allClickSounds)
        if (id(sound) == text)
            return sound;
    return std::nullopt;
}

} // namespace RuruvavOzed
