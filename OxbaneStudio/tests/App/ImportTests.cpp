// Importing audio files into the open song: order, one undo step, messages, and a result that
// never lands in another song.

#include "StudioTestSupport.h"

#include "RuruvavOzed/Song/WAVFile.h"

#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

using namespace OxbaneStudio;
using namespace RuruvavOzed;

namespace {

struct Import : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    std::filesystem::path sources;

    void SetUp() override
    {
        const auto here = StudioTest::scratch("import");
        model.doc = StudioTest::makeSong(here / "Import.talvek", "Import");
        model.engine.prepareHeadless(48000);
        sources = here / "files";
        std::filesystem::create_directories(sources);
    }
    std::filesystem::path wav(const std::string& name, int channels)
    {
        std::vector<std::vector<float>> audio(std::size_t(channels), std::vector<float>(4800, 0.25f));
        WAVFile::write(sources / name, audio, 48000);
        return sources / name;
    }
    void waitForImport() { QTRY_VERIFY_WITH_TIMEOUT(!model.busy, 60000); }
};

TEST(ImportOrder, ByFileNameCodePointByCodePoint)
{
    const std::vector<std::filesystem::path> given = {"/x/b.wav", "/y/a.wav", "/z/A.wav", "/x/T2.wav", "/x/T10.wav"};
    const std::vector<std::filesystem::path> want = {"/z/A.wav", "/x/T10.wav", "/x/T2.wav", "/y/a.wav", "/x/b.wav"};
    EXPECT_EQ(AppModel::importOrder(given), want);
}

TEST_F(Import, MonoAndStereoFilesFillTracksAsOneUndoStep)
{
    const Song before = model.doc->song;
    model.importFiles({wav("Stereo.wav", 2), wav("Mono.wav", 1)});
    EXPECT_EQ(model.busy, std::optional<std::string>("Importing\u2026"));
    waitForImport();
    EXPECT_EQ(model.message, "Imported 3 tracks at bar 1.");
    EXPECT_EQ(model.doc->song.takes.size(), 3u);
    EXPECT_EQ(SongDocument::open(model.doc->url).song.takes.size(), 3u) << "saved at once";
    EXPECT_EQ(model.history.undoLabel(), std::optional<std::string>("Import"));
    model.undo();
    EXPECT_EQ(model.doc->song.takes.size(), before.takes.size());
}

TEST_F(Import, AFailingFileIsTheOnlyLineAndTheOthersStillLand)
{
    std::ofstream(sources / "broken.wav") << "not audio";
    model.importFiles({sources / "broken.wav", wav("Mono.wav", 1)});
    waitForImport();
    EXPECT_EQ(model.doc->song.takes.size(), 1u);
    EXPECT_EQ(model.message.rfind("broken.wav: ", 0), 0u) << model.message;
    EXPECT_EQ(model.message.find("Mono"), std::string::npos) << model.message;
    EXPECT_EQ(model.history.undoLabel(), std::optional<std::string>("Import"));
}

TEST_F(Import, AResultForASongThatClosedIsDropped)
{
    model.importFiles({wav("Mono.wav", 1)});
    const auto other = StudioTest::scratch("import-other") / "Other.talvek";
    model.doc = StudioTest::makeSong(other, "Other"); // another song opened while the import ran
    waitForImport();
    EXPECT_TRUE(model.doc->song.takes.empty());
    EXPECT_EQ(SongDocument::open(other).song.takes.size(), 0u);
}

TEST_F(Import, NothingToImportChangesNothing)
{
    model.importFiles({});
    EXPECT_FALSE(model.history.undoLabel());
    EXPECT_FALSE(model.busy);
}

} // namespace
