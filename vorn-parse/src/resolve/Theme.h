#pragma once
// The document's theme: a style pack, an accent with the colours derived from it, and optional
// display and body font families, resolved from five optional texts. Nothing here fails; every
// unusable input falls back to a default.
#include "vorn-parse/src/render_native/generated/NativeRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn_parse {
struct Block;
}

namespace vorn_parse::resolve {

// The CSS texts of one pack, one per theme field from radiusCard to drawerLinkWeight.
struct StylePack {
    std::string_view id;
    std::array<std::string_view, 32> css;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct ThemeInputs {
    std::optional<std::string> accent;
    std::optional<std::string> font;
    std::optional<std::string> heading_font;
    std::optional<std::string> body_font;
};

struct ResolvedTheme {
    std::string pack_id;
    std::string accent;
    std::string on_accent;
    std::string ink_light;
    std::string ink_dark;
    std::optional<std::string> font_display;
    std::optional<std::string> font_body;
    const StylePack* pack = nullptr;
};

// "#abc", "aabbcc", "##ABC" (after trimming); nothing for any other text.
std::optional<Rgb> parse_hex_rgb(std::string_view text);
// "#rrggbb" readable on a light page, or on a dark page with `dark` set.
std::string accent_ink_color(std::string_view accent, bool dark);
const StylePack& resolve_style_pack(std::string_view name);
std::optional<std::string_view> resolve_font_preset(std::string_view name);
// The last non-empty accent, font, heading-font and body-font of the given ::style blocks.
ThemeInputs style_theme_inputs(const std::vector<Block>& blocks);
ResolvedTheme resolve_theme_with_fonts(const std::optional<std::string>& accent, const std::optional<std::string>& font,
                                       const std::optional<std::string>& heading_font,
                                       const std::optional<std::string>& body_font,
                                       const std::optional<std::string>& style_pack);
render_native::NativeTheme to_native_theme(const ResolvedTheme& theme);

} // namespace vorn_parse::resolve
