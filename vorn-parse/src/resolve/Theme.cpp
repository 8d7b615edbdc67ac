/*
 * Turns optional theme texts into a resolved theme and then into the flat native record.
 * style_theme_inputs gathers the texts from style blocks, resolve_theme_with_fonts chooses pack,
 * accent and fonts and derives the text colours by contrast, and to_native_theme converts the
 * pack's CSS texts into numbers where they are plain pixel lengths. Whatever cannot be measured
 * there, such as a var() expression, takes a fallback number, some of which are radii set earlier
 * in the same function.
 */
#include "vorn-parse/src/resolve/Theme.h"

#include "vorn-parse/src/text/Unicode.h"
#include "vorn-parse/src/types/Block.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace vorn_parse::resolve {

namespace {

constexpr std::string_view kDefaultAccent = "#2563eb";

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the sRGB transfer curve, so that luminance can weigh the channels as linear light.
double linear(std::uint8_t channel)
{
    const double s = channel / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double luminance(Rgb c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }

// The WCAG contrast ratio. It sorts its arguments, so their order does not matter; the result runs
// from 1 for equal luminances to 21 for black on white.
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Moves a channel 5% of the way to 255 for a dark page, or darkens it by 4% for a light one.
// Rounding stops the drift near the ends: 246 gives 246.45 and stays 246, and 12 gives 11.52 and
// stays 12.
std::uint8_t step(std::uint8_t c, bool dark)
{
    const double moved = dark ? c + (255 - c) * 0.05 : c * 0.96;
    return static_cast<std::uint8_t>(std::min(255.0, std::round(moved)));
}

std::string hex_text(Rgb c)
{
    // Exactly "#", six digits and the terminating NUL.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

// A number in points from a CSS length: "16px" reads 16; anything else gives nothing.
std::optional<double> px(std::string_view css)
{
    std::string_view s = text::trim(css);
    if (!s.ends_with("px")) return std::nullopt;
    s = text::trim(s.substr(0, s.size() - 2));
    // from_chars does not accept a leading plus, so it is taken off first.
    if (s.starts_with('+')) s.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be consumed, so "1 2px" gives nothing instead of 1.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

// Only preset names are understood. An unknown font name gives nothing, so it never reaches the
// theme as a raw family text.
std::optional<std::string> family(const std::optional<std::string>& name)
{
    if (!name) return std::nullopt;
    if (auto preset = resolve_font_preset(*name)) return std::string(*preset);
    return std::nullopt;
}

} // namespace

std::optional<Rgb> parse_hex_rgb(std::string_view textual)
{
    std::string_view s = text::trim(textual);
    while (s.starts_with('#')) s.remove_prefix(1);
    int d[6];
    // Only the first six characters are converted, which keeps the index inside d. Longer texts
    // are refused by the size checks below, and those checks also ensure that only filled digits
    // are read.
    for (std::size_t i = 0; i < s.size() && i < 6; ++i)
        if ((d[i] = hex_digit(s[i])) < 0) return std::nullopt;
    if (s.size() == 6)
        return Rgb{std::uint8_t(d[0] * 16 + d[1]), std::uint8_t(d[2] * 16 + d[3]), std::uint8_t(d[4] * 16 + d[5])};
    // Multiplying by 17 doubles the digit: "a" is 10, and 10 * 17 is 170, or 0xaa.
    if (s.size() == 3) return Rgb{std::uint8_t(d[0] * 17), std::uint8_t(d[1] * 17), std::uint8_t(d[2] * 17)};
    return std::nullopt;
}

// Starts from the accent and shifts it in small steps until it reaches a contrast of 4.5 against a
// fixed page colour, so the result stays as near to the accent as the steps allow. The default
// #2563eb has about 4.57 against #eef1f7 and comes back unchanged for light pages.
std::string accent_ink_color(std::string_view accent, bool dark)
{
    const std::optional<Rgb> parsed = parse_hex_rgb(accent);
    if (!parsed) return dark ? "#ffffff" : "#1a1a2e";
    // Dereferenced without a check because both literals are well-formed hex colours.
    const double background = luminance(*parse_hex_rgb(dark ? "#161616" : "#eef1f7"));
    Rgb c = *parsed;
    for (int i = 0; i < 200; ++i) {
        if (contrast(luminance(c), background) >= 4.5) break;
        c = Rgb{step(c.r, dark), step(c.g, dark), step(c.b, dark)};
    }
    return hex_text(c);
}

ThemeInputs style_theme_inputs(const std::vector<Block>& blocks)
{
    ThemeInputs inputs;
    // Looks only at the blocks it is given and does not descend into children.
    for (const Block& block : blocks) {
        const auto* style = block.get_if<Style>();
        if (!style) continue;
        for (const StyleProperty& p : style->properties) {
            const std::string_view value = text::trim(p.value);
            // A blank value is skipped before the slot is chosen, so it cannot erase one set
            // earlier. Keys are compared with their case as written.
            if (value.empty()) continue;
            const std::string_view key = text::trim(p.key);
            std::optional<std::string>* slot = key == "accent"         ? &inputs.accent
                                               : key == "font"         ? &inputs.font
                                               : key == "heading-font" ? &inputs.heading_font
                                               : key == "body-font"    ? &inputs.body_font
                                                                       : nullptr;
            if (slot) *slot = std::string(value);
        }
    }
    return inputs;
}

ResolvedTheme resolve_theme_with_fonts(const std::optional<std::string>& accent, const std::optional<std::string>& font,
                                       const std::optional<std::string>& heading_font,
                                       const std::optional<std::string>& body_font,
                                       const std::optional<std::string>& style_pack)
{
    ResolvedTheme theme;
    const std::string_view trimmed = accent ? text::trim(*accent) : std::string_view();
    // The accent is kept as written even when it is not a hex colour. "red", for example, stays
    // the accent, but the text on it becomes "#fff" and the two inks take their fixed defaults.
    theme.accent = trimmed.empty() ? std::string(kDefaultAccent) : std::string(trimmed);
    theme.pack = &resolve_style_pack(style_pack ? std::string_view(*style_pack) : std::string_view("vorn"));
    theme.pack_id = theme.pack->id;
    const std::optional<std::string> base = family(font);
    const std::optional<Rgb> rgb = parse_hex_rgb(theme.accent);
    // The default accent has a luminance of about 0.15, so it gets white text; accents above 0.25
    // get the dark one.
    theme.on_accent = rgb && luminance(*rgb) > 0.25 ? "#1a1a2e" : "#fff";
    theme.ink_light = accent_ink_color(theme.accent, false);
    theme.ink_dark = accent_ink_color(theme.accent, true);
    theme.font_display = family(heading_font);
    // The specific font wins over the general one. A heading font that names no preset counts as
    // not given and also falls back to the general font.
    if (!theme.font_display) theme.font_display = base;
    theme.font_body = family(body_font);
    if (!theme.font_body) theme.font_body = base;
    return theme;
}

// Needs a theme whose pack is set, as resolve_theme_with_fonts leaves it; a default-constructed
// theme has a null pack.
render_native::NativeTheme to_native_theme(const ResolvedTheme& theme)
{
    const auto& css = theme.pack->css;
    // Fields are numbered from 8, so field 8 is css[0] and field 39 is css[31], the last entry.
    auto text_of = [&](int field) { return std::string(css[std::size_t(field - 8)]); };
    auto number = [&](int field, double fallback) { return px(css[std::size_t(field - 8)]).value_or(fallback); };

    render_native::NativeTheme t;
    t.packId = theme.pack_id;
    t.accent = theme.accent;
    t.onAccent = theme.on_accent;
    t.accentInkLight = theme.ink_light;
    t.accentInkDark = theme.ink_dark;
    t.fontDisplay = theme.font_display;
    t.fontBody = theme.font_body;
    t.radiusCard = number(8, 14);
    t.radiusBtn = number(9, 999);
    t.radiusChip = number(10, 999);
    t.radiusImg = number(11, 10);
    t.borderW = number(12, 1);
    t.borderStyle = text_of(13);
    t.shadow = text_of(14);
    t.shadowHover = text_of(15);
    t.bgTexture = text_of(16);
    t.heroBg = text_of(17);
    // The button and card radii must be set before this point, since later fields fall back to
    // them. In the vorn pack field 18 is a var() text, so the hero button takes the 10 read from
    // field 9.
    t.heroBtnRadius = number(18, t.radiusBtn);
    t.bannerBtnRadius = number(19, 2);
    t.ctaRadius = number(20, t.radiusBtn);
    t.controlRadius = number(22, 8);
    // Tries its own text, then the control radius text, then 2. In both packs field 21 is a var()
    // and field 22 is "initial", so the result is 2.
    t.formSubmitRadius = px(css[21 - 8]).value_or(number(22, 2));
    t.featureCardRadius = number(23, t.radiusCard);
    t.featureCardPad = number(24, 24);
    t.featureCardHoverTransform = text_of(25);
    t.featureCardBg = text_of(26);
    t.tileSurfaceBg = text_of(27);
    t.postCardBg = text_of(28);
    t.postCardRadius = number(29, t.radiusCard);
    t.pgCardBg = text_of(30);
    t.pgCardRadius = number(31, 20);
    t.pgTileRadius = number(32, 0);
    t.detailsBg = text_of(33);
    t.detailsRadius = number(34, 2);
    t.formInputBg = text_of(35);
    t.docPageBg = text_of(36);
    t.docPageRadius = number(37, t.radiusCard);
    t.drawerLinkSize = text_of(38);
    t.drawerLinkWeight = text_of(39);
    return t;
}

} // namespace vorn_parse::resolve
