// Recording through an ALSA interface of eight inputs, described by an ALSA configuration of the
// test's own (a `multi` over a `null` slave), so no sound card is needed: each input a track, each
// take a file that soxi reads at the song's rate and length.

#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "Platform/Audio/AudioSystem.h"
#include "RuruvavOzed/Song/SongDocument.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using OxbaneStudio::AppModel;
namespace fs = std::filesystem;

namespace {

std::string eightBox()
{
    std::string bindings;
    for (int c = 0; c < 8; ++c)
        bindings += "        " + std::to_string(c) + " { slave a channel " + std::to_string(c) + " }\n";
    return "pcm.eight {\n    type multi\n    slaves.a { pcm { type null } channels 8 }\n    bindings {\n" + bindings +
           "    }\n}\n"
           "pcm.box8 { type asym playback.pcm \"eight\" capture.pcm \"eight\" "
           "hint { show on description \"Eight Box\" } }\n";
}

std::string soxi(const char* what, const fs::path& file)
{
    QProcess process;
    process.start(QStringLiteral("soxi"), {QString::fromLatin1(what), QString::fromStdString(file.string())});
    process.waitForFinished(-1);
    return (process.readAllStandardOutput() + process.readAllStandardError()).toStdString();
}

} // namespace

TEST(AlsaRecording, AnEightInputTakeWritesEightFilesSoxiReads)
{
    const fs::path folder = StudioTest::scratch("alsa-eight");
    const fs::path configuration = folder / "asound.conf";
    std::ofstream(configuration) << eightBox();
    setenv("ALSA_CONFIG_PATH", configuration.c_str(), 1);
    setenv("OXB_AUDIO_BACKENDS", "alsa", 1);
    Platform::Audio::AudioSystem::shared().rescanHardware();
    {
        StudioTest::Studio studio;
        AppModel& model = *studio.model;
        model.window.alert = [](const AppModel::Alert&) { return true; };
        RuruvavOzed::SongDocument document = model.createSong(folder / "Eight.talvek", "Eight");
        document.song.deviceUID = "alsa:box8";
        document.song.countInBars = 0;
        model.load(std::move(document), true);
        ASSERT_TRUE(model.device) << model.deviceError.value_or("");
        ASSERT_EQ(model.device->uid, "alsa:box8");
        ASSERT_EQ(model.device->inputChannels(), 8);

        for (std::int64_t input = 0; input < 8; ++input)
            model.addRow(input, false);
        for (const RuruvavOzed::Track& track : std::vector<RuruvavOzed::Track>(model.doc->song.tracks))
            model.arm(track.id, true);
        model.record();
        ASSERT_TRUE(model.isRecording) << model.message;
        // Half a second of the interface's own clock.
        const std::int64_t frames = 24000;
        ASSERT_TRUE(StudioTest::waitUntil([&] { return model.engine.position() >= *model.recordStart + frames; }));
        ASSERT_TRUE(StudioTest::stopAndTakeIn(model));

        ASSERT_EQ(model.doc->song.takes.size(), 8u) << model.message;
        for (const RuruvavOzed::Take& take : model.doc->song.takes) {
            const fs::path file = model.doc->audioURL() / take.file;
            SCOPED_TRACE(file.string());
            // The half second, less the round trip the take is moved back by.
            EXPECT_GE(take.lengthSamples, frames - model.compensation());
            EXPECT_EQ(soxi("-r", file), "48000\n");
            EXPECT_EQ(soxi("-c", file), "1\n");
            EXPECT_EQ(soxi("-s", file), std::to_string(take.lengthSamples) + "\n");
        }
        model.closeSong();
    }
    setenv("OXB_AUDIO_BACKENDS", "none", 1);
    unsetenv("ALSA_CONFIG_PATH");
    Platform::Audio::AudioSystem::shared().rescanHardware();
}
