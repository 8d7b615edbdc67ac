/*
 * Pins the source catalog's contents: how many presets and groups there are, which presets come
 * first and last, which track role each id resolves to, and the exact icon list. Both tests
 * compare in order, so moving an entry fails them just as changing one does.
 */
#include "RuruvavOzed/Sources/SourceCatalog.h"
#include "RuruvavOzed/Song/TrackRole.h"

#include <gtest/gtest.h>

using namespace RuruvavOzed;

// The size is asserted rather than expected because the loop below indexes roles by preset
// position: a nineteenth preset would read past the 18 entries.
TEST(SourceCatalog, EighteenPresetsInGroupOrderWithTheirRoles) {
    const auto& all = SourceCatalog::all();
    ASSERT_EQ(all.size(), 18u);
    ASSERT_EQ(SourceCatalog::groups().size(), 4u);
    EXPECT_EQ(all.front(), (SourcePreset{"vocals", "Vocals", "sf:music.mic"}));
    EXPECT_EQ(all.back(), (SourcePreset{"line-in", "Line in", "sf:cable.connector"}));
    // Every preset's role, as the track list shows it.
    const char* roles[] = {"lead-vocal", "backing-vocal", "",         "electric", "acoustic", "bass",
                           "",           "kick",          "snare",    "hi-hat",   "toms",     "toms",
                           "overheads",  "room",          "keys",     "keys",     "drums",    ""};
    // An empty string in roles means that ofSourceID gives no role, as for the last preset,
    // line-in.
    for (size_t i = 0; i < all.size(); ++i) {
        const auto role = TrackRole::ofSourceID(all[i].id);
        EXPECT_EQ(role ? role->rawValue() : "", roles[i]) << all[i].id;
    }
    EXPECT_EQ(SourceCatalog::defaultIcon, "sf:waveform");
}

// The default waveform leads the list, and presets that share a picture collapse into one entry.
TEST(SourceCatalog, IconsListEachPictureOnceWithGuitarForTheStrings) {
    const std::vector<SourceCatalog::IconChoice> expected = {
        {"sf:waveform", "Waveform"},        {"sf:music.mic", "Vocals"},
        {"sf:person.2.wave.2", "Backing vocals"}, {"sf:mic", "Talkback"},
        {"sf:guitars", "Guitar"},           {"sf:amplifier", "Guitar amp"},
        {"jz:kick", "Kick"},                {"jz:snare", "Snare"},
        {"jz:hihat", "Hi-hat"},             {"jz:tom", "Rack tom"},
        {"jz:floortom", "Floor tom"},       {"jz:cymbal", "Overheads"},
        {"sf:dot.radiowaves.left.and.right", "Room"}, {"sf:pianokeys", "Keys"},
        {"sf:pianokeys.inverse", "Synth"},  {"sf:hands.clap", "Percussion"},
        {"sf:cable.connector", "Line in"},
    };
    EXPECT_EQ(SourceCatalog::icons(), expected);
}
