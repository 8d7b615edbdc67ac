// The mix-reference command end to end on a reference set that sox makes: three songs with stems,
// old and current mixes, and limited, unlimited and instrumental masters.
#include "RuruvavOzed/MixReference/MixReferenceDocument.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/JSONWriter.h"
#include "RuruvavOzed/tests/MixAnalysis/SoxAudio.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace RuruvavOzed;
namespace fs = std::filesystem;
using TestFiles::quoted;

namespace {

std::string command(const fs::path& support, const std::string& arguments, int* status)
{
    return TestFiles::run("OXBANE_STUDIO_SUPPORT=" + quoted(support) + " " + quoted(OXB_MIX_REFERENCE) + " " + arguments, status);
}

class MixReferenceInstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestFiles::haveTool("sox") || !TestFiles::haveTool("jq")) GTEST_SKIP() << "sox and jq are needed";
        root = SoxAudio::folder("install");
        std::ofstream(root / "table.json") << R"([
            {"slug": "blue-hour", "title": "Blue Hour", "aliases": ["BLUE HOUR"]},
            {"slug": "night-drive", "title": "Night Drive", "aliases": ["NIGHT DRIVE"]},
            {"slug": "red-sky", "title": "Red Sky", "aliases": ["RED SKY", "REDSKY"]}])";
        const std::string format = "-r 22050 -c 1 -b 24";
        const std::pair<const char*, double> songs[] = {{"Blue Hour", 82}, {"Night Drive", 98}, {"Red Sky", 110}};
        for (const auto& [title, base] : songs) {
            const fs::path stems = root / "stems" / (std::string(title) + " Stems");
            fs::create_directories(stems);
            fs::create_directories(root / "mixes" / "Old Mixes");
            fs::create_directories(root / "masters");
            const auto make = [&](const std::string& file, const std::string& effects) {
                SoxAudio::sox("-n " + format + " " + quoted(stems / file) + " " + effects);
            };
            make("Drums.wav", "synth 44 brownnoise tremolo 1.3 80 vol 0.4");
            make("Bass DI.wav", "synth 44 sine " + std::to_string(base / 2) + " tremolo 0.3 50 vol 0.3");
            make("Gtr 1.wav", "synth 44 square " + std::to_string(base * 2) + " tremolo 0.7 60 vol 0.1");
            make("Lead Vox.wav", "synth 44 sine " + std::to_string(base * 5) + " tremolo 0.2 90 vol 0.15 fade 0 44 0 trim 0 44 "
                                 "pad 0 0");
            std::string all, band;
            for (const char* f : {"Drums.wav", "Bass DI.wav", "Gtr 1.wav", "Lead Vox.wav"}) all += quoted(stems / f) + " ";
            for (const char* f : {"Drums.wav", "Bass DI.wav", "Gtr 1.wav"}) band += quoted(stems / f) + " ";
            const std::string t = title;
            SoxAudio::sox("-m " + all + quoted(root / "mixes" / (t + " M2.wav")) + " vol 0.8");
            SoxAudio::sox("-m " + all + quoted(root / "mixes" / "Old Mixes" / (t + " M1.wav")) + " vol 0.6");
            SoxAudio::sox("-m " + all + quoted(root / "masters" / (t + " M2 Master.wav")) + " gain -n -3");
            SoxAudio::sox("-m " + all + quoted(root / "masters" / (t + " M2L.wav")) + " gain -n -3 gain -l 6");
            SoxAudio::sox("-m " + band + quoted(root / "masters" / (t + " M2L INST.wav")) + " gain -n -3 gain -l 6");
        }
        support = root / "support";
    }

    std::string install(int* status, const std::string& extra = "")
    {
        return command(support, "install " + quoted(root / "stems") + " " + quoted(root / "mixes") + " " +
                                    quoted(root / "masters") + " --window 2 --songs " + quoted(root / "table.json") +
                                    " --width 3" + extra, status);
    }

    fs::path root, support;
};

} // namespace

TEST_F(MixReferenceInstall, WritesTheDocumentIntoTheSupportFolder)
{
    int status = -1;
    const std::string log = install(&status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("Blue Hour: stem LEAD VOX (vocal)"), std::string::npos) << log;
    EXPECT_NE(log.find("Red Sky: master M2L instrumental"), std::string::npos) << log;
    EXPECT_NE(log.find("Night Drive: mix M1 (old)"), std::string::npos) << log;

    const fs::path file = support / "mix-reference.json";
    ASSERT_TRUE(fs::exists(file)) << log;
    int sorted = -1, plain = -1;
    const std::string jqSorted = TestFiles::run("jq -S . " + quoted(file), &sorted);
    const std::string jqPlain = TestFiles::run("jq . " + quoted(file), &plain);
    EXPECT_EQ(sorted, 0);
    EXPECT_EQ(jqSorted, jqPlain) << "every object's keys are written sorted";

    const auto document = MixReferenceDocument::load(file);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->songs.size(), 3u);
    EXPECT_EQ(document->songs[0].slug, "blue-hour");
    EXPECT_EQ(document->windowSeconds, 2);
    EXPECT_EQ(document->ear, MixReferenceDocument::earText);
    const ReferenceSongAnalysis& song = document->songs[2];
    EXPECT_EQ(song.sampleRate, 22050);
    EXPECT_EQ(song.stems.size(), 4u);
    EXPECT_EQ(song.groups.size(), 4u);
    EXPECT_EQ(song.mixes.size(), 2u);
    EXPECT_EQ(song.masters.size(), 3u);
    EXPECT_TRUE(song.vocalLiftOriginalLU);
    EXPECT_TRUE(song.vocalLiftMasterLU);
    EXPECT_EQ(song.steps.size(), 4u);
    EXPECT_TRUE(song.sections || song.sectionsNote);
    EXPECT_TRUE(document->house.roles);

    // Written again, the loaded document gives the same bytes: it loaded back equal.
    const fs::path again = root / "again.json";
    document->write(again);
    EXPECT_EQ(AtomicFile::read(again), AtomicFile::read(file));
    const MixReferenceDocument withoutRoles = [&] {
        MixReferenceDocument d = *document;
        d.house.roles.reset();
        return d;
    }();
    EXPECT_EQ(withoutRoles.withRoles(), withoutRoles.withRoles().withRoles());
    EXPECT_EQ(withoutRoles.withRoles(), *document);
}

TEST_F(MixReferenceInstall, AnUnreadableStemFailsTheRunAndTheEarlierFileStays)
{
    // An earlier run's document; the failing run must leave it as it is.
    const fs::path file = support / "mix-reference.json";
    fs::create_directories(support);
    const std::string before = "{\"songs\": [], \"windowSeconds\": 2}\n";
    AtomicFile::write(file, before);
    int status = -1;
    std::ofstream(root / "stems" / "Night Drive Stems" / "Bass DI.wav", std::ios::trunc) << "not a wave file";
    const std::string log = install(&status);
    EXPECT_NE(status, 0);
    EXPECT_NE(log.find("Night Drive: FAILED cannot read Bass DI.wav: "), std::string::npos) << log;
    EXPECT_EQ(AtomicFile::read(file), before);
}

TEST(MixReferenceCommand, RefusesAWindowThatIsNotAPositiveNumberOfSeconds)
{
    const fs::path support = TestFiles::scratch("command-window");
    for (const char* window : {"0", "-2", "inf", "nan", "2s", ""}) {
        int status = -1;
        const std::string out = command(support, std::string("install a b c --window '") + window + "'", &status);
        EXPECT_EQ(WEXITSTATUS(status), 2) << window;
        EXPECT_NE(out.find("--window must be a positive number"), std::string::npos) << out;
    }
    EXPECT_FALSE(fs::exists(support / "mix-reference.json"));
    int status = -1;
    EXPECT_NE(command(support, "frobnicate", &status).find("usage: mix-reference install"), std::string::npos);
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
