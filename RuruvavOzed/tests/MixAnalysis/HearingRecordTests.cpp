/*
 * Checks the Hearing record in its two outward forms, the one-line summary and JSON. Most tests
 * start from example(), which mixes present and absent values, because absence is treated
 * differently by place: a dash or a dropped part in the summary, a missing key or a null in JSON.
 * Decoding is then tried on altered copies of that JSON.
 */
#include "RuruvavOzed/MixAnalysis/Hearing.h"
#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/Song/JSONFields.h"
#include "RuruvavOzed/Song/TempoGrid.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace RuruvavOzed;
using nlohmann::json;

namespace {

// 32 bars of 2 s fill the 64 s. The first 8 are inactive and carry no rmsDBFS, which gives the
// summary's "24 of 32 bars".
Hearing example()
{
    Hearing h;
    h.seconds = 64;
    h.integratedLUFS = -14.23;
    h.truePeakDBTP = -1.0;
    h.crestDB = 12.2;
    h.widthDB = -12.4;
    h.fiveShareDB = {-6.1, -3.0, -4.2, -9.0, -17.0};
    h.shortTermLUFS = {std::nullopt, std::nullopt, -15.5};
    h.bands[3] = -22.5;
    for (int i = 0; i < 32; ++i) {
        BarHearing b;
        b.bar = i + 1;
        b.startSeconds = 2.0 * i;
        b.active = i >= 8;
        if (b.active) b.rmsDBFS = -18.0;
        b.bands.assign(28, std::nullopt);
        h.bars.push_back(b);
    }
    return h;
}

} // namespace

TEST(HearingRecord, SummaryLines)
{
    EXPECT_EQ(example().summary(),
              "−14.2 LUFS · TP −1.0 dBTP · crest 12 dB · low-mid −3 / mid −4 / low −6 / presence −9 / air −17 dB"
              " · width −12 dB · 24 of 32 bars");

    const std::vector<float> silence(48000 * 16, 0.0f);
    // At 120 beats a minute a bar of four beats lasts 2 s, so 16 s of silence make 8 bars, none
    // active.
    const Hearing silent = MixAnalysis::hear(silence, &silence, 48000, TempoGrid{120, 4, 4, 48000});
    EXPECT_EQ(silent.summary(), "— LUFS · TP — dBTP · crest 0 dB · width −60 dB · 0 of 8 bars");

    Hearing tiny = Hearing::empty(false);
    tiny.widthDB = -0.3;
    tiny.fiveShareDB = {std::nullopt, -0.2, std::nullopt, std::nullopt, std::nullopt};
    // Values that round to zero keep their minus sign, absent shares are skipped, and without bars
    // the bar count is left out.
    EXPECT_EQ(tiny.summary(), "— LUFS · TP — dBTP · crest 0 dB · low-mid −0 dB · width −0 dB");
}

TEST(HearingRecord, FiveOrderLargestShareFirstTiesInGroupOrder)
{
    Hearing h;
    h.fiveShareDB = {-6.0, -3.0, -6.0, std::nullopt, -10.0};
    // Low and mid tie at -6, so low, the earlier group, comes first; presence has no share and is
    // dropped.
    EXPECT_EQ(h.fiveOrder(), (std::vector<std::string>{"low-mid", "low", "mid", "air"}));
    EXPECT_TRUE(Hearing{}.fiveOrder().empty());
}

TEST(HearingRecord, JSONRoundTripKeepsAbsentEntriesInPlace)
{
    const Hearing h = example();
    const json j = h.toJSON();
    EXPECT_FALSE(j.contains("maxMomentaryLUFS"));
    // List entries are written as null rather than left out, since their position tells which
    // window or band they belong to.
    EXPECT_TRUE(j["shortTermLUFS"][0].is_null());
    EXPECT_EQ(j["bands"].size(), 28u);
    EXPECT_FALSE(j["bars"][0].contains("rmsDBFS"));
    EXPECT_EQ(Hearing::fromJSON(json::parse(j.dump())), h);

    Masking m{4, 63.0, 0.5, -2.5};
    EXPECT_EQ(Masking::fromJSON(m.toJSON()), m);
}

TEST(HearingRecord, DecodingIsStrictForRequiredKeysOnly)
{
    json j = example().toJSON();
    // A missing key and an explicit null both decode to an absent value.
    j.erase("integratedLUFS");
    j["truePeakDBTP"] = nullptr;
    j["comment"] = "ignored";
    const Hearing h = Hearing::fromJSON(j);
    EXPECT_FALSE(h.integratedLUFS);
    EXPECT_FALSE(h.truePeakDBTP);

    // Each case breaks a fresh copy, so every change must throw on its own.
    const auto fails = [](const char* why, auto change) {
        json broken = example().toJSON();
        change(broken);
        EXPECT_THROW(Hearing::fromJSON(broken), JSONFields::DecodingError) << why;
    };
    fails("no crestDB", [](json& b) { b.erase("crestDB"); });
    fails("crestDB as text", [](json& b) { b["crestDB"] = "12"; });
    // This key may be absent, but if present it must hold a number or null.
    fails("integratedLUFS as text", [](json& b) { b["integratedLUFS"] = "loud"; });
    fails("bands holding text", [](json& b) { b["bands"][0] = "x"; });
    fails("a bar without active", [](json& b) { b["bars"][0].erase("active"); });
    fails("a bar number with a fraction", [](json& b) { b["bars"][0]["bar"] = 1.5; });
}
