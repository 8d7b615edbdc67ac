// The studio's device list is the ALSA configuration as it stands at each refresh and at each
// hot-plug event. The PCMs come from a configuration of the test's own that loads a user file the way
// alsa.conf loads ~/.asoundrc, so no sound card is needed and alsa-lib's own check of its top-level
// file sees no change.

#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Interface/InterfaceView.h"
#include "Platform/Audio/AudioSystem.h"
#include "RuruvavOzed/Song/SongDocument.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

using namespace OxbaneStudio;
namespace fs = std::filesystem;

namespace {

// Interfaces as a user's file describes them: null PCMs and a PCM that writes what it plays to a file.
const std::string deskPcm = "pcm.desk { type null hint { show on description \"Desk\" } }\n";
const std::string sparePcm = "pcm.spare { type null hint { show on description \"Spare Desk\" } }\n";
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

    // The user edits the file: the screen's refresh lists what it says now.
    configure(deskPcm + sparePcm);
    InterfaceView view(model);
    StudioTest::shown(view, {1100, 900});
    EXPECT_EQ(alsaListed(model), (std::set<std::string>{"alsa:desk", "alsa:spare"}));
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
