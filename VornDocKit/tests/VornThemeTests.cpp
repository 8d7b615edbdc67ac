/*
 * Pins down how theme values are read from text and combined into a theme. The first tests cover
 * the small readers for hex colours, lengths and shadows; the later ones cover the built-in theme,
 * construction with optional radii, conversion from a native record, token overrides and the
 * choice of shape. They build on one another: the conversion and the overrides follow the readers'
 * rules, and text that cannot be read leads to a fallback or an absent value, depending on the
 * field. Everything works on plain values, with no widgets or shared mutable state.
 */
#include "VornDocKit/Color.h"
#include "VornDocKit/VornTheme.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <gtest/gtest.h>

#include <cmath>

using VornDocKit::VornTheme;
namespace Color = VornDocKit::Color;
using Platform::ViewKit::Shape;

namespace {

// Turns 0 to 255 channels into the fractions fromRgbF takes, so 0xaa becomes 170/255, about 0.667.
// Alpha is already a fraction and is opaque unless given.
QColor srgb(int r, int g, int b, double a = 1)
{
    return QColor::fromRgbF(float(r / 255.0), float(g / 255.0), float(b / 255.0), float(a));
}

TEST(HexColor, ReadsThreeAndSixDigitFormsAndNothingElse)
{
    struct Case {
        const char16_t* text;
        std::optional<QColor> expected;
    };
    // Three digits are doubled, so abc reads as aabbcc, and the leading # is optional. Spaces and
    // tabs around the text are dropped but a newline is not. A plus sign counts as one of the six
    // characters, so "+abcde" is the number 0x0abcde, while a minus sign or an 0x prefix is
    // refused. Forms with four or eight digits, which would carry alpha, give no colour.
    const Case cases[] = {
        {u"#abc", srgb(0xaa, 0xbb, 0xcc)},
        {u"abc", srgb(0xaa, 0xbb, 0xcc)},
        {u" \t#aabbcc\t ", srgb(0xaa, 0xbb, 0xcc)},
        {u"#2563EB", srgb(0x25, 0x63, 0xeb)},
        {u"+abcde", srgb(0x0a, 0xbc, 0xde)},
        {u"#000", srgb(0, 0, 0)},
        {u"#abcd", std::nullopt},
        {u"#aabbccdd", std::nullopt},
        {u"##abc", std::nullopt},
        {u"#ggg000", std::nullopt},
        {u"", std::nullopt},
        {u"#", std::nullopt},
        {u"\n#abc", std::nullopt},
        {u"0x1234", std::nullopt},
        {u"-00000", std::nullopt},
        {u"#12 456", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto color = Color::hex(QStringView(c.text));
        EXPECT_EQ(color, c.expected) << QString::fromUtf16(c.text).toStdString();
        if (color) {
            // Checked apart from equality so that a result is known to be an opaque RGB colour.
            EXPECT_EQ(color->spec(), QColor::Rgb);
            EXPECT_EQ(color->alphaF(), 1.0f);
        }
    }
}

TEST(ThemeWords, LengthsInPoints)
{
    struct Case {
        const char16_t* text;
        std::optional<qreal> expected;
    };
    // A length is a bare "0" or a number that is not negative followed by px in either case, with
    // blanks allowed before the unit. "12" lacks a unit and "0.0" is not the bare zero, so neither
    // is read. As with colours, spaces and tabs are trimmed but a newline makes the text
    // unreadable.
    const Case cases[] = {
        {u"0", 0},          {u"0px", 0},        {u"12PX", 12},     {u" 12 px", 12},  {u"1.5px", 1.5},
        {u"\t8px\t", 8},    {u"12", std::nullopt}, {u"-4px", std::nullopt}, {u"1.5rem", std::nullopt},
        {u"50%", std::nullopt}, {u"px", std::nullopt}, {u"nanpx", std::nullopt}, {u"1,5px", std::nullopt},
        {u"", std::nullopt}, {u"0.0", std::nullopt}, {u"\n4px", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VornTheme::points(QStringView(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(ThemeWords, ShadowsTakeTheFirstRgbaLayer)
{
    using Spec = VornTheme::ShadowSpec;
    struct Case {
        const char16_t* text;
        std::optional<Spec> expected;
    };
    // Two lengths are required before a lower-case rgba( with four components. A missing third
    // length means no blur, so "0 4px" gives 0, 4, 0. A fourth length and the word inset are
    // dropped, later layers are ignored, and a missing closing bracket is tolerated. Other colour
    // forms, or a colour placed first, give no shadow.
    const Case cases[] = {
        {u"0 1px 2px rgba(15, 23, 42, 0.04)", Spec{0, 1, 2, srgb(15, 23, 42, 0.04)}},
        {u"0 4px rgba(0,0,0,.1)", Spec{0, 4, 0, srgb(0, 0, 0, 0.1)}},
        {u"0 1px 2px 3px rgba(0,0,0,1)", Spec{0, 1, 2, srgb(0, 0, 0, 1)}},
        {u"inset 2px 3px 4px rgba(255, 0, 0, 0.5)", Spec{2, 3, 4, srgb(255, 0, 0, 0.5)}},
        {u"0 1px 2px rgba(1,2,3,0.2), 0 8px 16px rgba(9,9,9,0.5)", Spec{0, 1, 2, srgb(1, 2, 3, 0.2)}},
        {u"1px 2px rgba(1,2,3,0.5", Spec{1, 2, 0, srgb(1, 2, 3, 0.5)}},
        {u"0 1px 2px rgb(0,0,0)", std::nullopt},
        {u"rgba(0,0,0,.1) 0 1px 2px", std::nullopt},
        {u"0 1px 2px RGBA(0,0,0,.1)", std::nullopt},
        {u"NONE", std::nullopt},
        {u"", std::nullopt},
        {u"2px rgba(0,0,0,.1)", std::nullopt},
        {u"0 1px 2px rgba(0,0,0)", std::nullopt},
        {u"0 1px 2px #000", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VornTheme::parseShadow(QStringView(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(VornTheme, DefaultPackAndWorkspaceAccent)
{
    const VornTheme& t = VornTheme::vornSimple();
    EXPECT_EQ(t.packId, "vorn");
    EXPECT_EQ(t.accent, srgb(0x25, 0x63, 0xeb));
    EXPECT_EQ(t.onAccent, QColor(Qt::white));
    EXPECT_EQ(t.accentInkLight, srgb(0x1d, 0x4e, 0xd8));
    EXPECT_EQ(t.accentInkDark, srgb(0x60, 0xa5, 0xfa));
    // Paired by position with the expected list below, so the two must be edited together; a
    // failure prints the index.
    const qreal radii[] = {t.radiusCard, t.radiusBtn, t.radiusChip, t.radiusImg, t.borderW, t.ctaRadius,
                           t.controlRadius, t.featureCardRadius, t.detailsRadius, t.docPageRadius};
    const qreal expected[] = {16, 10, 999, 10, 1, 10, 8, 16, 2, 16};
    for (std::size_t i = 0; i < std::size(radii); ++i) EXPECT_EQ(radii[i], expected[i]) << i;
    // An assertion rather than an expectation, because the next line dereferences the shadow.
    ASSERT_TRUE(t.cardShadow);
    EXPECT_EQ(*t.cardShadow, (VornTheme::ShadowSpec{0, 1, 2, srgb(15, 23, 42, 0.04)}));
    EXPECT_FALSE(t.heroBgIsFlat);
    EXPECT_FALSE(t.fontDisplay);
    EXPECT_FALSE(t.fontBody);

    EXPECT_EQ(VornTheme::vornspaceAccentHexString(), "#2e8ad8");
    // The same colour as the string above: 2e, 8a and d8 are 46, 138 and 216.
    EXPECT_EQ(VornTheme::vornspaceAccent(), srgb(46, 138, 216));
}

TEST(VornTheme, InitialiserDerivesTheOptionalRadii)
{
    // The arguments are positional. With the three optional radii absent, the call-to-action
    // radius follows the button radius, 6, while the feature card and document page radii follow
    // the card radius, 12. The second theme supplies 7, 9 and 11 and nothing is derived.
    const VornTheme derived = VornTheme::make("p", Qt::red, Qt::white, Qt::red, Qt::red, 12, 6, 999, 4, 1,
                                              std::nullopt, false, std::nullopt, std::nullopt, std::nullopt, 5,
                                              std::nullopt, 3, std::nullopt);
    EXPECT_EQ(derived.ctaRadius, 6);
    EXPECT_EQ(derived.featureCardRadius, 12);
    EXPECT_EQ(derived.docPageRadius, 12);
    const VornTheme given = VornTheme::make("p", Qt::red, Qt::white, Qt::red, Qt::red, 12, 6, 999, 4, 1, std::nullopt,
                                            false, std::nullopt, std::nullopt, 7, 5, 9, 3, 11);
    EXPECT_EQ(given.ctaRadius, 7);
    EXPECT_EQ(given.featureCardRadius, 9);
    EXPECT_EQ(given.docPageRadius, 11);
}

// The numbers all differ, so a field copied into the wrong place would show up. The texts carry
// extra blanks and newlines to exercise trimming.
VorndocRender::NativeTheme nativeTheme()
{
    VorndocRender::NativeTheme n;
    n.packId = "studio";
    n.accent = "#ff0000";
    n.onAccent = "#000";
    n.accentInkLight = "#00ff00";
    n.accentInkDark = "#0000ff";
    n.fontDisplay = "  \"Inter\", sans-serif\n";
    n.fontBody = " \t\n";
    n.radiusCard = 20;
    n.radiusBtn = -3;
    n.radiusChip = 999;
    n.radiusImg = 6;
    n.borderW = 2;
    n.shadow = "0 2px 6px rgba(0, 0, 0, 0.25)";
    n.heroBg = " var(--accent) ";
    n.ctaRadius = 4;
    n.controlRadius = 5;
    n.featureCardRadius = 7;
    n.detailsRadius = 1;
    n.docPageRadius = 0;
    n.borderStyle = "dashed";  // not carried
    return n;
}

TEST(VornTheme, FromANativeTheme)
{
    const VornTheme t = VornTheme::fromNative(nativeTheme());
    EXPECT_EQ(t.packId, "studio");
    EXPECT_EQ(t.accent, srgb(255, 0, 0));
    EXPECT_EQ(t.onAccent, srgb(0, 0, 0));
    EXPECT_EQ(t.accentInkLight, srgb(0, 255, 0));
    EXPECT_EQ(t.accentInkDark, srgb(0, 0, 255));
    // Only the surrounding whitespace goes; the quotes around the family name stay. A font text
    // made of nothing but whitespace becomes absent.
    EXPECT_EQ(t.fontDisplay, QString("\"Inter\", sans-serif"));
    EXPECT_EQ(t.fontBody, std::nullopt);
    EXPECT_EQ(t.radiusCard, 20);
    EXPECT_EQ(t.radiusBtn, -3);  // taken without checks
    EXPECT_EQ(t.radiusChip, 999);
    EXPECT_EQ(t.radiusImg, 6);
    EXPECT_EQ(t.borderW, 2);
    EXPECT_EQ(t.ctaRadius, 4);
    EXPECT_EQ(t.controlRadius, 5);
    EXPECT_EQ(t.featureCardRadius, 7);
    EXPECT_EQ(t.detailsRadius, 1);
    // Zero is a given value here, not a missing one, so it does not fall back to the card radius
    // of 20.
    EXPECT_EQ(t.docPageRadius, 0);
    EXPECT_EQ(t.cardShadow, (VornTheme::ShadowSpec{0, 2, 6, srgb(0, 0, 0, 0.25)}));
    EXPECT_TRUE(t.heroBgIsFlat);
}

TEST(VornTheme, FromANativeThemeFallsBackColourByColour)
{
    VorndocRender::NativeTheme n = nativeTheme();
    // Each text fails the hex reader in its own way: empty, a colour name, five digits, a
    // function. Every such colour then falls back to the default theme's colour for that same
    // field.
    n.accent = "";
    n.onAccent = "white";
    n.accentInkLight = "#12345";
    n.accentInkDark = "rgb(0,0,0)";
    n.shadow = "none";
    n.heroBg = "var(--accent) !important";
    const VornTheme t = VornTheme::fromNative(n);
    EXPECT_EQ(t.accent, VornTheme::vornSimple().accent);
    EXPECT_EQ(t.onAccent, QColor(Qt::white));
    EXPECT_EQ(t.accentInkLight, VornTheme::vornSimple().accentInkLight);
    EXPECT_EQ(t.accentInkDark, VornTheme::vornSimple().accentInkDark);
    // A shadow that cannot be read means no shadow; unlike the colours it does not take the
    // default theme's. The hero background is flat only when the whole trimmed text matches, so
    // the added !important breaks the match.
    EXPECT_FALSE(t.cardShadow);
    EXPECT_FALSE(t.heroBgIsFlat);
}

TEST(VornTheme, TokensOverrideLengthsShadowFontsAndHeroButNeverColours)
{
    const VornTheme& base = VornTheme::vornSimple();
    using Tokens = QMap<QString, QString>;
    EXPECT_EQ(base.applying({}), base);
    // Unknown names are ignored and so are colour tokens, even with a readable value.
    EXPECT_EQ(base.applying(Tokens{{"--ws-accent", "#ff0000"}, {"--unknown", "4px"}}), base);

    // One card token moves three radii: the feature card and document page radii follow it when
    // they have no token of their own.
    VornTheme t = base.applying({{"--ws-radius-card", "20px"}});
    EXPECT_EQ(t.radiusCard, 20);
    EXPECT_EQ(t.featureCardRadius, 20);
    EXPECT_EQ(t.docPageRadius, 20);
    t = base.applying({{"--ws-radius-card", "20px"}, {"--ws-doc-page-radius", "4px"}});
    EXPECT_EQ(t.docPageRadius, 4);
    EXPECT_EQ(t.featureCardRadius, 20);
    t = base.applying({{"--ws-radius-card", "20px"}, {"--ws-doc-page-radius", "oops"}});
    // A token that is present but unreadable still stops the derivation, so the page radius stays
    // at the base 16 and does not become 20.
    EXPECT_EQ(t.docPageRadius, base.docPageRadius);
    t = base.applying({{"--ws-radius-card", "20px"}, {"--ws-feature-card-radius", "3px"}});
    EXPECT_EQ(t.featureCardRadius, 3);
    EXPECT_EQ(t.docPageRadius, 20);
    // A card radius that does not parse is no override: the derived radii keep theirs.
    t = base.applying({{"--ws-radius-card", "2em"}});
    EXPECT_EQ(t, base);

    // Zero needs no unit, so this is a real override, and the call-to-action radius follows the
    // button radius down to 0.
    t = base.applying({{"--ws-radius-btn", "0"}});
    EXPECT_EQ(t.radiusBtn, 0);
    EXPECT_EQ(t.ctaRadius, 0);
    // Without a unit, 6 is not a length and the theme is left unchanged.
    t = base.applying({{"--ws-radius-btn", "6"}});
    EXPECT_EQ(t, base);
    t = base.applying({{"--ws-radius-btn", "6px"}, {"--ws-cta-radius", "auto"}});
    EXPECT_EQ(t.radiusBtn, 6);
    // The call-to-action token exists but cannot be read, so the radius keeps its base of 10
    // instead of following the button radius to 6.
    EXPECT_EQ(t.ctaRadius, base.ctaRadius);

    // Token text loses its newlines before it is read, so " 4px\n" works here even though the
    // length reader on its own refuses a newline.
    t = base.applying({{"--ws-radius-chip", " 4px\n"},
                       {"--ws-radius-img", "3px"},
                       {"--ws-border-w", "2px"},
                       {"--ws-control-radius", "1px"},
                       {"--ws-details-radius", "9px"},
                       {"--ws-hero-bg", " var(--accent) "},
                       {"--ws-font-display", "  Georgia, serif "},
                       {"--ws-font-body", "\n"}});
    EXPECT_EQ(t.radiusChip, 4);
    EXPECT_EQ(t.radiusImg, 3);
    EXPECT_EQ(t.borderW, 2);
    EXPECT_EQ(t.controlRadius, 1);
    EXPECT_EQ(t.detailsRadius, 9);
    EXPECT_TRUE(t.heroBgIsFlat);  // the token text is trimmed of newlines too before comparing
    EXPECT_EQ(t.fontDisplay, QString("Georgia, serif"));
    EXPECT_EQ(t.fontBody, std::nullopt);

    // With shadows, an unreadable token does have an effect: both "none" and a hex colour remove
    // the base theme's shadow, where a bad length would leave the base value in place.
    EXPECT_FALSE(base.applying({{"--ws-shadow", "none"}}).cardShadow);
    EXPECT_FALSE(base.applying({{"--ws-shadow", "0 1px 2px #000"}}).cardShadow);
    EXPECT_EQ(base.applying({{"--ws-shadow", "1px 2px 3px rgba(0,0,0,0.5)"}}).cardShadow,
              (VornTheme::ShadowSpec{1, 2, 3, srgb(0, 0, 0, 0.5)}));
    EXPECT_FALSE(base.applying({{"--ws-hero-bg", "var(--accent) x"}}).heroBgIsFlat);
}

TEST(VornTheme, ShapesAreCapsulesFromOneHundredPoints)
{
    // A copy, so that the edits below do not touch the shared default theme.
    VornTheme t = VornTheme::vornSimple();
    EXPECT_EQ(t.chipShape().kind, Shape::Kind::capsule);
    // The limit is inclusive: 99.5 is still a rounded rectangle with that radius, and 100 is a
    // capsule.
    t.radiusBtn = 99.5;
    EXPECT_EQ(t.buttonShape().kind, Shape::Kind::rounded);
    EXPECT_EQ(t.buttonShape().radius, 99.5);
    t.radiusBtn = 100;
    EXPECT_EQ(t.buttonShape().kind, Shape::Kind::capsule);
    EXPECT_EQ(t.cardShape().kind, Shape::Kind::rounded);
    EXPECT_EQ(t.cardShape().radius, 16);
    t.radiusImg = 500;
    EXPECT_EQ(t.imageShape().kind, Shape::Kind::rounded);  // images keep a rounded rectangle
    // Still 10 although the button radius was just set to 100: derived radii are worked out when a
    // theme is made or overridden, not when a field is assigned.
    EXPECT_EQ(t.ctaShape().radius, 10);
    EXPECT_EQ(t.controlShape().radius, 8);
}

} // namespace
