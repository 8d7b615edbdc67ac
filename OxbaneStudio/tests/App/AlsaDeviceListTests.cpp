// The studio's device list is the ALSA configuration as it stands at each refresh and at each
// hot-plug event, and an interface that will not open is not saved as the song's. The PCMs come from
// a configuration of the test's own that loads a user file the way alsa.conf loads ~/.asoundrc, so no
// sound card is needed and alsa-lib's own check of its top-level file sees no change.

#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Interface/InterfaceView.h"
#include "Platform/Audio/AudioSystem.h"
#include "RuruvavOzed/Song/SongDocument.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <set>

using namespace OxbaneStudio;
namespace fs = std::filesystem;

namespace {

// Interfaces as a user's file describes them: a null PCM, a PCM that writes what it plays to a file,
// and a 44.1 kHz box behind a rate converter that is not installed, which lists and probes like any
// other but refuses to run at 48 kHz.
const std::string deskPcm = "pcm.desk { type null hint { show on description \"Desk\" } }\n";
const std::string sparePcm = "pcm.spare { type null hint { show on description \"Spare Desk\" } }\n";
const std::string hifiPcm = "pcm.hifi { type plug slave { pcm { type null } rate 44100 } rate_converter \"oxb-not-installed\" "
                            "hint { show on description \"Hi-Fi Box\" } }\n";
std::string tapePcm(const fs::path& folder)
{
    return "pcm.tape { type file slave.pcm { type null } file \"" + (folder / "tape.raw").string() +
           "\" format raw hint { show on description \"Tape\" } }\n";
}

struct AlsaDeviceList : ::testing::Test {
    fs::path folder = StudioTest::scratch("alsa-device-list");
    fs::path userFile = folder / "asoundrc";

    void SetUp() override
    {
        const fs::path top = folder / "asound.conf";
        std::ofstream(top) << "<" << userFile.string() << ">\n";
        setenv("ALSA_CONFIG_PATH", top.c_str(), 1);
        setenv("OXB_AUDIO_BACKENDS", "alsa", 1);
    }
    void TearDown() override
    {
        setenv("OXB_AUDIO_BACKENDS", "none", 1);
        unsetenv("ALSA_CONFIG_PATH");
        Platform::Audio::AudioSystem::shared().rescanHardware();
    }
    void configure(const std::string& text) const { std::ofstream(userFile) << text; }

    static std::set<std::string> alsaListed(const AppModel& model)
    {
        std::set<std::string> uids;
        for (const RuruvavOzed::AudioDeviceInfo& info : model.devices)
            if (info.uid.rfind("alsa:", 0) == 0)
                uids.insert(info.uid);
        return uids;
    }
    // The Interface screen's device menu, as its next press shows it.
    static QStringList offered(InterfaceView& view)
    {
        QStringList titles;
        if (!view.devicePicker())
            return titles;
        QMenu menu;
        view.devicePicker()->buildMenu(menu);
        for (const QAction* action : menu.actions())
            titles << action->text();
        return titles;
    }
    RuruvavOzed::SongDocument song(AppModel& model) const
    {
        RuruvavOzed::SongDocument document = model.createSong(folder / "Desk.talvek", "Desk");
        document.song.deviceUID = "alsa:desk";
        document.song.sampleRate = 48000;
        return document;
    }
};

} // namespace

TEST_F(AlsaDeviceList, APcmTakenOutOfTheConfigurationLeavesTheListAtTheNextRefreshOrHotPlug)
{
    configure(deskPcm + tapePcm(folder));
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    model.load(song(model), true);
    ASSERT_TRUE(model.device) << model.deviceError.value_or("");
    EXPECT_EQ(alsaListed(model), (std::set<std::string>{"alsa:desk", "alsa:tape"}));

    // The user edits the file: the screen's refresh lists what it says now, once its scan (off the
    // window's thread) has read it.
    configure(deskPcm + sparePcm);
    InterfaceView view(model);
    StudioTest::shown(view, {1100, 900});
    const std::set<std::string> edited{"alsa:desk", "alsa:spare"};
    ASSERT_TRUE(StudioTest::waitUntil([&] { return alsaListed(model) == edited; }, 10))
        << "the screen's refresh did not read the file anew";
    StudioTest::settle();
    EXPECT_TRUE(offered(view).contains("Spare Desk")) << offered(view).join("|").toStdString();
    EXPECT_FALSE(offered(view).contains("Tape")) << offered(view).join("|").toStdString();

    // A hot-plug event (here a device telling the platform it is gone) reads the file anew too, and
    // the screen follows without a refresh of its own.
    configure(deskPcm + tapePcm(folder));
    Platform::Audio::AudioSystem::shared().deviceLost();
    const std::set<std::string> now{"alsa:desk", "alsa:tape"};
    ASSERT_TRUE(StudioTest::waitUntil([&] { return alsaListed(model) == now; }, 10))
        << "the hot-plug scan did not read the file anew";
    StudioTest::settle();
    EXPECT_TRUE(offered(view).contains("Tape")) << offered(view).join("|").toStdString();
    EXPECT_FALSE(offered(view).contains("Spare Desk")) << offered(view).join("|").toStdString();
    EXPECT_EQ(model.device->uid, "alsa:desk") << "the open interface is left alone";
    model.closeSong();
}

TEST_F(AlsaDeviceList, AnInterfaceThatWillNotOpenIsNotSavedAsTheSongsAndItsErrorIsShown)
{
    configure(deskPcm + hifiPcm);
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    model.load(song(model), true);
    ASSERT_TRUE(model.device) << model.deviceError.value_or("");
    ASSERT_EQ(model.device->uid, "alsa:desk");

    InterfaceView view(model);
    StudioTest::shown(view, {1100, 900});
    ASSERT_TRUE(view.devicePicker());
    QMenu menu;
    view.devicePicker()->buildMenu(menu);
    QAction* hifi = StudioTest::menuItem(menu, QStringLiteral("Hi-Fi Box"));
    ASSERT_NE(hifi, nullptr) << offered(view).join("|").toStdString();
    hifi->trigger();
    StudioTest::settle();

    const std::string refused = "Hi-Fi Box: The audio system refused the device (error 1752327287).";
    EXPECT_FALSE(model.device);
    EXPECT_EQ(model.deviceError.value_or(""), refused);
    EXPECT_EQ(model.doc->song.deviceUID, "alsa:desk");
    auto* shownError = view.findChild<StudioText*>(QStringLiteral("DeviceError"));
    ASSERT_NE(shownError, nullptr) << "the screen shows no error";
    EXPECT_EQ(shownError->text().toStdString(), refused);
    StudioTest::grabBothAppearances(view, "studio-interface", "device-refused");

    model.saveNow();
    model.waitForWrites();
    std::ifstream saved(model.doc->jsonURL());
    const nlohmann::json json = nlohmann::json::parse(saved);
    EXPECT_EQ(json.at("deviceUID"), "alsa:desk");
    model.closeSong();
}
