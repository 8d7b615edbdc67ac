// Tracks through their FX boards: the render the engine gets, the newest of two renders winning,
// and prints that equal an offline render of the dry audio with its tail.

#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "RuruvavOzed/Boards/BoardChain.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// The engine, the test WAV and the offline chain all run at this one rate, so sample counts and
// values can be compared directly with no resampling in between.
constexpr std::int64_t rate = 48000;
// Four seconds, or 192000 samples, of silence added after the dry audio so that a reverb can ring
// out; it is also the most a print may be longer than the dry track.
constexpr std::int64_t tail = 4 * rate;

// Each call makes a fresh slot id, so two boards built from the same arguments still differ in
// that id.
Board boardOf(const std::string& name, SpacePedal pedal, ParameterValues values = {})
{
    return Board(name, {BoardSlot{QUuid::createUuid(), SpacePedals::name(pedal), SpacePedals::component(pedal),
                                  std::move(values), true}});
}

struct Boards : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    fs::path folder;
    std::vector<float> dry;

    void SetUp() override
    {
        SpacePedals::registerAll();
        folder = StudioTest::scratch("boards") / "Boards.talvek";
        model.doc = StudioTest::makeSong(folder, "Boards");
        model.engine.prepareHeadless(double(rate));
        fs::create_directories(model.doc->audioURL());
        std::vector<float> take(size_t(2 * rate));
        for (size_t i = 0; i < take.size(); ++i)
            take[i] = 0.4f * float(std::sin(double(i) * 2 * M_PI * 110 / double(rate)));
        WAVFile::write(model.doc->audioURL() / "T01-take01.wav", {take}, int(rate));
        // The take starts half a second in, so the dry track is 24000 samples of silence and then
        // 96000 of sine, 120000 in all.
        model.doc->song.takes.push_back(Take(1, "T01-take01.wav", rate / 2, std::int64_t(take.size())));
        dry = model.dryAudio(1);
    }

    // Takes the input by value because it is lengthened here; the caller's dry audio must keep its
    // own length for later checks.
    static std::vector<float> offline(const Board& board, std::vector<float> input)
    {
        input.resize(input.size() + size_t(tail), 0.0f);
        return BoardChain(board, double(rate)).render(input);
    }
    // Waits for both signs of work: renders are tracked in the rendering set, prints in busy.
    bool settled()
    {
        return StudioTest::waitUntil([&] { return model.rendering.empty() && !model.busy; });
    }
};

TEST_F(Boards, ATrackIsHeardThroughItsBoardAndTheNewestOfTwoRendersWins)
{
    ASSERT_EQ(dry.size(), size_t(rate / 2 + 2 * rate));
    const Board dust = boardOf("Dust", SpacePedal::tape, {{"3", 6}});
    const Board canyon = boardOf("Canyon", SpacePedal::reverb, {{"3", 4}});
    model.setBoard(1, dust);
    EXPECT_TRUE(model.rendering.count(1));
    EXPECT_EQ(model.heard[1], dry) << "the track plays as recorded while its render runs";
    // Nothing waits between the two calls, so the first render is still outstanding and its late
    // result must not replace this one.
    model.setBoard(1, canyon);
    ASSERT_TRUE(settled());

    const std::vector<float> expected = offline(canyon, dry);
    // Compared bit for bit, which holds only if the background render runs the same chain over the
    // same 120000 + 192000 samples.
    EXPECT_EQ(model.heard[1], expected);
    EXPECT_EQ(model.wetCache[1].key.sounding, canyon.sounding());
    EXPECT_EQ(model.wetCache[1].audio, expected);
    EXPECT_EQ(model.message, "");

    // Nothing changed: the cached render goes in at once, no render runs.
    model.rebuild({1});
    // Checked without waiting: a render that had been started would already be in the set, as it
    // is right after setBoard above.
    EXPECT_TRUE(model.rendering.empty());
    EXPECT_EQ(model.heard[1], expected);
}

TEST_F(Boards, APrintIsTheOfflineRenderWithItsTailAndNeverWritesOverAKeptPrint)
{
    const Board dust = boardOf("Dust", SpacePedal::tape, {{"3", 6}});
    model.setBoard(1, dust);
    ASSERT_TRUE(settled());
    // Counted after the board is set, so that the print alone accounts for the one further step.
    const size_t steps = model.history.undos.size();

    model.printThroughBoard(1);
    EXPECT_EQ(model.busy, std::optional<std::string>("Printing Track 1 through Dust…"));
    ASSERT_TRUE(settled());
    ASSERT_EQ(model.doc->song.takes.size(), 2u) << model.message;
    // A copy, because the undo below takes this entry out of the song while its file name is still
    // needed.
    const Take print = model.doc->song.takes.back();
    EXPECT_EQ(print.kind, "printed");
    // The print starts at 0 although the take starts at 24000: the leading silence is printed too,
    // so index i means the same sample in both vectors below.
    EXPECT_EQ(print.startSample, 0);
    EXPECT_FALSE(model.doc->song.board(1)) << "the board comes off the track";
    EXPECT_EQ(model.history.undos.size(), steps + 1);
    EXPECT_EQ(model.history.undoLabel(), std::optional<std::string>("Print Through Board"));
    EXPECT_EQ(model.message, "Printed Track 1 through Dust. The board is off the track; Ctrl+Z brings the recording back.");
    EXPECT_EQ(SongDocument::open(folder).song.takes.size(), 2u) << "saved at once";

    const std::vector<float> expected = offline(dust, dry);
    const std::vector<float> printed = WAVFile::read(model.doc->audioURL() / print.file).channels.at(0);
    // A print may be shorter than the full tail but not shorter than the dry track: 120000 to
    // 312000 samples. The upper bound also keeps the loop below inside expected.
    ASSERT_GE(printed.size(), dry.size());
    ASSERT_LE(printed.size(), dry.size() + size_t(tail));
    EXPECT_EQ(std::int64_t(printed.size()), print.lengthSamples);
    double worst = 0;
    for (size_t i = 0; i < printed.size(); ++i)
        worst = std::max(worst, std::fabs(double(printed[i]) - double(expected[i])));
    // 1/4194304 is 2^-22, two steps of a 24-bit sample.
    EXPECT_LT(worst, 1.0 / 4194304) << "equal but for the 24-bit rounding";

    // The undone print's file stays for redo; the next print takes another name.
    model.undo();
    EXPECT_TRUE(model.doc->song.board(1));
    model.printThroughBoard(1);
    ASSERT_TRUE(settled());
    // Two again and not three, since the undo removed the first print from the song and left only
    // its file.
    ASSERT_EQ(model.doc->song.takes.size(), 2u) << model.message;
    EXPECT_NE(model.doc->song.takes.back().file, print.file);
    EXPECT_EQ(WAVFile::read(model.doc->audioURL() / print.file).channels.at(0), printed);
}

TEST_F(Boards, PrintingATrackWithoutTakesOrBoardSaysWhatItCan)
{
    model.printThroughBoard(1);
    EXPECT_EQ(model.message, "") << "no board: nothing";
    // The new track gets id 2; it is given a board but no take, the reverse of track 1, which has
    // a take and no board.
    model.doc->song.addTrack(1);
    model.setBoard(2, boardOf("Dust", SpacePedal::tape));
    model.printThroughBoard(2);
    EXPECT_EQ(model.message, "Nothing is recorded on that track yet.");
}

} // namespace
