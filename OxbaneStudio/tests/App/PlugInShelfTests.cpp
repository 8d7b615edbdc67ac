// The FX screen's shelf of installed plug-ins over a real effects host and a small LV2 path: shown,
// it scans without holding the screen, lists what it found with a button that puts it on the
// board, and shows the plug-ins left out with their sentence on request; grabbed to PNG in both
// appearances.

#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/FX/PlugInShelf.h"
#include "Platform/Units/UnitRegistry.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <optional>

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

// Stop during a trial: the shelf says it stopped in the turn of the event loop that learns the probe
// is over, drawn before the rack goes on to register what was found and reload the board (work that
// takes a second and more on a full board), and its line keeps its height, so nothing under it jumps.
// A probe of the test's own never answers, whichever plug-ins this process's LV2 world holds.
TEST(PlugInShelf, StopIsAnsweredOnTheShelfBeforeTheFoundPlugInsAreTakenIn)
{
    const fs::path dir = StudioTest::scratch("plug-in-shelf-stop");
    const fs::path lv2 = dir / "lv2";
    fs::create_directories(lv2);
    for (const char* installed : {"core.lv2", "eg-amp.lv2", "balance.lv2", "nodelay.lv2", "phaserotate.lv2", "atom.lv2", "urid.lv2", "options.lv2",
                                  "state.lv2", "units.lv2", "port-props.lv2", "port-groups.lv2", "parameters.lv2"})
        if (fs::exists(fs::path("/usr/lib/lv2") / installed))
            fs::create_directory_symlink(fs::path("/usr/lib/lv2") / installed, lv2 / installed);
    ::setenv("LV2_PATH", lv2.c_str(), 1);   // before this process's first look at its plug-ins
    const fs::path probe = dir / "probe.sh";
    {
        std::ofstream script(probe);
        script << "#!/bin/sh\nexec sleep 600\n";
    }
    fs::permissions(probe, fs::perms::owner_all);
    StudioTest::clearSettings();

    Platform::Units::UnitRegistry units;
    EffectsRack rack(EffectsRack::Options{dir / "effects.json", dir / "Pedals", &units, true, probe}, nullptr);
    PlugInShelf shelf(rack);
    // What the shelf showed each time it was drawn.
    struct Drawn {
        QString line;
        bool stop = false;
        int lineBottom = 0;
    };
    std::vector<Drawn> drawn;
    struct Watch : QObject {
        std::function<void()> painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted();
            return false;
        }
    } watch;
    watch.painted = [&] {
        drawn.push_back({shelf.progress()->isVisible() ? shelf.progress()->text() : QString(), shelf.stopButton()->isVisible(),
                         shelf.progress()->geometry().bottom()});
    };
    shelf.progress()->installEventFilter(&watch);
    StudioTest::shown(shelf, QSize(640, 360));
    QApplication::setActiveWindow(&shelf);
    ASSERT_TRUE(StudioTest::until([&] { return shelf.stopButton()->isVisible(); })) << shelf.progress()->text().toStdString();
    StudioTest::settle();
    const int lineTop = shelf.plugIns()->mapTo(&shelf, QPoint()).y();
    ASSERT_FALSE(drawn.empty());
    const Drawn trying = drawn.back();
    ASSERT_TRUE(trying.stop);

    // At the end of the rack's work after the scan, the shelf was drawn with the stopped line already.
    std::optional<Drawn> atFinish;
    QObject::connect(&rack, &EffectsRack::scanFinished, &shelf, [&] {
        for (const Drawn& d : drawn)
            if (d.line.startsWith(QStringLiteral("Stopped:")))
                atFinish = d;
        if (!atFinish)
            atFinish = Drawn{QStringLiteral("(not drawn yet) ") + (drawn.empty() ? QString() : drawn.back().line)};
    });
    QElapsedTimer sinceStop;
    sinceStop.start();
    user::click(shelf.stopButton());
    ASSERT_TRUE(StudioTest::until([&] { return atFinish.has_value(); }));
    std::cout << "stop answered on the shelf and the scan finished after " << sinceStop.elapsed() << " ms" << std::endl;
    EXPECT_EQ(atFinish->line, QStringLiteral("Stopped: the plug-ins not tried yet are not listed."));
    EXPECT_FALSE(atFinish->stop) << "the Stop button stays up after the stop";
    EXPECT_EQ(atFinish->lineBottom, trying.lineBottom) << "the line keeps its height";
    StudioTest::settle();
    EXPECT_EQ(shelf.progress()->text(), QStringLiteral("Stopped: the plug-ins not tried yet are not listed."));
    EXPECT_FALSE(shelf.stopButton()->isVisible());
    EXPECT_EQ(shelf.plugIns()->mapTo(&shelf, QPoint()).y(), lineTop) << "the rows under the line did not move";
    EXPECT_TRUE(shelf.plugIns()->findChildren<QWidget*>(QStringLiteral("PlugInRow")).isEmpty()) << "none was tried";
    StudioTest::grabBothAppearances(shelf, "studio-fx", "plug-in-shelf-stopped");
}

// The shelf lists the plug-ins installed on this computer and none of the studio's own units, which the
// process makes itself: not the N-band EQ (registered as "AUNBandEQ", with another maker's code), not
// the built-in pedals. Every unit the studio registers is looked for, beside a plug-in registered as
// the plug-in scan registers one ("maker: name").
TEST(PlugInShelf, TheStudiosOwnUnitsAreNotAmongThePlugInsOnThisComputer)
{
    const fs::path dir = StudioTest::scratch("plug-in-shelf-own");
    StudioTest::clearSettings();
    RuruvavOzed::SpacePedals::registerAll();
    Platform::Units::UnitRegistry& units = Platform::Units::UnitRegistry::shared();
    const std::vector<Platform::Units::UnitRegistry::Component> own = units.components();
    ASSERT_FALSE(own.empty());
    const Platform::Units::ComponentDescription wah{RuruvavOzed::EffectComponent::code("aufx"), 0x57616831, 0x41636d65, 0, 0};
    units.registerComponent(wah, "Acme: Wah", [](const Platform::Units::ComponentDescription&) {
        return std::unique_ptr<Platform::Units::EffectUnit>();
    });
    struct Unregister {
        Platform::Units::UnitRegistry& units;
        Platform::Units::ComponentDescription wah;
        ~Unregister() { units.unregisterComponent(wah); }
    } unregister{units, wah};

    EffectsRack rack(EffectsRack::Options{dir / "effects.json", dir / "Pedals", &units, false, {}}, nullptr);
    PlugInShelf shelf(rack);
    StudioTest::shown(shelf, QSize(640, 360));
    QStringList listed;
    for (QWidget* row : shelf.plugIns()->findChildren<QWidget*>(QStringLiteral("PlugInRow"))) listed << row->accessibleName();
    EXPECT_EQ(listed, QStringList{QStringLiteral("Acme: Wah")}) << listed.join(QStringLiteral(" | ")).toStdString();
    for (const auto& unit : own) {
        SCOPED_TRACE(unit.name);
        for (const QString& row : listed) EXPECT_FALSE(row.endsWith(QString::fromStdString(unit.name)));
    }
    StudioTest::grabBothAppearances(shelf, "studio-fx", "plug-in-shelf-without-own-units");
}
