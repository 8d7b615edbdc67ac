/*
 * Checks the texts, limits and stored forms of the master, the return buses and the click sound
 * against literal results. A Master is filled by position or by field, then read back as a
 * summary, as eight floats for the engine or as JSON. Normalizing pulls values into range while
 * repairing leaves finite ones alone, so the two are tested apart.
 */
#include "RuruvavOzed/Song/Master.h"

#include "RuruvavOzed/Song/ClickSound.h"
#include "RuruvavOzed/Song/ReturnBus.h"
#include "RuruvavOzed/Song/SongFileError.h"
#include "RuruvavOzed/tests/Song/NotANumber.h"

#include <gtest/gtest.h>

#include <limits>

using namespace RuruvavOzed;
using nlohmann::json;

namespace {
// The texts use the minus sign U+2212; an ASCII hyphen in an expected text would not match.
const std::string M = "\u2212";
} // namespace

TEST(Master, Summaries)
{
    EXPECT_EQ(Master::defaultMaster().summary(), "Ceiling " + M + "1.0 dBTP");
    EXPECT_EQ(Master::defaultDrumBus().busSummary(), "at rest");
    Master master = Master::defaultMaster();
    master.glue = 4;
    master.low = 2;
    master.gain = -1.5;
    EXPECT_EQ(master.summary(), "Glue 4 \u00B7 Low +2 dB \u00B7 Gain " + M + "1.5 dB \u00B7 Ceiling " + M + "1.0 dBTP");
    EXPECT_EQ(master.busSummary(), "Glue 4 \u00B7 Low +2 dB \u00B7 Gain " + M + "1.5 dB");
    master = Master::defaultDrumBus();
    master.glue = 3.25;
    master.high = 0.5;
    master.mid = -12;
    // Knobs at 0 are left out. 3.25 is exact in binary and must read 3.3, where printf's rounding
    // of ties to even would give 3.2.
    EXPECT_EQ(master.busSummary(), "Glue 3.3 \u00B7 Mid " + M + "12 dB \u00B7 High +0.5 dB");
    EXPECT_EQ(master.summary(), master.busSummary() + " \u00B7 Ceiling 0.0 dBTP");
}

TEST(Master, DecibelText)
{
    // Rounding to tenths comes before the sign is chosen: -0.04 becomes 0 and shows no minus, 0.05
    // becomes +0.1.
    const struct {
        double value;
        std::string text;
    } cases[] = {{2, "+2 dB"}, {-1.46, M + "1.5 dB"}, {0.04, "0 dB"}, {-0.04, "0 dB"}, {0.05, "+0.1 dB"}, {-12, M + "12 dB"}};
    for (const auto& c : cases)
        EXPECT_EQ(Master::dbText(c.value), c.text) << c.value;
}

TEST(Master, NormalizeClampsKnobsAndDropsUnknownTargets)
{
    // NaN lands on the lower limit: 0 for the third number, -12 for the sixth.
    Master master(true, 12, -1, NaN, -20, 13, NaN, 30, 3, "spotify");
    master.normalize();
    EXPECT_EQ(master, Master(true, 10, 0, 0, -12, 12, -12, 24, 0, "spotify"));
    master.target = "loud";
    master.ceiling = NaN;
    master.normalize();
    EXPECT_FALSE(master.target);
    EXPECT_EQ(master.ceiling, -12);
    Master ebu = Master::defaultMaster();
    ebu.target = "ebu-r128";
    ebu.normalize();
    EXPECT_EQ(ebu.target, "ebu-r128");
    ASSERT_TRUE(ebu.loudnessTarget());
    EXPECT_EQ(ebu.loudnessTarget()->integratedLUFS, -23);
    // Ids match by exact case, and an unknown one gives no target even before normalize() drops
    // it.
    ebu.target = "EBU-R128";
    EXPECT_FALSE(ebu.loudnessTarget());
}

TEST(Master, RepairOnlyTouchesValuesThatAreNotFinite)
{
    // 50 is past the limit of 10 but finite, so it stays; infinity becomes the upper limit 12.
    Master drums(true, 50, NaN, 5, 0, std::numeric_limits<double>::infinity(), 0, 0, 0, std::nullopt);
    drums.repairNonFinite();
    EXPECT_EQ(drums, Master(true, 50, 0, 5, 0, 12, 0, 0, 0, std::nullopt));
}

TEST(Master, EngineValues)
{
    // The floats follow the constructor's order without the on flag. Indices 8 and -1 lie outside
    // 0 to 7 and must change nothing.
    Master master(false, 1, 2, 3, 4, 5, 6, 7, -8, std::nullopt);
    EXPECT_EQ(master.engineValues(), (std::array<float, 8>{1, 2, 3, 4, 5, 6, 7, -8}));
    master.setEngineValue(6, -3);
    master.setEngineValue(8, 99);
    master.setEngineValue(-1, 99);
    EXPECT_EQ(master.engineValues(), (std::array<float, 8>{1, 2, 3, 4, 5, 6, -3, -8}));
}

TEST(Master, EveryKeyMayBeMissing)
{
    EXPECT_EQ(Master::fromJSON(json::object(), "master"), Master::defaultMaster());
    // A stored drum bus without its ceiling reads as the record's -1, not the drum bus's 0.
    EXPECT_EQ(Master::fromJSON(json{{"on", true}}, "drums").ceiling, -1);
    Master full(true, 4, 5, 6, 1, -1, 2.5, -3, -0.5, "spotify");
    EXPECT_EQ(Master::fromJSON(full.toJSON(), "master"), full);
    EXPECT_FALSE(Master::defaultMaster().toJSON().contains("target"));
    EXPECT_EQ(Master::defaultMaster().toJSON().size(), 9u);
    // A missing key falls back to its default, but a value of the wrong type is an error.
    EXPECT_THROW(Master::fromJSON(json{{"glue", "high"}}, "master"), SongFileError);
}

TEST(ReturnBus, RestingKnobsAndJSON)
{
    EXPECT_EQ(ReturnBus::restingKnobs(ReturnKind::room), (std::vector<double>{5, 5, 3, 10}));
    EXPECT_EQ(ReturnBus::restingKnobs(ReturnKind::plate), (std::vector<double>{5, 7, 4, 10}));
    EXPECT_EQ(ReturnBus(ReturnKind::plate, 0.5).knobs, ReturnBus::restingKnobs(ReturnKind::plate));
    // Two knobs where this kind rests with four: the round trip must keep the odd count.
    const ReturnBus odd(ReturnKind::room, 0.8, {1, 2});
    EXPECT_EQ(ReturnBus::fromJSON(odd.toJSON(), "returns[0]"), odd);
    EXPECT_THROW(ReturnBus::fromJSON(json{{"kind", "hall"}, {"level", 1}, {"knobs", json::array()}}, "r"), SongFileError);
    EXPECT_THROW(ReturnBus::fromJSON(json{{"kind", "room"}, {"level", 1}}, "r"), SongFileError);
    EXPECT_EQ(pedalName(ReturnKind::plate), "Salt Flat");
    EXPECT_EQ(spaceKind(ReturnKind::room), 2u);
    EXPECT_EQ(knobNames(ReturnKind::plate)[2], "Thin");
}

TEST(ReturnBus, NormalizeKeepsItSaveable)
{
    // JSON has no NaN; nlohmann would write null, which does not read back as a number. Knobs are
    // held to 0 to 10.
    ReturnBus bus(ReturnKind::room, NaN, {NaN, 12, -1, 4});
    bus.normalize();
    EXPECT_EQ(bus, ReturnBus(ReturnKind::room, 0, {0, 10, 0, 4}));
    ReturnBus loud(ReturnKind::plate, 3);
    loud.normalize();
    EXPECT_EQ(loud.level, 3); // no upper bound on a return's level
}

TEST(ClickSound, Texts)
{
    EXPECT_EQ(clickSoundFromId("tick"), ClickSound::tick);
    EXPECT_FALSE(clickSoundFromId("bell"));
    EXPECT_EQ(engineValue(ClickSound::drums), 1);
    EXPECT_EQ(title(ClickSound::tick), "Tick");
}
