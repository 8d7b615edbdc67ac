/*
 * Checks how a CSS-like family stack becomes a QFont, from splitting the stack, through matching a
 * shipped family, to the face Qt really picks. VornDocTypography is tested as the layer above: it
 * adds sizes and weights for headings and body text and relies on the same stack matching. Tests
 * that build fonts call kitTestApp() first, while the stack test works on strings alone and does
 * without it. Measurements are made only after the bundled faces are registered, because Qt
 * quietly substitutes another font for a missing family.
 */
#include "KitTestApp.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocResources.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

TEST(KitBundle, HoldsEveryFontFileOfTheFamilyTable) {
    kitTestApp();
    // The ":/" prefix is Qt's resource path, so the existence checks below look inside the
    // resources linked into the program and not on the disk of the machine running the test.
    const QString root = VornDocResources::bundleRoot();
    EXPECT_EQ(root, QStringLiteral(":/VornDocKit_VornDocKit.bundle"));
    for (const QString& file : VornDocFonts::bundledFontFiles())
        EXPECT_TRUE(QFile::exists(root + QStringLiteral("/Fonts/") + file)) << file.toStdString();
    EXPECT_EQ(VornDocFonts::bundledDisplayFiles(), QStringList{QStringLiteral("VornDisplay-Black.otf")});
}

TEST(VornDocFonts, EveryShippedFamilyRegistersAndResolvesToItsOwnFace) {
    kitTestApp();
    EXPECT_TRUE(VornDocFonts::registerBundledFonts());
    EXPECT_TRUE(VornDocFonts::isDisplayRegistered());
    for (const auto& shipped : VornDocFonts::bundledFamilies()) {
        SCOPED_TRACE(shipped.family.toStdString());
        EXPECT_TRUE(VornDocFonts::isRegistered(shipped.family));
        EXPECT_TRUE(QFontDatabase::families().contains(shipped.family));
        // The stack is built with quotes and a generic fallback, for example "'Lato', serif", so
        // each family goes through splitting and matching as well as registration.
        const QFont font = VornDocFonts::font(QStringLiteral("'%1', serif").arg(shipped.family), 20, QFont::Bold);
        // QFont::family() merely repeats the requested name. QFontInfo reports the face that was
        // matched, so this comparison fails if a substitute is in use.
        EXPECT_EQ(QFontInfo(font).family(), shipped.family);
        EXPECT_EQ(font.pixelSize(), 20);
    }
    // The display face is Inter Black under the kit's own name, with no weight applied to it.
    const QFont display = VornDocFonts::display(30);
    EXPECT_EQ(QFontInfo(display).family(), QStringLiteral("Vorn Display"));
    // The requested weight is dropped for the display family: Light goes in and Normal comes out.
    EXPECT_EQ(VornDocFonts::font(QStringLiteral("Vorn Display"), 30, QFont::Light).weight(), QFont::Normal);
    // Lookup is case-sensitive, resolution is not.
    EXPECT_FALSE(VornDocFonts::isRegistered(QStringLiteral("lato")));
    EXPECT_FALSE(VornDocFonts::isRegistered(QStringLiteral("Georgia")));
}

TEST(VornDocFonts, StacksSplitAndResolveToTheFirstShippedFamily) {
    // Splitting strips the quotes and keeps the order. Generic words such as sans-serif stay in
    // the list like any other name; it is resolve() that later passes over them.
    EXPECT_EQ(VornDocFonts::families(u"'Vorn Display', -apple-system, BlinkMacSystemFont, sans-serif"),
              (QStringList{"Vorn Display", "-apple-system", "BlinkMacSystemFont", "sans-serif"}));
    EXPECT_TRUE(VornDocFonts::families(u" , ,").isEmpty());
    // Trimming happens both outside and inside the quotes: the newline, the quotes and the inner
    // spaces all go, leaving Inter. The gap between the two commas adds no entry, and 'x' follows
    // directly.
    EXPECT_EQ(VornDocFonts::families(u"\n \"  Inter \" \t,,'x'"), (QStringList{"Inter", "x"}));
    // An absent family is a normal answer here, meaning that the stack names nothing the kit
    // ships.
    struct Case {
        std::optional<QString> stack;
        std::optional<QString> family;
    };
    // Unknown and generic names are skipped and do not end the search: "Helvetica, Inter" gives
    // Inter and "serif, Montserrat" gives Montserrat. The result carries the family table's
    // spelling, so 'JETBRAINS MONO' comes back as "JetBrains Mono".
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral("Georgia, serif"), std::nullopt},
        {QStringLiteral("\"lato\", sans-serif"), QStringLiteral("Lato")},
        {QStringLiteral("Helvetica, Inter"), QStringLiteral("Inter")},
        {QStringLiteral("serif, Montserrat"), QStringLiteral("Montserrat")},
        {QStringLiteral("system-ui, 'JETBRAINS MONO'"), QStringLiteral("JetBrains Mono")},
        {QStringLiteral("eb garamond"), QStringLiteral("EB Garamond")},
        {QStringLiteral(""), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(VornDocFonts::resolve(c.stack), c.family) << c.stack.value_or("none").toStdString();
}

// Builds the font with plain Qt calls, bypassing VornDocFonts, so the input to tabularDigits()
// does not depend on the code under test. The size is set in pixels, which keeps the measurements
// independent of screen resolution.
QFont pixelFace(const QString& family, int size, QFont::Weight weight) {
    QFont font(family);
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

// Inter's own digits are proportional; the figures face is Inter with its tabular ones as the default,
// in the weights the kit and the studio draw text in, and every other glyph as Inter draws it.
TEST(VornDocFonts, TheFiguresFaceIsInterWithDigitsOfOneWidth) {
    kitTestApp();
    // An assertion that ends the test, since without the registered faces every width below would
    // be measured on a substitute font.
    ASSERT_TRUE(VornDocFonts::registerBundledFonts());
    const QString inter = QStringLiteral("Inter");
    for (const QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold, QFont::ExtraBold}) {
        for (const int size : {10, 11, 12, 13, 40}) {
            SCOPED_TRACE(std::to_string(int(weight)) + " at " + std::to_string(size));
            const QFont source = pixelFace(inter, size, weight);
            const QFont figures = VornDocFonts::tabularDigits(source);
            EXPECT_EQ(QFontInfo(figures).family(), QStringLiteral("Vorn Figures"));
            EXPECT_EQ(figures.pixelSize(), size);
            EXPECT_EQ(figures.weight(), weight);
            // QFontMetrics gives widths in whole pixels, as integer text layout sees them. The
            // QFontMetricsF checks further down keep the fractions.
            const QFontMetrics metrics(figures);
            for (char digit = '1'; digit <= '9'; ++digit)
                EXPECT_EQ(metrics.horizontalAdvance(QChar(digit)), metrics.horizontalAdvance(QChar('0'))) << digit;
            const QFontMetricsF exact(figures), own(source);
            // Ten digits in a row magnify a small difference: a tenth of a pixel per digit would
            // add up to a whole pixel here.
            EXPECT_EQ(exact.horizontalAdvance(QStringLiteral("1111111111")), exact.horizontalAdvance(QStringLiteral("0000000000")));
            // The sample holds no digits, so its width must match Inter exactly; otherwise
            // switching a label to the figures face would change its layout.
            EXPECT_EQ(exact.horizontalAdvance(QStringLiteral("Bounce at LUFS, peak dBTP (take)")),
                      own.horizontalAdvance(QStringLiteral("Bounce at LUFS, peak dBTP (take)")));
            // Equal height and ascent mean that text in the two faces shares line spacing and
            // baseline, so mixing them in a row moves nothing vertically.
            EXPECT_EQ(exact.height(), own.height());
            EXPECT_EQ(exact.ascent(), own.ascent());
        }
    }
    // Without the face the digits would move: Inter's "1" is narrower than its "0".
    const QFontMetricsF own(pixelFace(inter, 40, QFont::Normal));
    // This shows that the equal widths above are the figures face's doing. At 40 pixels the gap
    // must exceed 4: with a "0" of 26, the "1" would have to be narrower than 22.
    EXPECT_LT(own.horizontalAdvance(QChar('1')), own.horizontalAdvance(QChar('0')) - 4);
    // The bold figures are the bold face's own, wider than the regular ones.
    EXPECT_GT(QFontMetricsF(VornDocFonts::tabularDigits(pixelFace(inter, 40, QFont::Bold))).horizontalAdvance(QChar('0')),
              QFontMetricsF(VornDocFonts::tabularDigits(pixelFace(inter, 40, QFont::Normal))).horizontalAdvance(QChar('0')));
    // Another family keeps its own digits: there is no face to take its tabular ones from.
    for (const QString& family : {QStringLiteral("Lato"), QStringLiteral("JetBrains Mono")}) {
        const QFont other = pixelFace(family, 13, QFont::Normal);
        // QFont equality covers the family, size and weight together, so the font must come back
        // unchanged in all of them.
        EXPECT_EQ(VornDocFonts::tabularDigits(other), other) << family.toStdString();
    }
}

TEST(VornDocFonts, WithoutTheFaceTheSystemFontStandsIn) {
    kitTestApp();
    const QString system = QGuiApplication::font().family();
    // Passing false asks for the answer given when the face is not registered, so the fallback can
    // be tested even though other tests in the process register the fonts.
    const QFont display = VornDocFonts::display(24, false);
    EXPECT_EQ(display.family(), system);
    // The system family is asked for Black explicitly, whereas the bundled display face is
    // requested at Normal because its single cut is already that heavy.
    EXPECT_EQ(display.weight(), QFont::Black);
    EXPECT_EQ(VornDocFonts::display(24, true).family(), QStringLiteral("Vorn Display"));
    const QFont unregistered = VornDocFonts::font(QStringLiteral("Lato"), 18, QFont::DemiBold, false);
    EXPECT_EQ(unregistered.family(), system);
    EXPECT_EQ(unregistered.weight(), QFont::DemiBold);
    EXPECT_EQ(unregistered.pixelSize(), 18);
    // No flag is passed here: Georgia matches no shipped family, so the system family is used
    // whatever the registration state.
    EXPECT_EQ(VornDocFonts::font(QStringLiteral("Georgia"), 18, QFont::Bold).family(), system);
}

TEST(VornDocTypography, HeadingLevelsClampAndFollowTheirTable) {
    kitTestApp();
    // size and weight describe a heading set in a shipped family, systemSize and systemWeight one
    // with no family given. The two pairs are checked separately, though they agree in every row.
    struct Case {
        int level;
        qreal size;
        QFont::Weight weight;
        qreal systemSize;
        QFont::Weight systemWeight;
    };
    // Levels outside 1 to 6 take the nearest end: 0 gives the 28 bold of level 1, and 9 gives the
    // 12 semibold of level 6.
    const Case cases[] = {
        {0, 28, QFont::Bold, 28, QFont::Bold},        {1, 28, QFont::Bold, 28, QFont::Bold},
        {2, 20, QFont::DemiBold, 20, QFont::DemiBold}, {3, 17, QFont::DemiBold, 17, QFont::DemiBold},
        {4, 15, QFont::Bold, 15, QFont::Bold},        {5, 13, QFont::DemiBold, 13, QFont::DemiBold},
        {6, 12, QFont::DemiBold, 12, QFont::DemiBold}, {9, 12, QFont::DemiBold, 12, QFont::DemiBold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(VornDocTypography::headingPointSize(c.level), c.size);
        EXPECT_EQ(VornDocTypography::headingWeight(c.level), c.weight);
        EXPECT_EQ(VornDocTypography::heading(c.level).pixelSize(), c.systemSize);
        EXPECT_EQ(VornDocTypography::heading(c.level).weight(), c.systemWeight);
        const QFont themed = VornDocTypography::heading(c.level, QStringLiteral("Playfair Display, serif"));
        EXPECT_EQ(themed.family(), QStringLiteral("Playfair Display"));
        EXPECT_EQ(themed.pixelSize(), c.size);
        EXPECT_EQ(themed.weight(), c.weight);
        // A stack with no shipped family must give the same font as passing no stack, so an
        // unknown theme font cannot alter a heading's size or weight.
        EXPECT_EQ(VornDocTypography::heading(c.level, QStringLiteral("Georgia")), VornDocTypography::heading(c.level));
    }
    // The headline (level 3) keeps its own weight: semibold.
    EXPECT_EQ(textStyleWeight(TextStyle::headline), QFont::DemiBold);
    EXPECT_EQ(VornDocTypography::heading(2, QStringLiteral("Vorn Display")).family(), QStringLiteral("Vorn Display"));
}

TEST(VornDocTypography, BodyStylesAndTheCodeFace) {
    kitTestApp();
    EXPECT_EQ(VornDocTypography::body().pixelSize(), 15);
    EXPECT_TRUE(VornDocTypography::bodyItalic().italic());
    EXPECT_EQ(QFontInfo(VornDocTypography::bodyCode()).family(), QStringLiteral("JetBrains Mono"));
    EXPECT_EQ(VornDocTypography::bodyCode().pixelSize(), 15);
    EXPECT_EQ(VornDocTypography::meta().pixelSize(), 12);
    const QFont lato = VornDocTypography::body(QStringLiteral("Lato, sans-serif"));
    EXPECT_EQ(lato.family(), QStringLiteral("Lato"));
    EXPECT_EQ(lato.pixelSize(), 15);
    EXPECT_EQ(lato.weight(), QFont::Normal);
    // An explicit nullopt and an omitted argument must mean the same, so callers can pass on an
    // optional theme family without testing it first.
    EXPECT_EQ(VornDocTypography::body(std::nullopt), VornDocTypography::body());
}

}  // namespace
