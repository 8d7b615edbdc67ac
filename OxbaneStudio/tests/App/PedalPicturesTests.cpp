// The pedal picture cache with a counting renderer: one render per look and angle however often
// it is asked for, pictures found on disk by a later run, keys stable across runs.

#include "DiskSyncWatch.h"
#include "FileReadWatch.h"
#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "OxbaneStudio/Views/PedalScreens/PedalPictures.h"
#include "PedalKit/Board/PedalBoardScene.h"
#include "PedalKit/Look/PedalLooks.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace OxbaneStudio;
using PedalKit::PedalFamily;
namespace fs = std::filesystem;

namespace {

struct PictureCache : ::testing::Test {
    fs::path dir = StudioTest::scratch("pedal-pictures");
    std::vector<std::pair<QString, double>> renders; // key and lean of every render
    bool drawable = true;

    PedalPictures::Render counting() {
        return [this](const QString& key, const PedalKit::PedalLook&, double widthCm, double) -> QImage {
            renders.push_back({key, 0});
            if (!drawable) return {};
            QImage image(int(widthCm * 44), 300, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::darkCyan);
            return image;
        };
    }
    PedalPictures::Render leaning() {
        return [this](const QString& key, const PedalKit::PedalLook&, double, double lean) {
            renders.push_back({key, lean});
            QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::red);
            return image;
        };
    }
    fs::path file(const PedalKit::PedalLook& look, bool shelf) const {
        return dir / (PedalPictures::key(look, shelf).toStdString() + ".png");
    }
};

PedalKit::PedalLook fuzz() { return PedalKit::PedalLooks::look("Dust", PedalFamily::fuzz); }

// A look of fixed fields, apart from any table.
PedalKit::PedalLook fixed() {
    PedalKit::PedalLook look;
    look.body = 0x2F6DB5;
    look.knobs = {"Gain", "Tone", "Level"};
    return look;
}

} // namespace

// Stored without a sync, too: the process's end waits for a sync under way, however long a busy disk
// takes, and a picture a power cut breaks is only made again.
TEST_F(PictureCache, TwoRequestsMakeOnePictureThatALaterRunFindsOnDisk) {
    const std::string folder = fs::canonical(dir).string() + '/';
    ASSERT_LT(folder.size(), sizeof DiskSyncWatch::folder);
    std::strcpy(DiskSyncWatch::folder, folder.c_str());
    const int syncsBefore = DiskSyncWatch::all;
    DiskSyncWatch::armed = true;
    PedalPictures cache(dir, counting());
    EXPECT_FALSE(cache.picture(fuzz(), false));
    EXPECT_FALSE(cache.picture(fuzz(), false));
    EXPECT_TRUE(cache.busy());
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !cache.busy(); }));
    EXPECT_EQ(renders.size(), 1u);
    EXPECT_EQ(cache.made(), 1);
    ASSERT_TRUE(cache.picture(fuzz(), false));
    EXPECT_TRUE(fs::exists(file(fuzz(), false)));
    DiskSyncWatch::armed = false;
    EXPECT_EQ(DiskSyncWatch::all - syncsBefore, 0) << "the picture's store waited for the disk";

    // Another run on the same folder, on a disk whose every look takes its time: the picture is read
    // on the pictures thread, never on a paint, and nothing is rendered.
    FileReadWatch::arm(fs::canonical(dir).string() + '/', true);
    PedalPictures later(dir, counting());
    int came = 0;
    QObject::connect(&later, &PedalPictures::pictureCame, [&] { ++came; });
    EXPECT_FALSE(later.picture(fuzz(), false));
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !later.busy(); }));
    const int onTheWindow = FileReadWatch::onGUIThread;
    FileReadWatch::disarm();
    EXPECT_EQ(onTheWindow, 0) << "the window's thread read " << FileReadWatch::lastRead();
    const auto found = later.picture(fuzz(), false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), QSize(int(8.0 * 44), 300));
    EXPECT_EQ(came, 1);
    EXPECT_EQ(later.made(), 0);
    EXPECT_EQ(renders.size(), 1u);
}

TEST_F(PictureCache, BoardAndShelfPicturesAreTwoRendersAtTheirLeans) {
    PedalPictures cache(dir, leaning());
    cache.picture(fuzz(), false);
    cache.picture(fuzz(), true);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !cache.busy(); }));
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_NE(renders[0].first, renders[1].first);
    EXPECT_DOUBLE_EQ(renders[0].second, PedalKit::PedalBoardScene::boardLean);
    EXPECT_DOUBLE_EQ(renders[1].second, PedalKit::PedalBoardScene::shelfLean);
    EXPECT_TRUE(fs::exists(file(fuzz(), false)));
    EXPECT_TRUE(fs::exists(file(fuzz(), true)));
}

TEST_F(PictureCache, AForeignFileIsMadeAgainAndAnUndrawableLookIsNotRetried) {
    {
        QFile foreign(QString::fromStdString(file(fuzz(), false).string()));
        ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
        foreign.write("not a picture");
    }
    PedalPictures cache(dir, counting());
    EXPECT_FALSE(cache.picture(fuzz(), false));
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !cache.busy(); }));
    EXPECT_EQ(renders.size(), 1u);
    PedalPictures again(dir, counting());
    again.picture(fuzz(), false);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !again.busy(); }));
    EXPECT_TRUE(again.picture(fuzz(), false)) << "the file was written over";
    EXPECT_EQ(renders.size(), 1u);

    // Where nothing can be drawn, a look stays a placeholder for the run instead of rendering on every paint.
    drawable = false;
    renders.clear();
    const PedalKit::PedalLook other = PedalKit::PedalLooks::look("Canyon", PedalFamily::delay);
    PedalPictures blind(dir, counting());
    blind.picture(other, false);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !blind.busy(); }));
    EXPECT_FALSE(blind.picture(other, false));
    EXPECT_FALSE(blind.busy());
    EXPECT_EQ(renders.size(), 1u);
    EXPECT_EQ(blind.made(), 0);
}

TEST(PictureKeys, StayTheSameAcrossRunsAndFollowEveryField) {
    PedalKit::PedalLook recoloured = fixed();
    recoloured.body ^= 0x010101;
    PedalKit::PedalLook relabelled = fixed();
    relabelled.knobs.front() += "s";
    const std::pair<PedalKit::PedalLook, bool> cases[] = {{fixed(), false}, {fixed(), true}, {recoloured, false}, {relabelled, false}};
    QStringList keys;
    for (const auto& [look, shelf] : cases) keys << PedalPictures::key(look, shelf);
    EXPECT_EQ(keys.front(), PedalPictures::key(fixed(), false));
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << keys.join(' ').toStdString();
    // Pinned: a later build finds this run's files.
    EXPECT_EQ(keys[0], "447fe47cb18c7fed");
    EXPECT_EQ(keys[1], "ef55e708317ba019");
}

TEST(PictureWidths, ByEnclosure) {
    using PedalKit::PedalBox;
    const std::tuple<PedalBox, double, double> cases[] = {{PedalBox::mini, 5.4, 81},   {PedalBox::small, 8.0, 120},
                                                          {PedalBox::wide, 13.4, 201}, {PedalBox::wedge, 10.2, 153},
                                                          {PedalBox::large, 18.9, 283.5}};
    for (const auto& [box, cm, points] : cases) {
        EXPECT_DOUBLE_EQ(PedalPictures::widthCm(box), cm);
        EXPECT_NEAR(PedalPictures::shelfWidth(box), points, 1e-9);
    }
}
