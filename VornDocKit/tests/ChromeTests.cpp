/*
 * Checks the chrome colours in two stages, first as values and then as drawn pixels. The value
 * tests compare palettes, themes and styles with literal tables, resolving styles against
 * environments built for a given chrome and scheme. The picture tests show a ChromeSwatches
 * widget, grab it and compare sampled pixels with a blend computed here. The scheme they force
 * lives in a shared ColorScheme object, so their fixture clears it after each test. Tests that
 * read system palettes or create widgets call kitTestApp() first.
 */
#include "ChromeSwatches.h"
#include "KitTestApp.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornChromePalette.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QSet>
#include <gtest/gtest.h>

#include <cmath>

using namespace VornDocKit;
using Platform::ViewKit::ColorScheme;
using Platform::ViewKit::Scheme;
using RGBA = VornChromePalette::RGBA;
namespace Grab = Platform::ViewKit::Testing;

namespace {

// Takes channels from 0 to 255 but alpha from 0 to 1, like RGBA. Going through fromRgbF() keeps
// alphas that 8 bits cannot hold, such as 0.1, which would be 25.5 of 255; the tests compare these
// colours with ==.
QColor rgba255(double r, double g, double b, double a)
{
    return QColor::fromRgbF(float(r / 255), float(g / 255), float(b / 255), float(a));
}

TEST(ChromePalette, BuiltInPalettesSlotBySlot)
{
    struct Row {
        VornChromeSlot slot;
        RGBA light, dark;
    };
    const Row rows[] = {
        {VornChromeSlot::background, {238, 242, 246, 1}, {11, 17, 23, 1}},
        {VornChromeSlot::surface, {255, 255, 255, 0.66}, {22, 31, 41, 0.62}},
        {VornChromeSlot::surfaceSolid, {255, 255, 255, 1}, {21, 30, 40, 1}},
        {VornChromeSlot::surfaceAlt, {255, 255, 255, 0.45}, {255, 255, 255, 0.04}},
        {VornChromeSlot::text, {22, 35, 46, 1}, {232, 238, 244, 1}},
        {VornChromeSlot::muted, {91, 107, 122, 1}, {147, 164, 179, 1}},
        {VornChromeSlot::faint, {143, 160, 175, 1}, {95, 113, 128, 1}},
        {VornChromeSlot::border, {22, 35, 46, 0.1}, {255, 255, 255, 0.09}},
        {VornChromeSlot::accent, {46, 138, 216, 1}, {46, 138, 216, 1}},
        {VornChromeSlot::accentSoft, {46, 138, 216, 0.14}, {46, 138, 216, 0.14}},
    };
    for (const Row& row : rows) {
        // The value is read through slotOf(), so a slot mapped to the wrong field fails under its
        // own name.
        EXPECT_EQ(slotOf(VornChromePalette::light(), row.slot), row.light) << rawValue(row.slot).toStdString();
        EXPECT_EQ(slotOf(VornChromePalette::dark(), row.slot), row.dark) << rawValue(row.slot).toStdString();
    }
    // Addresses are compared, not values: resolve() has to hand out the shared palette itself, not
    // an equal copy.
    EXPECT_EQ(&VornChromePalette::resolve(Scheme::dark), &VornChromePalette::dark());
    EXPECT_EQ(&VornChromePalette::resolve(Scheme::light), &VornChromePalette::light());
    EXPECT_EQ(VornChromePalette::radius, 14);
    EXPECT_EQ(VornChromePalette::radiusSmall, 10);
}

TEST(ChromePalette, ColoursDivideChannelsOnlyAndPalettesCompareAllFortyNumbers)
{
    EXPECT_EQ(RGBA::hex(0x2E8AD8, 1), VornChromePalette::light().accent);
    EXPECT_EQ(RGBA::hex(0x2E8AD8, 1), VornChromePalette::dark().accent);
    // The top byte of the number is ignored, and alpha comes from the second argument alone. The
    // rest splits into 0x2E = 46, 0x8A = 138 and 0xD8 = 216.
    EXPECT_EQ(RGBA::hex(0xFF2E8AD8, 1), RGBA::hex(0x2E8AD8, 1));

    const QColor surface = VornChromePalette::light().surface.color();
    // The mask drops the alpha byte. The channels must still be 255, which shows that alpha has
    // not been multiplied into them.
    EXPECT_EQ(surface.rgb() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NEAR(surface.alphaF(), 0.66, 1e-4);
    EXPECT_NEAR(RGBA(255, 255, 255, 0.04).color().alphaF(), 0.04, 1e-4);
    // Above 255 stays above 1: an extended-range colour, not clamped.
    const QColor bright = RGBA(510, 0, 0, 1).color();
    EXPECT_FLOAT_EQ(bright.redF(), 2.0f);

    for (const VornChromeSlot slot : allVornChromeSlots) {
        VornChromePalette changed = VornChromePalette::light();
        // slotOf() gives a const reference into the palette, and the cast is allowed because
        // changed is itself not const. Each pass starts from a fresh copy, so exactly one slot
        // differs, and a comparison that left out that slot's alpha would fail under its name.
        const_cast<RGBA&>(slotOf(changed, slot)).alpha += 0.001;
        EXPECT_NE(changed, VornChromePalette::light()) << rawValue(slot).toStdString();
    }
}

TEST(WindowChrome, RolesSlotsAndBuiltInThemes)
{
    QStringList roleNames, slotNames;
    for (auto role : allVornChromeRoles) roleNames << rawValue(role);
    for (auto slot : allVornChromeSlots) slotNames << rawValue(slot);
    // The order counts as well as the names: ChromeSwatches and the pixel checks use a position in
    // these lists as the column.
    EXPECT_EQ(roleNames.join(' '), "ground raised window field bar overlay separator docCard docInset");
    EXPECT_EQ(slotNames.join(' '), "background surface surfaceSolid surfaceAlt text muted faint border accent accentSoft");
    EXPECT_EQ(vornChromeRole("docCard"), VornChromeRole::docCard);
    // An unknown name gives nullopt, not a default role. The hairline exists as a style but not as
    // a role name; it stands for separator.
    EXPECT_EQ(vornChromeRole("hairline"), std::nullopt);
    EXPECT_EQ(vornHairline.role, VornChromeRole::separator);
    EXPECT_EQ(vornChromeSlot("accentSoft"), VornChromeSlot::accentSoft);
    // The lookup is case-sensitive.
    EXPECT_EQ(vornChromeSlot("Accent"), std::nullopt);

    const VornChromeTheme& darker = VornChromeTheme::darker();
    EXPECT_EQ(darker.id, "darker");
    EXPECT_EQ(darker.chrome,
              (VornChromePalette{{0, 0, 0, 1}, {10, 10, 10, 1}, {20, 20, 20, 1}, {255, 255, 255, 0.06},
                                 {237, 237, 237, 1}, {154, 154, 154, 1}, {102, 102, 102, 1}, {255, 255, 255, 0.1},
                                 {46, 138, 216, 1}, {46, 138, 216, 0.18}}));
    EXPECT_EQ(VornChromeTheme::vornDark().id, "vornDark");
    EXPECT_EQ(VornChromeTheme::vornDark().chrome, VornChromePalette::dark());
    ASSERT_EQ(VornChromeTheme::all().size(), 2u);
    EXPECT_EQ(VornChromeTheme::all()[0], darker);
    EXPECT_EQ(VornChromeTheme::all()[1], VornChromeTheme::vornDark());

    // Not each role colour is a copy of a slot. Under vornDark the raised role equals
    // surfaceSolid, (21, 30, 40), but bar (16, 24, 32) and overlay (27, 38, 51) match no slot of
    // that palette. The docInset role equals the ground under vornDark and differs from it under
    // darker.
    struct Row {
        VornChromeRole role;
        RGBA darker, vornDark;
    };
    const Row table[] = {
        {VornChromeRole::ground, {0, 0, 0, 1}, {11, 17, 23, 1}},
        {VornChromeRole::raised, {20, 20, 20, 1}, {21, 30, 40, 1}},
        {VornChromeRole::window, {0, 0, 0, 1}, {11, 17, 23, 1}},
        {VornChromeRole::field, {0, 0, 0, 1}, {11, 17, 23, 1}},
        {VornChromeRole::bar, {10, 10, 10, 1}, {16, 24, 32, 1}},
        {VornChromeRole::overlay, {28, 28, 28, 1}, {27, 38, 51, 1}},
        {VornChromeRole::separator, {255, 255, 255, 0.1}, {255, 255, 255, 0.09}},
        {VornChromeRole::docCard, {20, 20, 20, 1}, {21, 30, 40, 1}},
        {VornChromeRole::docInset, {10, 10, 10, 1}, {11, 17, 23, 1}},
    };
    for (const Row& row : table) {
        EXPECT_EQ(darker.value(row.role), row.darker) << rawValue(row.role).toStdString();
        EXPECT_EQ(VornChromeTheme::vornDark().value(row.role), row.vornDark) << rawValue(row.role).toStdString();
    }

    EXPECT_FALSE(VornChrome::system().isThemed());
    EXPECT_TRUE(VornChrome::darker().isThemed());
    EXPECT_TRUE(VornChrome::vornDark().isThemed());
    EXPECT_EQ(VornChrome::system(), VornChrome{});
    EXPECT_NE(VornChrome::darker(), VornChrome::vornDark());
    // Without a theme the palette follows the scheme. With one, the theme's palette is used even
    // when light is asked for.
    EXPECT_EQ(&VornChrome::system().chromePalette(Scheme::dark), &VornChromePalette::dark());
    EXPECT_EQ(&VornChrome::system().chromePalette(Scheme::light), &VornChromePalette::light());
    EXPECT_EQ(VornChrome::darker().chromePalette(Scheme::light), darker.chrome);
}

TEST(WindowChrome, StylesHashByKindAndPayload)
{
    QSet<VornChromeColorStyle> styles;
    for (auto role : allVornChromeRoles) styles.insert({VornChromeColorStyle::Source::of(role)});
    for (auto slot : allVornChromeSlots) styles.insert({VornChromeColorStyle::Source::of(slot)});
    // 9 roles and 10 slots. A smaller set would mean that two different styles compare as equal.
    EXPECT_EQ(styles.size(), 19);
    // Both come first in their lists, so a hash of the position alone, without the kind, would
    // make them collide.
    EXPECT_NE(qHash(VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::ground)}),
              qHash(VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeSlot::background)}));
    EXPECT_EQ(qHash(vornBar), qHash(VornChromeStyle{VornChromeRole::bar}));
}

// The system arm: which palette role each chrome role takes (the one table of SystemChrome.h).
TEST(WindowChrome, SystemArmFollowsThePaletteOfTheScheme)
{
    kitTestApp();
    // Two columns, because a role can resolve in two ways. VornChromeStyle takes the style colour;
    // nsColor() and VornChromeColorStyle take the fixed one. For raised these are AlternateBase
    // and Base, while window, field, separator, docCard and docInset use the same role for both.
    struct Row {
        VornChromeRole role;
        QPalette::ColorRole style, fixed;
    };
    const Row table[] = {
        {VornChromeRole::ground, QPalette::Window, QPalette::Base},
        {VornChromeRole::raised, QPalette::AlternateBase, QPalette::Base},
        {VornChromeRole::window, QPalette::Window, QPalette::Window},
        {VornChromeRole::field, QPalette::Base, QPalette::Base},
        {VornChromeRole::bar, QPalette::Button, QPalette::Base},
        {VornChromeRole::overlay, QPalette::Light, QPalette::Base},
        {VornChromeRole::separator, QPalette::Mid, QPalette::Mid},
        {VornChromeRole::docCard, QPalette::Window, QPalette::Window},
        {VornChromeRole::docInset, QPalette::Base, QPalette::Base},
    };
    for (const Scheme scheme : {Scheme::light, Scheme::dark}) {
        const QPalette palette = SystemChrome::palette(scheme);
        // Makes sure that the two palettes really differ in brightness; otherwise the table could
        // pass with one palette for both schemes.
        EXPECT_EQ(palette.color(QPalette::Window).lightness() < 128, scheme == Scheme::dark);
        const VornDocEnvironment environment = VornDocEnvironment{}.withColorScheme(scheme);
        for (const Row& row : table) {
            const std::string name = rawValue(row.role).toStdString();
            EXPECT_EQ(VornChromeStyle{row.role}.resolve(environment).color(), palette.color(row.style)) << name;
            EXPECT_EQ(VornChrome::system().nsColor(row.role, scheme), palette.color(row.fixed)) << name;
            EXPECT_EQ(VornChromeColorStyle{VornChromeColorStyle::Source::of(row.role)}.resolve(environment),
                      palette.color(row.fixed))
                << name;
        }
    }
}

TEST(WindowChrome, ThemedRolesAndSlotsIgnoreTheScheme)
{
    // The expected values do not depend on the loop variable: a themed chrome has to give the same
    // colour in both schemes.
    for (const Scheme scheme : {Scheme::light, Scheme::dark}) {
        const VornDocEnvironment darker = VornDocEnvironment{}.withChrome(VornChrome::darker()).withColorScheme(scheme);
        EXPECT_EQ(vornRaised.resolve(darker).color(), rgba255(20, 20, 20, 1));
        EXPECT_EQ(vornHairline.resolve(darker).color(), rgba255(255, 255, 255, 0.1));
        EXPECT_EQ(VornChrome::darker().nsColor(VornChromeRole::raised, scheme), rgba255(20, 20, 20, 1));
        const VornDocEnvironment vornDark =
            VornDocEnvironment{}.withChrome(VornChrome::vornDark()).withColorScheme(scheme);
        EXPECT_EQ(vornField.resolve(vornDark).color(), rgba255(11, 17, 23, 1));
        EXPECT_EQ(VornChromeStyle{VornChromeRole::docInset}.resolve(vornDark).color(), rgba255(11, 17, 23, 1));
        for (const VornChromeSlot slot : allVornChromeSlots)
            EXPECT_EQ(VornChromeColorStyle{VornChromeColorStyle::Source::of(slot)}.resolve(darker),
                      slotOf(VornChromeTheme::darker().chrome, slot).color());
    }
}

TEST(MacChrome, MembersResolveAgainstTheChromeAndSchemeWhereDrawn)
{
    const VornDocEnvironment light = VornDocEnvironment{}.withColorScheme(Scheme::light);
    const VornDocEnvironment dark = VornDocEnvironment{}.withColorScheme(Scheme::dark);
    EXPECT_EQ(VornTheme::MacChrome::text.resolve(light), rgba255(22, 35, 46, 1));
    EXPECT_EQ(VornTheme::MacChrome::text.resolve(dark), rgba255(232, 238, 244, 1));
    EXPECT_EQ(VornTheme::MacChrome::accent.resolve(light), rgba255(46, 138, 216, 1));
    EXPECT_EQ(VornTheme::MacChrome::accent.resolve(dark), rgba255(46, 138, 216, 1));
    EXPECT_EQ(VornTheme::MacChrome::border.resolve(dark), rgba255(255, 255, 255, 0.09));
    EXPECT_EQ(VornTheme::MacChrome::border.resolve(light), rgba255(22, 35, 46, 0.1));
    EXPECT_EQ(VornTheme::MacChrome::background.resolve(light), rgba255(238, 242, 246, 1));
    EXPECT_EQ(VornTheme::MacChrome::background.resolve(dark), rgba255(11, 17, 23, 1));
    // A light environment with the darker chrome must give the darker colours, so the chrome wins
    // over the scheme. The ten darker colours all differ, so this loop also fails if two entries
    // of macChrome are swapped.
    for (std::size_t i = 0; i < allVornChromeSlots.size(); ++i)
        EXPECT_EQ(ChromeSwatches::macChrome[i].resolve(light.withChrome(VornChrome::darker())),
                  slotOf(VornChromeTheme::darker().chrome, allVornChromeSlots[i]).color());
}

// The expected pixel of `color` drawn over an opaque ground, channel by channel.
QRgb over(const QColor& color, QRgb ground)
{
    const double a = color.alphaF();
    // For red in the light border, 22 at alpha 0.1, over white: 22 * 0.1 + 255 * 0.9 = 231.7,
    // rounded to 232. Over black it is 2.2, rounded to 2.
    const auto mix = [&](double c, int g) { return int(std::lround(c * 255 * a + g * (1 - a))); };
    return qRgb(mix(color.redF(), qRed(ground)), mix(color.greenF(), qGreen(ground)), mix(color.blueF(), qBlue(ground)));
}

// Allows a difference of 1 per channel, since the painter's blending may round differently from
// over(). The position counts image pixels, which match widget coordinates at a device pixel ratio
// of 1.
void expectPixel(const QImage& image, QPoint at, QRgb expected, const std::string& what)
{
    const QRgb seen = image.pixel(at);
    EXPECT_LE(std::abs(qRed(seen) - qRed(expected)), 1) << what;
    EXPECT_LE(std::abs(qGreen(seen) - qGreen(expected)), 1) << what;
    EXPECT_LE(std::abs(qBlue(seen) - qBlue(expected)), 1) << what;
}

// Samples each slot on both grounds because one can hide a wrong alpha: the light surfaceAlt,
// white at 0.45, gives 255 over white whatever its alpha, but 115 over black. The grab renders the
// widget again, so the caller must have set the chrome and scheme before, and the paint count goes
// up.
void expectSwatches(ChromeSwatches& view, const VornChromePalette& palette, const std::string& state)
{
    const QImage image = view.grab().toImage();
    for (std::size_t i = 0; i < allVornChromeSlots.size(); ++i) {
        const QColor c = slotOf(palette, allVornChromeSlots[i]).color();
        const std::string what = state + " " + rawValue(allVornChromeSlots[i]).toStdString();
        expectPixel(image, ChromeSwatches::overWhite(int(i), ChromeSwatches::slotRowY), over(c, qRgb(255, 255, 255)), what);
        expectPixel(image, ChromeSwatches::overBlack(int(i), ChromeSwatches::slotRowY), over(c, qRgb(0, 0, 0)), what);
    }
}

class ChromeSwatchPictures : public ::testing::Test {
protected:
    void SetUp() override { kitTestApp(); }
    // The forced scheme would otherwise carry over into later tests in the same process. This also
    // runs when a check in the test has failed.
    void TearDown() override { ColorScheme::shared().force(std::nullopt); }
};

TEST_F(ChromeSwatchPictures, EverySlotAndRoleUnderEachChrome)
{
    struct Case {
        const char* state;
        const VornChrome* chrome;
    };
    const Case cases[] = {{"system", &VornChrome::system()},
                          {"darker", &VornChrome::darker()},
                          {"vornDark", &VornChrome::vornDark()}};
    for (const Case& c : cases) {
        ChromeSwatches view;
        setVornChrome(&view, *c.chrome);
        view.show();
        Grab::grabBothAppearances(view, "vorndockit-chrome", c.state);
        for (const Scheme scheme : {Scheme::light, Scheme::dark}) {
            // Each pass forces its own scheme, so the checks do not depend on the one left by the
            // grab above.
            ColorScheme::shared().force(scheme);
            const std::string state = std::string(c.state) + (scheme == Scheme::dark ? " dark" : " light");
            expectSwatches(view, c.chrome->chromePalette(scheme), state);
            const QImage image = view.grab().toImage();
            for (std::size_t i = 0; i < allVornChromeRoles.size(); ++i) {
                const VornChromeRole role = allVornChromeRoles[i];
                // The system chrome has no theme, so its expected colour comes from resolving the
                // style in a default environment. That has to happen inside the loop, after
                // force(), to match the scheme of this pass.
                const QColor expected = c.chrome->theme ? c.chrome->theme->value(role).color()
                                                        : VornChromeStyle{role}.resolve(VornDocEnvironment{}).color();
                // Black is the ground that shows the alpha of a white separator: at 0.1 it gives
                // about 25, while over white it would be 255 at any alpha.
                expectPixel(image, ChromeSwatches::overBlack(int(i), ChromeSwatches::roleRowY),
                            over(expected, qRgb(0, 0, 0)), state + " " + rawValue(role).toStdString());
            }
        }
    }
}

TEST_F(ChromeSwatchPictures, SchemeChangeRepaintsWithoutRebuilding)
{
    ColorScheme::shared().force(Scheme::light);
    ChromeSwatches view;
    view.show();
    // Lets the events from show() finish first, so that a late first paint is not counted as the
    // repaint under test.
    Grab::settleEvents();
    expectSwatches(view, VornChromePalette::light(), "light");
    // Read after expectSwatches(), whose grab paints too.
    const int paintsBefore = view.paints;
    ColorScheme::shared().force(Scheme::dark);
    Grab::settleEvents();
    // Has to come before the next expectSwatches(), as its grab would raise the count even if the
    // scheme change had repainted nothing.
    EXPECT_GT(view.paints, paintsBefore);  // the change alone repainted it: nobody called update()
    expectSwatches(view, VornChromePalette::dark(), "dark");
    // The background member switched in place: (238, 242, 246) before, (11, 17, 23) now.
    const QImage image = view.grab().toImage();
    // Column 0 is the background slot. It is opaque, so the white beneath adds nothing and the
    // pixel is the plain colour.
    expectPixel(image, ChromeSwatches::overWhite(0, ChromeSwatches::slotRowY), qRgb(11, 17, 23), "background");
}

} // namespace
