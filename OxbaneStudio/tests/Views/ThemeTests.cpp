/*
 * Pins down the studio's colours and how the stored appearance setting reaches the widgets. A
 * stored value picks light, dark or the desktop's own scheme; themed() ties a window to it, and
 * studioPalette() gives a child the palette in force. The setting is shared by the whole test
 * program, so a test that forces a scheme first stores the one it needs and puts system back at
 * its end.
 */
#include "OxbaneStudio/Views/Theme/AppearanceSetting.h"
#include "OxbaneStudio/Views/Theme/Rule.h"
#include "OxbaneStudio/Views/Theme/StudioPalette.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/ColorScheme.h"
#include "Platform/ViewKit/SettingValue.h"
#include "../support/StudioTestApp.h"

#include <QHBoxLayout>
#include <QImage>
#include <gtest/gtest.h>

using namespace OxbaneStudio;
using Platform::ViewKit::ColorScheme;
using Platform::ViewKit::Scheme;
using Platform::ViewKit::SettingValue;

namespace {

// The alpha comes first in the text, so a colour that differs in opacity alone is caught too. The
// soft dark accent, 67, 160, 71 at 0.2, reads #3343a047, since 0.2 * 255 = 51 = 0x33.
QString hexa(const QColor& c) { return c.name(QColor::HexArgb); }

TEST(StudioPalette, EveryColourOfBothPalettes) {
    struct Row { const char* field; QColor dark, light; };
    const StudioPalette& d = StudioPalette::dark();
    const StudioPalette& l = StudioPalette::light();
    auto a = [](int r, int g, int b, double alpha) { QColor c(r, g, b); c.setAlphaF(float(alpha)); return c; };
    // In rows of both palettes the second value is the colour the palette holds and the third is
    // the colour expected.
    const Row rows[] = {
        {"background", d.background, QColor(0, 0, 0)},     {"background", l.background, QColor(255, 255, 255)},
        {"surface", d.surface, QColor(22, 22, 22)},         {"surface", l.surface, QColor(242, 242, 242)},
        {"surfaceAlt", d.surfaceAlt, QColor(11, 11, 11)},   {"surfaceAlt", l.surfaceAlt, QColor(250, 250, 250)},
        {"hover", d.hover, QColor(36, 36, 36)},             {"hover", l.hover, QColor(228, 228, 228)},
        {"border", d.border, QColor(44, 44, 44)},           {"border", l.border, QColor(210, 210, 210)},
        {"text", d.text, QColor(255, 255, 255)},            {"text", l.text, QColor(0, 0, 0)},
        {"muted", d.muted, QColor(163, 163, 163)},          {"muted", l.muted, QColor(92, 92, 92)},
        {"faint", d.faint, QColor(58, 58, 58)},             {"faint", l.faint, QColor(220, 220, 220)},
        {"accent", d.accent, QColor(67, 160, 71)},          {"accent", l.accent, QColor(46, 125, 50)},
        {"accentSoft", d.accentSoft, a(67, 160, 71, 0.2)},  {"accentSoft", l.accentSoft, a(46, 125, 50, 0.14)},
        {"onAccent", d.onAccent, QColor(0, 0, 0)},          {"onAccent", l.onAccent, QColor(255, 255, 255)},
        {"record", d.record, QColor(255, 69, 58)},          {"record", l.record, QColor(198, 40, 40)},
        {"recordSoft", d.recordSoft, a(255, 69, 58, 0.28)}, {"recordSoft", l.recordSoft, a(198, 40, 40, 0.22)},
        {"warn", d.warn, QColor(255, 176, 32)},             {"warn", l.warn, QColor(138, 82, 0)},
        {"meterLow", d.meterLow, QColor(67, 160, 71)},      {"meterLow", l.meterLow, QColor(67, 160, 71)},
        {"meterMid", d.meterMid, QColor(255, 214, 10)},     {"meterMid", l.meterMid, QColor(224, 168, 0)},
        {"meterHigh", d.meterHigh, QColor(255, 69, 58)},    {"meterHigh", l.meterHigh, QColor(198, 40, 40)},
        {"waveform", d.waveform, QColor(67, 160, 71)},      {"waveform", l.waveform, QColor(46, 125, 50)},
        {"countIn", d.countIn, a(67, 160, 71, 0.13)},       {"countIn", l.countIn, a(46, 125, 50, 0.1)},
        {"scrim", d.scrim, a(0, 0, 0, 0.55)},               {"scrim", l.scrim, a(0, 0, 0, 0.3)},
    };
    for (const Row& row : rows) EXPECT_EQ(hexa(row.dark), hexa(row.light)) << row.field;
    EXPECT_EQ(StudioPalette::clear().alpha(), 0);
    EXPECT_FALSE(StudioPalette::dark() == StudioPalette::light());
    StudioPalette copy = StudioPalette::dark();
    EXPECT_TRUE(copy == StudioPalette::dark());
    // A difference in one field must be enough to make two palettes unequal; a comparison that
    // left out the scrim would fail here.
    copy.scrim = StudioPalette::clear();
    EXPECT_FALSE(copy == StudioPalette::dark());
}

TEST(AppearanceSetting, RawValuesAndStoredValue) {
    studioTestApp();
    EXPECT_EQ(Appearance::fromRawValue(QStringLiteral("dark")), AppearanceSetting::dark);
    // Raw values are matched with their exact capitals, and anything else gives no setting at all
    // instead of a default.
    EXPECT_EQ(Appearance::fromRawValue(QStringLiteral("Dark")), std::nullopt);
    QStringList raws;
    for (auto s : Appearance::allCases) raws << Appearance::rawValue(s);
    EXPECT_EQ(raws, (QStringList{"system", "light", "dark"}));

    // A stored word that names no setting and a missing value are both read as system, so a
    // damaged or fresh settings store still gives a usable appearance.
    SettingValue::write(QStringLiteral("appearance"), QStringLiteral("sepia"));
    EXPECT_EQ(Appearance::stored(), AppearanceSetting::system);
    SettingValue::remove(QStringLiteral("appearance"));
    EXPECT_EQ(Appearance::stored(), AppearanceSetting::system);
}

TEST(ThemeRoot, AViewWithoutARootDrawsDark) {
    studioTestApp();
    QWidget lonely;
    EXPECT_TRUE(studioPalette(&lonely) == StudioPalette::dark());
}

TEST(ThemeRoot, StoredAppearancePicksThePaletteAndFollowsChanges) {
    studioTestApp();
    // Stored before the window is themed, so the first checks cover the scheme picked up at the
    // start. The later store happens with the window already shown and covers the change.
    Appearance::store(AppearanceSetting::light);
    QWidget window;
    auto* child = new QWidget(&window);
    themed(&window);
    window.resize(40, 30);
    window.show();
    EXPECT_TRUE(studioPalette(child) == StudioPalette::light());
    EXPECT_EQ(window.grab().toImage().pixelColor(5, 5), QColor(255, 255, 255));  // the window ground
    // The window's Qt palette must follow as well, since standard widgets take their text colour
    // from it and not from the studio's palette.
    EXPECT_EQ(window.palette().color(QPalette::WindowText), QColor(0, 0, 0));

    Appearance::store(AppearanceSetting::dark);
    EXPECT_TRUE(studioPalette(child) == StudioPalette::dark());
    EXPECT_EQ(window.grab().toImage().pixelColor(5, 5), QColor(0, 0, 0));

    // Back to system: the forced appearance is cleared and the desktop decides.
    Appearance::store(AppearanceSetting::system);
    // Which palette now applies depends on the desktop the test runs on, so the test checks that
    // nothing is forced and not a colour.
    EXPECT_EQ(ColorScheme::shared().forced(), std::nullopt);
    // Theming a window again must give the same result as before, so callers may repeat it.
    EXPECT_EQ(themed(&window), themed(&window));
}

TEST(Rule, TakesOnePointAcrossAndTheOfferedLengthAlong) {
    studioTestApp();
    // The pixel check below expects 44, 44, 44, the border colour of the dark palette, so the
    // scheme must not be left to the desktop.
    Appearance::store(AppearanceSetting::dark);
    QWidget row;
    row.setFixedSize(200, 40);
    auto* layout = new QVBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    // False lays the rule across: in a vertical layout it is offered the full 200 points of width
    // and must keep its height at 1, although 40 are free.
    auto* rule = new Rule(false);
    layout->addWidget(rule);
    themed(&row);
    row.show();
    // Lays the widgets out at once, so that the sizes below are final without a turn of the event
    // loop.
    layout->activate();
    EXPECT_EQ(rule->height(), 1);
    EXPECT_EQ(rule->width(), 200);
    EXPECT_EQ(rule->grab().toImage().pixelColor(100, 0), QColor(44, 44, 44));

    QWidget column;
    column.setFixedSize(40, 120);
    auto* hl = new QHBoxLayout(&column);
    hl->setContentsMargins(0, 0, 0, 0);
    auto* vertical = new Rule(true);
    hl->addWidget(vertical);
    // This window is not themed, since the upright rule is checked for its size and not its
    // colour.
    column.show();
    hl->activate();
    EXPECT_EQ(vertical->width(), 1);
    EXPECT_EQ(vertical->height(), 120);
    // The stored setting outlives the test, so it is put back for whichever test runs next.
    Appearance::store(AppearanceSetting::system);
}

}  // namespace
