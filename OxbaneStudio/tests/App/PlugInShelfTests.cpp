// The FX screen's shelf of installed plug-ins over a real effects host and a small LV2 path: shown,
// it scans without holding the screen, lists what it found with a button that puts it on the
// board, and shows the plug-ins left out with their sentence on request; grabbed to PNG in both
// appearances.

#include "StudioTestSupport.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/FX/PlugInShelf.h"
#include "Platform/Units/UnitRegistry.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace OxbaneStudio;
namespace fs = std::filesystem;

TEST(PlugInShelf, ScansWhenShownListsThePlugInsAndShowsTheLeftOutOnRequest)
{
    // The example amplifier, and the example sampler, which plays without an input: left out.
    const fs::path dir = StudioTest::scratch("plug-in-shelf");
    const fs::path lv2 = dir / "lv2";
    fs::create_directories(lv2);
    for (const char* installed : {"core.lv2", "eg-amp.lv2", "eg-sampler.lv2", "atom.lv2", "urid.lv2", "worker.lv2",
                                  "state.lv2", "units.lv2"})
        if (fs::exists(fs::path("/usr/lib/lv2") / installed))
            fs::create_directory_symlink(fs::path("/usr/lib/lv2") / installed, lv2 / installed);
    ::setenv("LV2_PATH", lv2.c_str(), 1);   // before this process's first look at its plug-ins
    StudioTest::clearSettings();

    Platform::Units::UnitRegistry units;
    EffectsRack rack(EffectsRack::Options{dir / "effects.json", dir / "Pedals", &units, true, {}}, nullptr);
    QSignalSpy finished(&rack, &EffectsRack::scanFinished);
    PlugInShelf shelf(rack);
    StudioTest::shown(shelf, QSize(640, 360));
    EXPECT_TRUE(rack.isScanning() || finished.count() == 1);
    if (rack.isScanning()) {
        EXPECT_TRUE(shelf.stopButton()->isVisible());
        EXPECT_TRUE(shelf.progress()->text().startsWith(QStringLiteral("Looking for plug-ins")) ||
                    shelf.progress()->text().startsWith(QStringLiteral("Trying new plug-ins")))
            << shelf.progress()->text().toStdString();
    }
    ASSERT_TRUE(finished.count() == 1 || finished.wait(120000));
    StudioTest::settle();
    EXPECT_FALSE(shelf.stopButton()->isVisible());
    EXPECT_FALSE(shelf.progress()->isVisible());

    QWidget* amp = nullptr;
    for (QWidget* row : shelf.plugIns()->findChildren<QWidget*>(QStringLiteral("PlugInRow")))
        if (row->accessibleName() == QStringLiteral("LV2: Simple Amplifier")) amp = row;
    ASSERT_TRUE(amp);
    EXPECT_TRUE(shelf.leftOutButton()->isVisible());
    EXPECT_EQ(shelf.leftOutButton()->text(), QStringLiteral("Show the plug-in left out"));
    EXPECT_FALSE(shelf.leftOut()->isVisible());
    StudioTest::grabBothAppearances(shelf, "studio-fx", "plug-in-shelf");

    QTest::mouseClick(shelf.leftOutButton(), Qt::LeftButton);
    StudioTest::settle();
    ASSERT_TRUE(shelf.leftOut()->isVisible());
    const auto sentences = shelf.leftOut()->findChildren<StudioText*>(QStringLiteral("LeftOutSentence"));
    ASSERT_EQ(sentences.size(), 1);
    EXPECT_EQ(sentences[0]->text(), QStringLiteral("Exampler has no inputs and 1 output; a board takes mono or stereo."));
    StudioTest::grabBothAppearances(shelf, "studio-fx", "plug-in-shelf-left-out");

    QTest::mouseClick(amp->findChild<StudioButton*>(QStringLiteral("AddPlugIn")), Qt::LeftButton);
    const auto board = rack.registry().boardPedals();
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].name, "Simple Amplifier");
}
