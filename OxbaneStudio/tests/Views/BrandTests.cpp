// The brand pictures: which file of a mark is found, what the cache keeps, the wordmark's text
// fallback, and the about window's size and version.
#include "OxbaneStudio/Views/Shell/AboutView.h"
#include "OxbaneStudio/Views/Shell/Brand.h"
#include "OxbaneStudio/Views/Shell/BrandMark.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "../support/StudioTestApp.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace OxbaneStudio;
using Brand::Mark;

namespace {

// Its 40 by 10 size differs from the PNGs written below, so a picture's size tells which file was
// read.
const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 10" width="40" height="10">
<rect width="40" height="10" fill="#000"/></svg>)";

// An ASSERT in a helper leaves only the helper: the failure is recorded, but the calling test runs
// on.
void writePNG(const QString& file, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(file));
}

// The file is closed when out goes out of scope, so the bytes are on disk before the caller asks
// for the picture.
void write(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// Each test looks in a folder of its own, with nothing cached.
struct BrandTest : ::testing::Test {
    QTemporaryDir dir{QStringLiteral(OXB_TEST_TMP "/brand-XXXXXX")};
    QString file(const QString& name) const { return dir.filePath(name); }
    void SetUp() override {
        studioTestApp();
        // The cache belongs to the process and not to a test, so a picture loaded earlier would
        // otherwise hide the files this test writes.
        Brand::forgetCacheForTests();
        Brand::setBundle(dir.path());
    }
    // Puts the built-in folder back and drops pictures read from the temporary one, which is
    // deleted with the fixture; later tests would otherwise get them from the cache.
    void TearDown() override {
        Brand::forgetCacheForTests();
        Brand::setBundle(QStringLiteral(":/brand"));
    }
};

}  // namespace

// The flag chooses between the 64 and the 1024 emblem and makes no difference to the wordmark,
// which has one name for both.
TEST_F(BrandTest, AssetNames) {
    EXPECT_EQ(Brand::assetName(Mark::wordmark, false), "jz-wordmark-sandwich");
    EXPECT_EQ(Brand::assetName(Mark::wordmark, true), "jz-wordmark-sandwich");
    EXPECT_EQ(Brand::assetName(Mark::emblem, true), "squircle-cactus-black-on-green-64");
    EXPECT_EQ(Brand::assetName(Mark::emblem, false), "squircle-cactus-black-on-green-1024");
}

TEST_F(BrandTest, TheSVGWinsOverThePNG) {
    write(file("jz-wordmark-sandwich.svg"), svg);
    writePNG(file("jz-wordmark-sandwich.png"), {20, 20});
    const auto picture = Brand::image(Mark::wordmark, false);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->file().endsWith(".svg"));
    // 40 by 10 is the SVG's own size; the PNG beside it is 20 by 20.
    EXPECT_EQ(picture->size(), QSizeF(40, 10));
}

TEST_F(BrandTest, ALargeEmblemFoundOnlyUnderItsLargeNameIsCachedWithoutTheSuffix) {
    writePNG(file("squircle-cactus-black-on-green-1024-2048.png"), {32, 32});
    const auto picture = Brand::image(Mark::emblem, false);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->file().endsWith("-1024-2048.png"));
    // The entry is kept under the name that was asked for, not the file that was found, so the
    // next request for the large emblem hits the cache.
    EXPECT_TRUE(Brand::cached("squircle-cactus-black-on-green-1024"));
    EXPECT_FALSE(Brand::cached("squircle-cactus-black-on-green-1024-2048"));
    // The small emblem has no such fallback of its own.
    EXPECT_FALSE(Brand::image(Mark::emblem, true));
}

TEST_F(BrandTest, SmallAndLargeEmblemsAreTwoEntriesTheWordmarkOne) {
    writePNG(file("squircle-cactus-black-on-green-64.png"), {64, 64});
    writePNG(file("squircle-cactus-black-on-green-1024.png"), {128, 128});
    write(file("jz-wordmark-sandwich.svg"), svg);
    const auto small = Brand::image(Mark::emblem, true);
    const auto large = Brand::image(Mark::emblem, false);
    ASSERT_TRUE(small && large);
    EXPECT_NE(small, large);
    // Both flags lead to the same asset name and therefore to one shared entry.
    EXPECT_EQ(Brand::image(Mark::wordmark, true), Brand::image(Mark::wordmark, false));
}

TEST_F(BrandTest, APictureIsReadOnceAndAFailureIsNotRemembered) {
    // The file is there under the right name but cannot be read as a picture. If that failure were
    // cached, the good file written next would never be seen.
    write(file("jz-wordmark-sandwich.svg"), "not a picture");
    EXPECT_FALSE(Brand::image(Mark::wordmark, false));
    EXPECT_FALSE(Brand::cached("jz-wordmark-sandwich"));

    write(file("jz-wordmark-sandwich.svg"), svg);
    const auto loaded = Brand::image(Mark::wordmark, false);
    ASSERT_TRUE(loaded);
    // Once cached, the folder is not looked at again.
    QFile::remove(file("jz-wordmark-sandwich.svg"));
    EXPECT_EQ(Brand::image(Mark::wordmark, false), loaded);
}

TEST_F(BrandTest, WithoutAWordmarkTheAboutWindowShowsTheTextInItsSlot) {
    // The test's folder is empty, so neither picture can be found and both marks have to do
    // without.
    AboutView about;
    // Set before the grab, because the pixels are compared with this palette's text colour.
    setStudioPalette(&about, StudioPalette::light());
    about.adjustSize();
    auto* wordmark = about.findChild<BrandMark*>("AboutWordmark");
    ASSERT_TRUE(wordmark);
    EXPECT_TRUE(wordmark->showsFallback());
    EXPECT_EQ(wordmark->height(), 30);
    // The fallback is announced in capitals, as it is drawn; with a picture the name is "Oxbane",
    // as the bundle test below checks.
    EXPECT_EQ(wordmark->accessibleName(), "OXBANE");
    // The word is drawn in the text colour inside the slot.
    const QImage picture = wordmark->grab().toImage();
    // Counts only exact matches, so the blended pixels at the edges of the letters are left out; a
    // bound of 50 asks for real strokes without depending on one font.
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            inked += picture.pixelColor(x, y).rgb() == StudioPalette::light().text.rgb();
    EXPECT_GT(inked, 50);
    // No emblem file: nothing drawn, the slot stays.
    EXPECT_FALSE(about.findChild<BrandMark*>("AboutEmblem")->showsFallback());
}

// Runs without the fixture, so the pictures come from the resources under :/brand and not from a
// temporary folder.
TEST(BrandBundle, TheApplicationShipsEveryPictureAsSVG) {
    studioTestApp();
    Brand::forgetCacheForTests();
    // The first element spells out std::pair so that the list's type can be deduced; the bare
    // braces after it convert to that type.
    for (const auto& [mark, small] : {std::pair{Mark::emblem, true}, {Mark::emblem, false}, {Mark::wordmark, false}}) {
        const auto picture = Brand::image(mark, small);
        ASSERT_TRUE(picture) << Brand::assetName(mark, small).toStdString();
        EXPECT_TRUE(picture->file().startsWith(":/brand/"));
        EXPECT_TRUE(picture->file().endsWith(".svg"));
    }
    BrandMark wordmark(Mark::wordmark, false);
    EXPECT_EQ(wordmark.accessibleName(), "Oxbane");
    wordmark.setHeight(58);
    // The width follows the picture's proportions.
    const QSizeF own = Brand::image(Mark::wordmark, false)->size();
    // One point of slack, since a widget's width is a whole number and the scaled width need not
    // be.
    EXPECT_NEAR(wordmark.width(), 58 * own.width() / own.height(), 1);
    Brand::forgetCacheForTests();
}

TEST(AboutWindow, Is340PointsWideAndNamesTheVersion) {
    studioTestApp();
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1"));
    {
        AboutView about;
        EXPECT_EQ(about.width(), 340);
        EXPECT_EQ(AboutView::versionText(), "Version 0.1");
        EXPECT_EQ(about.findChild<QWidget*>("AboutEmblem")->height(), 84);
        EXPECT_EQ(about.findChild<QWidget*>("AboutWordmark")->height(), 30);
        // Pictures of the window in both appearances.
        const QString folder = QStringLiteral(OXB_TEST_TMP "/../../test-output/shell-screens");
        QDir().mkpath(folder);
        for (const auto& [name, palette] : {std::pair{"light", &StudioPalette::light()}, {"dark", &StudioPalette::dark()}}) {
            // The same window is recoloured for each picture, so this also covers changing the
            // palette after the widgets exist.
            setStudioPalette(&about, *palette);
            EXPECT_TRUE(about.grab().save(folder + QStringLiteral("/about-") + name + ".png"));
        }
    }
    // The version is held by the application object and would carry over to later tests; left
    // empty, the text shows an en dash in its place.
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(AboutView::versionText(), "Version \u2013");
}
