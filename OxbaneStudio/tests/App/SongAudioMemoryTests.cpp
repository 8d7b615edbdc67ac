// A song's tracks, opened as a user opens them, are heard from scratch files of the run rather than
// from the studio's memory: sixteen tracks of a minute each would hold 180 MB of samples in memory.

#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "RuruvavOzed/Song/WAVFile.h"
#include "VornAPIKit/tests/PeakMemory.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

// Builds a song whose sixteen tracks each carry one minute-long take, opens it through the model
// and waits until no render is pending. Memory is sampled before the open and again once the
// renders are in, so the growth belongs to the open alone. The tail of each heard file is then
// compared with the take's own samples, which shows that the low figures do not come from missing
// audio.
TEST(SongAudioMemory, SixteenTracksOfAMinuteOpenWithoutTheirSamplesInMemory)
{
    // 2,880,000 frames, at 4 bytes a float about 11.5 MB for each track.
    constexpr std::int64_t frames = 60 * 48000;
    SongDocument document = StudioTest::makeSong(StudioTest::scratch("song-audio-memory") / "Minute.talvek", "Minute");
    std::vector<float> tone(frames);
    for (std::size_t n = 0; n < tone.size(); ++n)
        tone[n] = 0.3f * std::sin(2 * 3.14159265f * 110.0f * float(n) / 48000);
    WAVFile::write(document.audioURL() / "T01.wav", {tone}, 48000);
    while (document.song.tracks.size() < 16)
        document.song.tracks.emplace_back(std::int64_t(document.song.tracks.size() + 1),
                                          "Track " + std::to_string(document.song.tracks.size() + 1));
    // The takes share the one WAV, so a single file on disk still yields sixteen full-length
    // tracks to render.
    for (const Track& track : document.song.tracks)
        document.song.takes.push_back(Take(track.id, "T01.wav", 0, frames));
    document.save();
    tone = {};

    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    const qint64 anonymousKiB = PeakMemory::statusKiB("RssAnon:");
    // Reset after the song is built, so that the tone made above does not count towards the open's
    // peak.
    PeakMemory::resetPeak();
    const qint64 residentKiB = PeakMemory::statusKiB("VmRSS:");
    model.openSong(document.url);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return model.rendering.empty(); })) << "the tracks' renders never came in";
    // Both growths are read before the WAV is loaded below, as that brings a whole minute of
    // samples into memory.
    const qint64 grownKiB = PeakMemory::peakKiB() - residentKiB;
    const qint64 anonymousGrownKiB = PeakMemory::statusKiB("RssAnon:") - anonymousKiB;
    ASSERT_TRUE(model.doc);
    ASSERT_EQ(model.heardFiles.size(), 16u);
    const std::vector<float> take = WAVFile::readInFolder(model.doc->audioURL(), "T01.wav").channels.at(0);
    for (const auto& [track, file] : model.heardFiles) {
        ASSERT_EQ(file->size(), frames) << track;
        std::vector<float> heard(4096);
        // The last 4096 frames, from 2,875,904 on: a render cut short would differ here.
        file->read(frames - 4096, heard.size(), heard.data());
        EXPECT_EQ(heard, std::vector<float>(take.end() - 4096, take.end())) << "track " << track;
    }
    EXPECT_FALSE(model.overviews[15].empty());
    if (PeakMemory::peaksAreTheProgramsOwn) {
        EXPECT_LT(anonymousGrownKiB, 40 * 1024);
        EXPECT_LT(grownKiB, 80 * 1024) << "the open's peak";
    }
}
