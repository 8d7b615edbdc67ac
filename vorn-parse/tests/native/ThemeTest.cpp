/*
 * Checks how theme settings become concrete values: accent and ink colours, style packs, font
 * presets and the numbers of the native theme. Settings travel from style blocks through
 * style_theme_inputs, then resolve_theme_with_fonts, then to_native_theme, and the tests check
 * these stages one by one. Unknown or blank settings fall back to a default or stay absent instead
 * of failing.
 */
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/resolve/Theme.h"

#include <gtest/gtest.h>

namespace vorn_parse::resolve {
namespace {

struct InkCase {
    std::optional<std::string> accent;
    const char* theme_accent;
    const char* on_accent;
    const char* light;
    const char* dark;
};

// A missing or blank accent takes the default blue. The theme keeps the accent as written, while
// the inks are six-digit lower case: "#ABC" stays "#ABC", but its dark ink is "#aabbcc". An accent
// that is too bright or too dark for one of the inks is shifted there, so "#333" becomes "#7f7f7f"
// for dark. "red" can't be read as hex, so both inks use fixed fallbacks.
TEST(ThemeResolution, AccentGivesOnAccentAndInks)
{
    const InkCase cases[] = {
        {std::nullopt, "#2563eb", "#fff", "#2563eb", "#4d80ef"},
        {"  ", "#2563eb", "#fff", "#2563eb", "#4d80ef"},
        {"#ffffff", "#ffffff", "#1a1a2e", "#6c6c6c", "#ffffff"},
        {"#333", "#333", "#fff", "#333333", "#7f7f7f"},
        {"#ABC", "#ABC", "#1a1a2e", "#646e78", "#aabbcc"},
        {"red", "red", "#fff", "#1a1a2e", "#ffffff"},
    };
    for (const InkCase& c : cases) {
        const ResolvedTheme t = resolve_theme_with_fonts(c.accent, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        EXPECT_EQ(t.accent, c.theme_accent);
        EXPECT_EQ(t.on_accent, c.on_accent) << c.theme_accent;
        EXPECT_EQ(t.ink_light, c.light) << c.theme_accent;
        EXPECT_EQ(t.ink_dark, c.dark) << c.theme_accent;
        EXPECT_EQ(t.pack_id, "vorn");
        EXPECT_FALSE(t.font_display);
        EXPECT_FALSE(t.font_body);
    }
}

// Spaces and repeated # signs are stripped, the # is optional, and three digits are doubled, so
// "abc" reads as aa, bb, cc. Other lengths and non-hex bytes give no colour.
TEST(ThemeResolution, HexColours)
{
    EXPECT_EQ(parse_hex_rgb(" ##abc "), (Rgb{0xaa, 0xbb, 0xcc}));
    EXPECT_EQ(parse_hex_rgb("0A0b0C"), (Rgb{10, 11, 12}));
    for (const char* bad : {"#abcd", "#ggg", "", "#", "#ab\xC3\xA9"}) EXPECT_FALSE(parse_hex_rgb(bad)) << bad;
}

TEST(ThemeResolution, PacksAndFonts)
{
    EXPECT_EQ(resolve_style_pack(" Comic ").id, "comic");
    EXPECT_EQ(resolve_style_pack("neon").id, "vorn");
    EXPECT_EQ(resolve_style_pack("").id, "vorn");

    const auto inter = resolve_font_preset("inter"), playfair = resolve_font_preset(" Playfair ");
    ASSERT_TRUE(inter && playfair);
    // The second argument is the general font and the third is the heading font, so display gets
    // playfair and body gets inter.
    ResolvedTheme t = resolve_theme_with_fonts(std::nullopt, "inter", "playfair", std::nullopt, std::nullopt);
    EXPECT_EQ(t.font_display, std::string(*playfair));
    EXPECT_EQ(t.font_body, std::string(*inter));
    // An unknown heading font falls back to the general font, so both match. "serif" is another
    // name for the editorial preset.
    t = resolve_theme_with_fonts(std::nullopt, "serif", "unknown", std::nullopt, std::nullopt);
    EXPECT_EQ(t.font_display, t.font_body);
    EXPECT_EQ(t.font_body, std::string(*resolve_font_preset("editorial")));
    // The fallback doesn't run the other way: a heading font alone leaves the body font absent.
    t = resolve_theme_with_fonts(std::nullopt, std::nullopt, "mono", std::nullopt, std::nullopt);
    EXPECT_TRUE(t.font_display);
    EXPECT_FALSE(t.font_body);
    t = resolve_theme_with_fonts(std::nullopt, "Comic Sans", std::nullopt, std::nullopt, std::nullopt);
    EXPECT_FALSE(t.font_body); // a name that is no preset never becomes a family
}

TEST(ThemeResolution, NativeThemeNumbersFollowThePxRule)
{
    const auto vorn = to_native_theme(resolve_theme_with_fonts({}, {}, {}, {}, {}));
    const auto comic = to_native_theme(resolve_theme_with_fonts({}, {}, {}, {}, std::string("comic")));
    const std::vector<std::pair<double, double>> numbers = {
        {vorn.radiusCard, 16}, {vorn.radiusBtn, 10}, {vorn.radiusChip, 999}, {vorn.radiusImg, 10},
        {vorn.borderW, 1}, {vorn.heroBtnRadius, 10}, {vorn.bannerBtnRadius, 2}, {vorn.ctaRadius, 10},
        {vorn.formSubmitRadius, 2}, {vorn.controlRadius, 8}, {vorn.featureCardRadius, 16},
        {vorn.featureCardPad, 24}, {vorn.postCardRadius, 16}, {vorn.pgCardRadius, 20}, {vorn.pgTileRadius, 0},
        {vorn.detailsRadius, 2}, {vorn.docPageRadius, 16},
        {comic.radiusCard, 4}, {comic.radiusBtn, 6}, {comic.radiusChip, 6}, {comic.radiusImg, 4},
        {comic.borderW, 3}, {comic.heroBtnRadius, 6}, {comic.ctaRadius, 6}, {comic.featureCardRadius, 4},
        {comic.postCardRadius, 4}, {comic.docPageRadius, 4},
    };
    // The index is printed because the pairs carry no names; it gives the position in the list
    // above. The expected values are whole numbers, so exact comparison of doubles works.
    for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i].first, numbers[i].second) << i;
    EXPECT_EQ(comic.packId, "comic");
    // Colours and weights stay as CSS text, so a variable reference is passed on unresolved.
    EXPECT_EQ(comic.heroBg, "var(--accent)");
    EXPECT_EQ(vorn.drawerLinkWeight, "500");
    EXPECT_EQ(vorn.bgTexture, "none");
}

TEST(ThemeResolution, StyleBlocksGiveTheLastNonEmptyValueOfEachKey)
{
    const auto doc = parse("::style\naccent: #0f172a\nAccent: #999999\nfont:   \nheading-font: serif\n::\n\n"
                           "::style\naccent: #1e293b\n::\n")
                         .doc;
    // The later block replaces the accent but says nothing of the heading font, so "serif"
    // survives from the first block. The blank font counts as not given.
    const ThemeInputs in = style_theme_inputs(doc.blocks);
    EXPECT_EQ(in.accent, "#1e293b");
    EXPECT_FALSE(in.font);
    EXPECT_EQ(in.heading_font, "serif");
    EXPECT_FALSE(in.body_font);
}

} // namespace
} // namespace vorn_parse::resolve
