/*
 * Checks a store that remembers, per device UID, each input's name and optional icon plus a list
 * of noise floors. The tests go from lookups in memory, through recording thresholds derived from
 * the floors, to the JSON text and the file on disk. Text that fails to decode yields no value,
 * and loading such a file gives an empty memory.
 */
#include "RuruvavOzed/Engine/InputMemory.h"
#include "SupportFolderFixture.h"

#include <gtest/gtest.h>

using namespace RuruvavOzed;

TEST(InputMemory, EntriesAreKeyedByTheInputInDecimal)
{
    InputMemory m;
    m.remember("UID", 3, "Kick", std::string("jz:kick"));
    m.remember("UID", 4, "", std::nullopt);
    // An empty UID is ignored, so no unit is created under it.
    m.remember("", 0, "Nobody", std::nullopt);
    EXPECT_EQ(m.entry("UID", 3), (InputMemory::Entry{"Kick", "jz:kick"}));
    EXPECT_EQ(m.entry("UID", 4), (InputMemory::Entry{"", std::nullopt}));
    EXPECT_EQ(m.entry("UID", 5), std::nullopt);
    EXPECT_EQ(m.entry("other", 3), std::nullopt);
    EXPECT_EQ(m.units.count(""), 0u);
    EXPECT_TRUE(m.units["UID"].inputs.count("3"));

    // Lookup builds the key "3" from the number, so a stored "03" decodes but is never matched.
    auto decoded = InputMemory::decoded(R"({"units":{"U":{"inputs":{"03":{"name":"x"}}}}})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->entry("U", 3), std::nullopt);
}

TEST(InputMemory, ThresholdsSitTenDecibelsAboveTheFloor)
{
    InputMemory m;
    m.remember("UID", 0, "Mic", std::nullopt);
    EXPECT_EQ(m.thresholds("UID"), std::nullopt);
    EXPECT_EQ(m.thresholds("none"), std::nullopt);
    // Ten decibels is a factor of about 3.1623 in amplitude, so 0.0001 becomes 0.00031623; a
    // silent input gets 0.00001 instead of zero.
    m.setNoiseFloor("UID", {0.0f, 0.0001f, 0.01f});
    m.setNoiseFloor("", {1.0f});
    auto t = m.thresholds("UID");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->size(), 3u);
    EXPECT_FLOAT_EQ((*t)[0], 0.00001f);
    EXPECT_FLOAT_EQ((*t)[1], 0.00031623f);
    EXPECT_FLOAT_EQ((*t)[2], 0.031623f);
}

TEST(InputMemory, FileFormAndDecodingRules)
{
    EXPECT_EQ(InputMemory{}.encoded(), "{\n  \"units\": {}\n}");

    InputMemory m;
    m.remember("USB:1", 0, "Guitar", std::string("sf:guitars"));
    m.remember("USB:1", 1, "Vox", std::nullopt);
    m.setNoiseFloor("USB:1", {0.0f, 0.01f});
    // Keys come out sorted, a missing icon is left out rather than written as null, and 0.01f
    // keeps its short form.
    EXPECT_EQ(m.encoded(), R"({
  "units": {
    "USB:1": {
      "inputs": {
        "0": {
          "icon": "sf:guitars",
          "name": "Guitar"
        },
        "1": {
          "name": "Vox"
        }
      },
      "noiseFloor": [
        0,
        0.01
      ]
    }
  }
})");
    EXPECT_EQ(InputMemory::decoded(m.encoded()), m);

    // A unit needs "inputs" and an input needs a string "name"; one bad entry rejects the whole
    // text.
    for (const char* bad : {R"({})", R"({"units":{"U":{"noiseFloor":[0.1]}}})",
                            R"({"units":{"U":{"inputs":{"0":{"icon":"x"}}}}})", R"({"units":{"U":{"inputs":{"0":{"name":3}}}}})",
                            "not json"})
        EXPECT_EQ(InputMemory::decoded(bad), std::nullopt) << bad;
    auto extra = InputMemory::decoded(R"({"units":{"U":{"inputs":{},"later":true}},"version":2})");
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->units.at("U"), InputMemory::Unit{});
}

TEST_F(SupportFolderTest, InputMemorySavesAndMovesABrokenFileAside)
{
    auto url = InputMemory::storeURL();
    EXPECT_EQ(url, folder / "inputs.json");
    EXPECT_EQ(InputMemory::load(url), InputMemory{});

    InputMemory m;
    m.remember("U", 2, "Bass", std::nullopt);
    m.save(url);
    EXPECT_EQ(InputMemory::load(url), m);

    const std::string broken = R"({"units":{"U":{"noiseFloor":[0.1]}}})";
    writeText(url, broken);
    std::filesystem::path moved;
    EXPECT_EQ(InputMemory::load(url, &moved), InputMemory{});
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(readText(moved), broken);
    EXPECT_FALSE(std::filesystem::exists(url));
    // Saving again must not overwrite the file moved aside.
    InputMemory{}.save(url);
    EXPECT_EQ(readText(moved), broken);
}
