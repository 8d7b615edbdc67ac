/*
 * Checks how a fitted pedal profile is stored and how it becomes settings for the audio kernel.
 * Two sample profiles, one with only the required fields and one with the optional ones filled in
 * too, feed nearly all the tests. They are encoded to JSON, saved, loaded and damaged on purpose
 * to pin down what a reader accepts. The remaining tests follow the numbers that depend on sample
 * rate or on a player's turn of the knobs: latency, filter taps and kernel parameters.
 */
#include "RuruvavOzed/Fitting/PedalProfile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

using RuruvavOzed::PedalProfile;
using RuruvavOzed::PedalProfileError;
using RuruvavOzed::PedalTurn;

namespace {

// Clears what an earlier run left but does not create the folder: saving has to make it, and the
// test of a missing profile needs it absent.
std::filesystem::path profileFolder(const std::string& name)
{
    auto dir = std::filesystem::path(OXB_TEST_TMP) / "pedal-profile" / name;
    std::filesystem::remove_all(dir);
    return dir;
}

// Binary mode keeps the bytes as they are, so two reads can be compared exactly.
std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

PedalProfile minimal()
{
    PedalProfile p;
    p.id = "tube-screamer";
    // The slash is there for the encoding test: it must be written plainly, not as an escaped
    // slash.
    p.name = "TS/808";
    p.settings = {{"Drive", 7}, {"Level", 5}};
    p.rate = 48000;
    p.preHighPassHz = 720;
    p.preLowPassHz = 6000;
    p.driveDB = 18.5;
    p.bias = 0.05;
    p.asymmetry = 0.8;
    p.hardness = 0.25;
    p.levelDB = -3;
    p.post = {0.1f, 0.5f, -0.25f};
    p.postDelay = 1;
    return p;
}

PedalProfile full()
{
    PedalProfile p = minimal();
    p.source = "tube-screamer";
    p.run = "drive-7";
    p.mode = "reamp-box";
    // In order: high pass 120 Hz, low pass 0, drive 6 dB, hardness 0.5.
    p.second = PedalProfile::SecondStage{120, 0, 6, 0.5};
    p.cleanDB = -6;
    p.fit = PedalProfile::Fit{0.97, 0.02, 0.031, 1.2, -0.4, "2025-03-01T18:04:05Z", std::vector<double>{0.5, 0.75}};
    p.dryLevelDBFS = -14.25;
    p.wetLevelDBFS = -9;
    p.fold = 0.3;
    p.gateDB = -60;
    p.gateReleaseMs = 20;
    return p;
}

} // namespace

TEST(PedalProfile, SaveAndLoadRoundTrip)
{
    for (const PedalProfile& p : {minimal(), full()}) {
        // The folder is emptied for each profile, so the second load cannot pass by reading the
        // first one's file.
        const auto dir = profileFolder("round-trip");
        p.save(dir);
        const auto back = PedalProfile::load(dir);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, p);
    }
}

TEST(PedalProfile, WrittenFormIsCompactSortedAndKeepsSlashes)
{
    const std::string text = minimal().encode();
    // Whole numbers lose their decimal point, and a float tap is written as 0.1 rather than with
    // the digits it gains when widened to double.
    EXPECT_EQ(text,
              R"({"asymmetry":0.8,"bias":0.05,"driveDB":18.5,"hardness":0.25,"id":"tube-screamer","levelDB":-3,)"
              R"("name":"TS/808","post":[0.1,0.5,-0.25],"postDelay":1,"preHighPassHz":720,"preLowPassHz":6000,)"
              R"("rate":48000,"settings":{"Drive":7,"Level":5},"version":1})");
    // Every optional present: the keys still come out in order.
    const auto j = nlohmann::json::parse(full().encode());
    // The parsed object lists its keys in sorted order, so each key must be found no earlier in
    // the raw text than the one before. Searching for the first match works because the names that
    // second repeats, such as driveDB, sort ahead of it at the top level.
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items())
        keys.push_back(k);
    const std::string raw = full().encode();
    size_t last = 0;
    for (const auto& k : keys) {
        const size_t at = raw.find("\"" + k + "\":");
        ASSERT_NE(at, std::string::npos) << k;
        EXPECT_GE(at, last) << k;
        last = at;
    }
    // Holds as a test of compactness because no value in the full profile contains a space.
    EXPECT_EQ(raw.find(' '), std::string::npos);
    EXPECT_NE(raw.find(R"("fit":{"bandErrorDB":1.2,"date":"2025-03-01T18:04:05Z","error":0.031)"), std::string::npos);
    EXPECT_NE(raw.find(R"("second":{"driveDB":6,"hardness":0.5,"highPassHz":120,"lowPassHz":0})"), std::string::npos);
}

TEST(PedalProfile, ReadingRules)
{
    // Takes one key out of an otherwise complete profile, so a refusal can only be due to that
    // key.
    auto without = [](const char* key) {
        auto j = nlohmann::json::parse(full().encode());
        j.erase(key);
        return PedalProfile::decode(j.dump());
    };
    for (const char* key : {"settings", "post", "postDelay", "rate", "id", "levelDB"})
        EXPECT_FALSE(without(key)) << key;

    auto j = nlohmann::json::parse(minimal().encode());
    // A later version number is kept and an unknown key is passed over, so neither stops the
    // profile from loading.
    j["version"] = 7;
    j["unknownKey"] = "ignored";
    const auto seven = PedalProfile::decode(j.dump());
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->version, 7);
    EXPECT_FALSE(seven->fit || seven->source || seven->run || seven->mode || seven->second || seven->cleanDB
                 || seven->dryLevelDBFS || seven->wetLevelDBFS || seven->fold || seven->gateDB || seven->gateReleaseMs);

    const struct { const char* key; nlohmann::json value; } wrongTypes[] = {
        {"rate", 48000.5}, {"rate", "48000"}, {"post", nlohmann::json::array({1, "x"})},
        {"settings", nlohmann::json{{"Drive", 7.5}}}, {"name", 3}, {"second", 1}, {"cleanDB", "loud"},
    };
    // One wrong type refuses the whole profile, even in an optional field such as cleanDB. Knob
    // settings have to be whole numbers, so 7.5 fails as well.
    for (const auto& w : wrongTypes) {
        auto bad = nlohmann::json::parse(minimal().encode());
        bad[w.key] = w.value;
        EXPECT_FALSE(PedalProfile::decode(bad.dump())) << w.key << " = " << w.value.dump();
    }
    EXPECT_FALSE(PedalProfile::decode("[1,2]"));
    EXPECT_FALSE(PedalProfile::decode("{not json"));
    EXPECT_FALSE(PedalProfile::load(profileFolder("missing")));
}

TEST(PedalProfile, FailedSaveLeavesThePreviousFile)
{
    const auto dir = profileFolder("failed-save");
    minimal().save(dir);
    const std::string before = readFile(PedalProfile::url(dir));
    PedalProfile bad = minimal();
    // JSON has no way to write NaN, so the save must fail, and it must do so before touching the
    // file already there.
    bad.driveDB = std::nan("");
    EXPECT_THROW(bad.save(dir), PedalProfileError);
    EXPECT_EQ(readFile(PedalProfile::url(dir)), before);

    // A folder that cannot be made.
    const auto blocker = profileFolder("blocker");
    // Only the parent is made, so that the blocker itself can be an ordinary file; no folder can
    // then be created beneath it.
    std::filesystem::create_directories(blocker.parent_path());
    std::ofstream(blocker) << "a file";
    EXPECT_THROW(minimal().save(blocker / "pedal"), PedalProfileError);
    std::filesystem::remove(blocker);
}

TEST(PedalProfile, Latency)
{
    PedalProfile p = minimal();
    p.postDelay = 64;
    EXPECT_EQ(p.latency(48000), 88);
    // The post delay is converted to the playing rate and rounded, then 24 is added: 64 * 44100 /
    // 48000 = 58.8, so 59 + 24 = 83.
    EXPECT_EQ(p.latency(44100), 83);
    p.postDelay = 0;
    EXPECT_EQ(p.latency(96000), 24);
    p.postDelay = 3;
    p.rate = 0; // read as 1
    // 3 * 10 / 1 = 30, plus 24. Reading the rate as 1 avoids a division by zero.
    EXPECT_EQ(p.latency(10), 54);
}

TEST(PedalProfile, PostTapsAtOtherRates)
{
    PedalProfile p = minimal();
    EXPECT_EQ(p.postAt(48000), p.post);
    // A rate of 0 gives no ratio to convert by, so the taps come back unchanged. A single tap is a
    // plain gain and is not rescaled either.
    EXPECT_EQ(p.postAt(0), p.post);
    p.post = {0.7f};
    EXPECT_EQ(p.postAt(96000), p.post);

    p.post.resize(1024);
    for (size_t i = 0; i < p.post.size(); ++i)
        p.post[i] = float(std::sin(double(i) * 0.01));
    // 1024 * 44100 / 48000 = 940.8, cut down to 940.
    EXPECT_EQ(p.postAt(44100).size(), 940u);
    const auto up = p.postAt(96000);
    ASSERT_EQ(up.size(), 2048u);
    // At twice the rate, new tap 10 reads old position 5 and tap 11 reads 5.5, halfway between two
    // taps. The factor 48000 / 96000 = 0.5 keeps the filter's gain, since twice as many taps are
    // summed.
    EXPECT_EQ(up[10], p.post[5] * 0.5f);
    EXPECT_EQ(up[11], (p.post[5] + (p.post[6] - p.post[5]) * 0.5f) * 0.5f);
    // Four times the rate would need 4096 taps; the length stops at 2048.
    EXPECT_EQ(p.postAt(192000).size(), 2048u);
}

TEST(PedalProfile, KernelSettings)
{
    PedalProfile p = full();
    const pk_params k = p.kernelSettings(48000, PedalTurn{}, true);
    EXPECT_EQ(k.pre_high_pass_hz, 720);
    EXPECT_EQ(k.pre_low_pass_hz, 6000);
    EXPECT_EQ(k.drive_db, 18.5);
    EXPECT_EQ(k.stages, 2);
    EXPECT_EQ(k.second_high_pass_hz, 120);
    EXPECT_EQ(k.second_drive_db, 6);
    EXPECT_EQ(k.post_count, 3);
    EXPECT_EQ(k.post[1], 0.5f);
    // Taps beyond the profile's three are zero.
    EXPECT_EQ(k.post[3], 0.0f);
    // The clean path is delayed by the model's latency so that it lines up with the driven path it
    // is mixed with.
    EXPECT_EQ(k.clean_delay, p.latency(48000));
    EXPECT_EQ(k.gate_db, -60);
    EXPECT_EQ(k.gate_release_ms, 20);
    EXPECT_DOUBLE_EQ(k.fold, 0.3);

    EXPECT_EQ(p.kernelSettings(48000, PedalTurn{}, false).post_count, 0);

    // Drive turned down by 10 gives 18.5 - 10 = 8.5 dB, but the second stage and the clean level
    // move by half of that: 6 - 5 = 1 dB and -6 - 5 = -11 dB. The other turns add in full, such as
    // -3 + 2 = -1 for the level.
    const PedalTurn down{-10, 2, 3, 0.1, 0.5, -10};
    const pk_params d = p.kernelSettings(48000, down, true);
    EXPECT_EQ(d.drive_db, 8.5);
    EXPECT_EQ(d.second_drive_db, 1);
    EXPECT_DOUBLE_EQ(d.clean_gain, std::pow(10.0, -11.0 / 20.0));
    EXPECT_EQ(d.level_db, -1);
    EXPECT_EQ(d.tilt_db, 3);
    EXPECT_DOUBLE_EQ(d.bias, 0.15);
    EXPECT_DOUBLE_EQ(d.fold, 0.8);
    EXPECT_EQ(d.gate_db, -70);

    // Turning the drive up leaves the clean level at -6 dB. Fold is held between 0 and 1: 0.3 - 1
    // ends at 0, and 0.8 + 0.5 below ends at 1.
    const pk_params up = p.kernelSettings(48000, PedalTurn{10, 0, 0, 0, -1, 0}, true);
    EXPECT_DOUBLE_EQ(up.clean_gain, std::pow(10.0, -6.0 / 20.0));
    EXPECT_EQ(up.fold, 0.0);
    p.fold = 0.8;
    EXPECT_EQ(p.kernelSettings(48000, PedalTurn{0, 0, 0, 0, 0.5, 0}, true).fold, 1.0);

    p.gateDB = -0.5;
    p.gateReleaseMs.reset();
    const pk_params g = p.kernelSettings(48000, PedalTurn{}, true);
    // A gate of 0 means no gate, so one that is present is held at -1 or lower. Without a release
    // time of its own it gets 8 ms.
    EXPECT_EQ(g.gate_db, -1);
    EXPECT_EQ(g.gate_release_ms, 8);

    // A turn cannot switch on what the profile lacks: fold and gate stay 0 despite the 0.5 and -3,
    // and the absent second stage takes no drive from the 5.
    const pk_params plain = minimal().kernelSettings(48000, PedalTurn{5, 0, 0, 0, 0.5, -3}, true);
    EXPECT_EQ(plain.stages, 1);
    EXPECT_EQ(plain.second_drive_db, 0);
    EXPECT_EQ(plain.clean_gain, 0);
    EXPECT_EQ(plain.clean_delay, 0);
    EXPECT_EQ(plain.fold, 0);
    EXPECT_EQ(plain.gate_db, 0);
    EXPECT_EQ(plain.gate_release_ms, 0);
}
