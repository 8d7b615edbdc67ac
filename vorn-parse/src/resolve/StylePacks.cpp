/*
 * Holds the built-in style packs and font presets as compile-time tables and looks them up by
 * name. Both lookups trim and lower-case the name first, so " Comic " finds the comic pack. They
 * differ on a miss: a pack lookup falls back to the vorn pack, while a font lookup returns nothing
 * and leaves the fallback to the caller. Results refer to static storage, so they stay valid for
 * the whole run.
 */
#include "vorn-parse/src/resolve/Theme.h"

#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::resolve {

namespace {

// The two packs differ only in their radii, border width, shadows, texture and hero background.
constexpr StylePack kVorn{
    "vorn",
    {"16px", "10px", "999px", "10px", "1px", "solid", "0 1px 2px rgba(15, 23, 42, 0.04)",
     "0 10px 30px rgba(15, 23, 42, 0.10)", "none",
     "radial-gradient(120% 80% at 50% 0%, rgba(255, 255, 255, 0.12), transparent 60%), "
     "linear-gradient(160deg, var(--accent), color-mix(in oklab, var(--accent) 68%, #0b1023))",
     "var(--ws-radius-btn)", "var(--radius-sm)", "var(--ws-radius-btn)", "var(--ws-control-radius, var(--radius-sm))",
     "initial", "var(--ws-radius-card)", "1.5rem", "translateY(-2px)",
     "color-mix(in srgb, var(--surface) 50%, var(--surface-alt) 50%)", "var(--surface)", "var(--surface)",
     "var(--ws-radius-card)", "color-mix(in srgb, var(--surface) 72%, transparent)", "var(--ws-radius-card-lg, 20px)",
     "0", "var(--surface-alt)", "var(--radius-sm)", "var(--surface)", "var(--surface)", "var(--ws-radius-card)",
     "0.9375rem", "500"}};

// The texts are positional: to_native_theme reads entry n as field n + 8, so "3px", the fifth
// text, is field 12, the border width. Inserting or reordering a text shifts the meaning of those
// after it, and both packs must keep the same order.
constexpr StylePack kComic{
    "comic",
    {"4px", "6px", "6px", "4px", "3px", "solid", "4px 4px 0 rgba(15, 23, 42, 0.85)",
     "6px 6px 0 rgba(15, 23, 42, 0.85)",
     "repeating-linear-gradient(45deg, rgba(15, 23, 42, 0.025) 0 2px, transparent 2px 12px)", "var(--accent)",
     "var(--ws-radius-btn)", "var(--radius-sm)", "var(--ws-radius-btn)", "var(--ws-control-radius, var(--radius-sm))",
     "initial", "var(--ws-radius-card)", "1.5rem", "translateY(-2px)",
     "color-mix(in srgb, var(--surface) 50%, var(--surface-alt) 50%)", "var(--surface)", "var(--surface)",
     "var(--ws-radius-card)", "color-mix(in srgb, var(--surface) 72%, transparent)", "var(--ws-radius-card-lg, 20px)",
     "0", "var(--surface-alt)", "var(--radius-sm)", "var(--surface)", "var(--surface)", "var(--ws-radius-card)",
     "0.9375rem", "500"}};

// Up to three names share one family. Slots a preset does not use stay empty views. Names must be
// written in lower case, because the lookup key is lower-cased before the comparison.
struct FontPreset {
    std::string_view names[3];
    std::string_view family;
};

constexpr FontPreset kFontPresets[] = {
    {{"sans", "system"}, "-apple-system, BlinkMacSystemFont, \"Segoe UI\", Roboto, Oxygen, sans-serif"},
    {{"serif", "editorial"}, "Georgia, \"Palatino Linotype\", \"Book Antiqua\", Palatino, serif"},
    {{"mono", "monospace", "technical"}, "\"SF Mono\", \"Fira Code\", \"Cascadia Code\", Menlo, Consolas, monospace"},
    {{"inter"}, "'Inter', -apple-system, BlinkMacSystemFont, sans-serif"},
    {{"lato"}, "'Lato', -apple-system, BlinkMacSystemFont, sans-serif"},
    {{"playfair", "playfair-display"}, "'Playfair Display', Georgia, serif"},
    {{"montserrat"}, "'Montserrat', sans-serif"},
    {{"jetbrains", "jetbrains-mono"}, "'JetBrains Mono', monospace"},
    {{"vorn-display"}, "'Vorn Display', -apple-system, BlinkMacSystemFont, \"Segoe UI\", Roboto, sans-serif"},
};

} // namespace

// Any name other than "comic", the empty one included, gives the vorn pack, so the caller can keep
// the address of the result without a null check.
const StylePack& resolve_style_pack(std::string_view name)
{
    return text::to_lower(text::trim(name)) == "comic" ? kComic : kVorn;
}

std::optional<std::string_view> resolve_font_preset(std::string_view name)
{
    const std::string key = text::to_lower(text::trim(name));
    // The empty check skips unused name slots. Without it a blank name would match the first
    // preset that has a free slot, which is the sans one.
    for (const FontPreset& preset : kFontPresets)
        for (std::string_view n : preset.names)
            if (!n.empty() && n == key) return preset.family;
    return std::nullopt;
}

} // namespace vorn_parse::resolve
