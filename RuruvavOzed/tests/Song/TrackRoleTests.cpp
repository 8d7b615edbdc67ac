/*
 * Checks how a track gets its role, from a free-form name or from a source id, and what each role
 * then says about itself. Loops over allCases() hold the table together: ids and JSON must lead
 * back to the same role, and the counts must change along with the table.
 */
#include "RuruvavOzed/Song/TrackRole.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unordered_set>

using namespace RuruvavOzed;

TEST(TrackRole, GuessedFromNames) {
    // Names with two telling words fix which one wins: "VOX ROOM" is a lead vocal and "OH ROOM"
    // overheads, but "Vox Double" is a backing vocal. Names that tell nothing, the empty one
    // included, give other.
    struct Case {
        const char* name;
        TrackRole role;
    } cases[] = {
        {"Kick In", TrackRole::kick},         {"Kick2", TrackRole::kick},
        {"KickSub", TrackRole::kick},         {"BD", TrackRole::kick},
        {"Top Snare", TrackRole::snare},      {"SnareBottom", TrackRole::snare},
        {"SN 1", TrackRole::snare},           {"HH", TrackRole::hiHat},
        {"Floor Tom", TrackRole::toms},       {"Rack 1", TrackRole::toms},
        {"TOM2", TrackRole::toms},            {"OH L", TrackRole::overheads},
        {"OH12", TrackRole::overheads},       {"Ride", TrackRole::overheads},
        {"Amb", TrackRole::room},             {"Lead Vox", TrackRole::leadVocal},
        {"BVs", TrackRole::backingVocal},     {"Harmony 2", TrackRole::backingVocal},
        {"BVs 2", TrackRole::backingVocal},   {"Vox Double", TrackRole::backingVocal},
        {"VOX ROOM", TrackRole::leadVocal},   {"KICK SNARE", TrackRole::kick},
        {"OH ROOM", TrackRole::overheads},    {"Bass DI", TrackRole::bass},
        {"Gtr L", TrackRole::electric},       {"Acoustic", TrackRole::acoustic},
        {"Piano", TrackRole::keys},           {"Reverb Return", TrackRole::other},
        {"Rough Mix", TrackRole::other},      {"Shaker", TrackRole::drums},
        {"Take 3.wav", TrackRole::other},     {"", TrackRole::other},
    };
    for (const Case& c : cases) EXPECT_EQ(TrackRole::of(c.name).rawValue(), c.role.rawValue()) << c.name;
}

TEST(TrackRole, SourceIDs) {
    // Several ids may share a role, so the loop below starts from each role's own id and not from
    // every id.
    EXPECT_EQ(TrackRole::ofSourceID("floor-tom"), TrackRole::toms);
    EXPECT_EQ(TrackRole::ofSourceID("synth"), TrackRole::keys);
    EXPECT_FALSE(TrackRole::ofSourceID("guitar"));
    EXPECT_FALSE(TrackRole::ofSourceID("Vocals"));
    // Every role with a source id names a preset that maps back to it, and so has an icon.
    for (TrackRole role : TrackRole::allCases()) {
        // The id is optional and is dereferenced next, so roles without one must be skipped.
        if (!role.sourceID()) continue;
        EXPECT_EQ(TrackRole::ofSourceID(*role.sourceID()), role) << role.rawValue();
        EXPECT_TRUE(role.icon()) << role.rawValue();
    }
    EXPECT_EQ(TrackRole(TrackRole::kick).icon(), "jz:kick");
    EXPECT_FALSE(TrackRole(TrackRole::other).icon());
}

TEST(TrackRole, TableAndFlags) {
    ASSERT_EQ(TrackRole::allCases().size(), 14u);
    int vocals = 0, drums = 0, boards = 0;
    for (TrackRole role : TrackRole::allCases()) {
        // Each bool adds 0 or 1, so the sums count the roles that have the flag.
        vocals += role.isVocal();
        drums += role.isDrum();
        boards += role.boardName().has_value();
        // No track role may land on these two stem roles.
        EXPECT_NE(role.stemRole(), StemRole::return_);
        EXPECT_NE(role.stemRole(), StemRole::whole);
    }
    EXPECT_EQ(vocals, 2);
    EXPECT_EQ(drums, 7);
    EXPECT_EQ(boards, 9);
    EXPECT_EQ(TrackRole(TrackRole::room).title(), "Room mic");
    EXPECT_EQ(TrackRole(TrackRole::hiHat).boardName(), "Hi-Hat");
    EXPECT_EQ(TrackRole(TrackRole::acoustic).stemRole(), StemRole::acoustic);
    EXPECT_TRUE(TrackRole(TrackRole::room).isDrum());
    EXPECT_FALSE(TrackRole(TrackRole::bass).isDrum());
}

TEST(TrackRole, JSONUsesRawValues) {
    for (TrackRole role : TrackRole::allCases()) {
        const nlohmann::json json = role;
        EXPECT_EQ(json, role.rawValue());
        EXPECT_EQ(json.get<TrackRole>(), role);
    }
    // Text that is not a raw value must throw and not fall back to other; so must a number.
    EXPECT_THROW(nlohmann::json("Lead vocal").get<TrackRole>(), std::exception);
    EXPECT_THROW(nlohmann::json(3).get<TrackRole>(), std::exception);
}

TEST(TrackRole, Hashable) {
    // begin() and end() come from separate calls, so allCases() has to hand out the same container
    // each time. A size of 14 then shows that no two roles compare equal.
    std::unordered_set<TrackRole> roles(TrackRole::allCases().begin(), TrackRole::allCases().end());
    EXPECT_EQ(roles.size(), 14u);
    EXPECT_TRUE(roles.count(TrackRole::kick));
}
