// sitting.json: what a night writes, what reading it accepts and what it refuses.
#include "RuruvavOzed/Sitting/SittingRecord.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/tests/Capture/CaptureFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace RuruvavOzed;

namespace {

// Holds no cards and sets none of the pass fields, so its JSON carries only the keys that every
// record has. Tests add to it, or convert it to JSON and damage that.
SittingRecord storedNight()
{
    CaptureChain chain;
    chain.interface = "Virtual";
    chain.deviceUID = "virtual:1";
    return SittingRecord("sitting-2025-03-14-2115", "2025-03-14T21:15:00Z", chain, "short-c");
}

nlohmann::json written(const std::filesystem::path& folder)
{
    return nlohmann::json::parse(AtomicFile::read(folder / "sitting.json"));
}

} // namespace

TEST(SittingRecord, ANewRecordWritesOnlyItsRequiredKeysAndReadsBackEqual)
{
    // Nothing in this test makes the nested folders, so save has to create the missing parents
    // itself.
    const auto folder = CaptureFixture::library("sitting-record") / "nested" / "sitting-2025-03-14-2115";
    const SittingRecord r = storedNight();
    r.save(folder);
    EXPECT_EQ(SittingRecord::load(folder), r);
    const auto j = written(folder);
    std::vector<std::string> keys;
    // A json object iterates in sorted key order, which is why the expected list is alphabetical.
    for (const auto& [key, value] : j.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"cards", "chain", "id", "passage", "startedAt", "version"}));
    EXPECT_EQ(j["version"], 1);
    EXPECT_TRUE(j["cards"].empty());
}

TEST(SittingRecord, CardsKeepOnlyTheKeysTheyHold)
{
    const auto folder = CaptureFixture::library("sitting-cards");
    SittingRecord r = storedNight();
    r.passFile = "pass.wav";
    r.passPeakDBFS = -200;
    r.passFlag = "the pass clipped";
    r.cards = {{1, "Pedal 1 · \"big\"", "pedal-1", false, std::nullopt, std::nullopt},
               {2, "Pedal 2", "pedal-2", true, 0.04, "1 dropout(s) in the pass"}};
    r.save(folder);
    // The second save must replace the first: the folder count below stays 1 only if no copy or
    // temporary file is left beside sitting.json.
    r.save(folder);
    EXPECT_EQ(SittingRecord::load(folder), r);
    const auto j = written(folder);
    // Number, name, pedalID and fitted are written for each card. The first card has neither
    // optional value, so it has 4 keys; the second has both, so 6.
    EXPECT_EQ(j["cards"][0].size(), 4u);
    EXPECT_EQ(j["cards"][1].size(), 6u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST(SittingRecord, UnreadableRecordsLoadAsNone)
{
    const auto folder = CaptureFixture::library("sitting-bad");
    EXPECT_FALSE(SittingRecord::load(folder));
    nlohmann::json j = storedNight();
    // A missing or mistyped required key makes the record unreadable, while an unknown key or
    // another version number does not.
    const struct {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        bool readable;
    } cases[] = {
        {"no version", [](nlohmann::json& j) { j.erase("version"); }, false},
        {"no cards", [](nlohmann::json& j) { j.erase("cards"); }, false},
        {"cards not a list", [](nlohmann::json& j) { j["cards"] = 3; }, false},
        {"a key of another name", [](nlohmann::json& j) { j["mood"] = "late"; }, true},
        {"another version", [](nlohmann::json& j) { j["version"] = 7; }, true},
    };
    for (const auto& c : cases) {
        // Each case damages its own copy, so changes do not add up.
        auto changed = j;
        c.change(changed);
        AtomicFile::write(folder / "sitting.json", changed.dump());
        EXPECT_EQ(SittingRecord::load(folder).has_value(), c.readable) << c.name;
    }
    // Text that is not complete JSON must give an empty result and not an exception.
    AtomicFile::write(folder / "sitting.json", "{");
    EXPECT_FALSE(SittingRecord::load(folder));
}

TEST(SittingRecord, ACardWhosePedalIDIsAPathIsLeftOut)
{
    const auto folder = CaptureFixture::library("sitting-paths");
    nlohmann::json j = storedNight();
    // The ids become folder names, so anything that could lead out of the library, or into a
    // subfolder, is refused. Only that card is dropped; the record itself still loads.
    for (const char* id : {"pedal-1", "../outside", "/etc", "a/b", "..", ""})
        j["cards"].push_back({{"number", j["cards"].size() + 1}, {"name", id}, {"pedalID", id}, {"fitted", false}});
    AtomicFile::write(folder / "sitting.json", j.dump());
    const auto r = SittingRecord::load(folder);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->cards.size(), 1u);
    EXPECT_EQ(r->cards[0].pedalID, "pedal-1");
}
