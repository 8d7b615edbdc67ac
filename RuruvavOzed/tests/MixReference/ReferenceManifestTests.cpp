/*
 * Checks how folders of stems, mixes and masters turn into a manifest of songs, and how a song
 * then chooses among its prints. The scan works from names and paths, so the files in the test
 * trees hold a single character instead of audio. It takes no song table as an argument, which is
 * why the scan and stem name tests run on the fixture that installs one. The rest build their
 * songs by hand and need no files.
 */
#include "RuruvavOzed/MixReference/ReferenceManifest.h"
#include "RuruvavOzed/Song/JSONFields.h"
#include "RuruvavOzed/tests/MixReference/KnownSongs.h"
#include "RuruvavOzed/tests/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// Clears the folder left by an earlier run, then makes the listed files with their parents. A name
// ending in a slash makes just the folder; an empty name is not allowed, because its last
// character is looked at.
fs::path tree(const std::string& name, const std::vector<std::string>& files)
{
    const fs::path root = TestFiles::scratch("manifest-" + name);
    fs::remove_all(root);
    for (const std::string& file : files) {
        const fs::path path = root / file;
        fs::create_directories(path.parent_path());
        if (file.back() != '/') std::ofstream(path) << "x";
    }
    return root;
}

ReferencePrint print(std::string file, int64_t revision, bool old = false, bool limited = false, bool instrumental = false)
{
    return {std::move(file), revision, old, limited, instrumental};
}

} // namespace

using ReferenceManifestScan = KnownSongs;

// Folders that do not exist are not an error: the roots and window are kept as given and the lists
// stay empty.
TEST_F(ReferenceManifestScan, MissingRootsGiveAnEmptyManifest)
{
    const auto m = ReferenceManifest::scan("/nonexistent/a", "/nonexistent/b", "/nonexistent/c", 2.5);
    EXPECT_EQ(m.stemsRoot, "/nonexistent/a");
    EXPECT_EQ(m.windowSeconds, 2.5);
    EXPECT_TRUE(m.songs.empty());
    EXPECT_TRUE(m.unmatched.empty());
}

TEST_F(ReferenceManifestScan, StemsMixesAndMastersFindTheirSongs)
{
    // The set mixes files that must be found with ones to pass over: a hidden file, text files, a
    // BAK folder, an unknown band, and prints with no revision in their own name.
    const fs::path root = tree("set", {
        "stems/Blue Hour Stems/Kick.WAV", "stems/Blue Hour Stems/Bass DI.wav", "stems/Blue Hour Stems/.hidden.wav",
        "stems/Blue Hour Stems/notes.txt", "stems/Blue Hour Project/Vox.wav", "stems/BAK/Gtr.wav",
        "stems/Blue Hour project/Lead Vox.wav", "stems/Unknown Band/Gtr.wav", "stems/Nite Drive/Drums.wav",
        "mixes/Night Drive M2.wav", "mixes/Night Drive.wav", "mixes/Old/Night Drive M5.wav", "mixes/GOLD/Night Drive M1.wav",
        "mixes/M3/Blue Hour.wav", "mixes/Stranger M1.wav", "mixes/readme.txt",
        "masters/Night Drive M4L.wav", "masters/Night Drive M4.wav", "masters/Final/Night Drive M4 INST.wav",
    });
    const auto m = ReferenceManifest::scan(root / "stems", root / "mixes", root / "masters", 4);
    ASSERT_EQ(m.songs.size(), 2u);

    const ReferenceSong& blue = m.songs[0];
    EXPECT_EQ(blue.slug, "blue-hour");
    // In byte order capitals come before small letters, so the folders run Project, Stems,
    // project. The last replaces the others outright, which leaves its one stem and not a merged
    // list.
    EXPECT_EQ(blue.stemsFolder, "Blue Hour project") << "the later folder of the song wins";
    ASSERT_EQ(blue.stems.size(), 1u);
    EXPECT_EQ(blue.stems[0].role, StemRole::vocal);
    // The one Blue Hour mix has its M3 in the folder name, which does not count as a revision, so
    // it ends up among the unmatched files.
    EXPECT_TRUE(blue.mixes.empty());
    EXPECT_EQ(blue.legs(), std::vector<std::string>{"original"});
    EXPECT_EQ(m.stemURL(blue, blue.stems[0]), root / "stems" / "Blue Hour project" / "Lead Vox.wav");

    const ReferenceSong& night = m.songs[1];
    EXPECT_EQ(night.stemsFolder, "Nite Drive");
    // Current prints come before old ones. A mix under GOLD is old just like one under Old, while
    // the master in Final below is not.
    EXPECT_EQ(night.mixes, (std::vector<ReferencePrint>{print("Night Drive M2.wav", 2), print("GOLD/Night Drive M1.wav", 1, true),
                                                        print("Old/Night Drive M5.wav", 5, true)}));
    EXPECT_EQ(night.masters, (std::vector<ReferencePrint>{print("Night Drive M4.wav", 4), print("Night Drive M4L.wav", 4, false, true),
                                                          print("Final/Night Drive M4 INST.wav", 4, false, false, true)}));
    EXPECT_EQ(m.mixURL(night.mixes[2]), root / "mixes" / "Old" / "Night Drive M5.wav");
    EXPECT_EQ(m.masterURL(night.masters[2]), root / "masters" / "Final" / "Night Drive M4 INST.wav");
    EXPECT_EQ(night.legs(), (std::vector<std::string>{"original", "mix", "master", "limited"}));

    // Night Drive.wav names a known song but no revision, so it is reported. The text files and
    // the BAK folder are dropped without a word.
    EXPECT_EQ(m.unmatched, (std::vector<std::string>{"stems/Unknown Band", "mixes/Night Drive.wav", "mixes/Stranger M1.wav",
                                                     "mixes/M3/Blue Hour.wav"}));
    // Going through text and back shows that the JSON survives being written out, not just held in
    // memory.
    EXPECT_EQ(ReferenceManifest::fromJSON(nlohmann::json::parse(m.toJSON().dump())), m);
    EXPECT_EQ(m.song("night-drive"), night);
    EXPECT_FALSE(m.song("night"));
}

TEST(ReferenceSongPrints, ChoicesAmongRevisions)
{
    ReferenceSong s;
    // Two current mixes share revision 5 and the first of them is chosen; the old revision 9 is
    // left out although its number is the highest.
    s.mixes = {print("a", 3), print("b", 5), print("c", 5), print("old", 9, true)};
    s.masters = {print("u", 7), print("l", 4, false, true), print("li", 4, false, true, true), print("ui", 7, false, false, true)};
    EXPECT_EQ(s.mix()->file, "b");
    EXPECT_EQ(s.master()->file, "l") << "a limited print wins over a newer unlimited one";
    EXPECT_EQ(s.unlimitedMaster()->file, "u");
    // An instrumental has to match its master in both revision and limiting: li goes with the
    // limited 4, ui with the unlimited 7.
    EXPECT_EQ(s.instrumental(*s.master())->file, "li");
    EXPECT_EQ(s.instrumental(*s.unlimitedMaster())->file, "ui");
    EXPECT_FALSE(s.instrumental(print("x", 1)));
    s.masters = {print("u", 7), print("ui", 7, false, false, true)};
    EXPECT_EQ(s.master()->file, "u");
    s.mixes = {print("old", 9, true)};
    EXPECT_FALSE(s.mix());
    // An old mix gives no mix leg and there are no stems for the original, so the unlimited master
    // is all that remains.
    EXPECT_EQ(s.legs(), std::vector<std::string>{"master"});
}

using ReferenceStemNames = KnownSongs;

// A leading alias goes together with words such as Stems and V2 after it, unless nothing would be
// left; then the full name is kept. The alias must come first, so 01 in front keeps it in place. A
// lone V is not a version, and a closing 01 goes while the 2 of GTR 2 stays.
TEST_F(ReferenceStemNames, LeadingAliasAndVersionWordsGo)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Song Title - Bass DI 01.wav", "BASS DI"},
        {"Song Title Stems V2 Gtr 2.wav", "GTR 2"},
        {"Song Title.wav", "SONG TITLE"},
        {"Song Title Stems.wav", "SONG TITLE STEMS"},
        {"01 Song Title Kick.wav", "01 SONG TITLE KICK"},
        {"Song Title Kick V.wav", "KICK V"}, {"STitle_Snare_v03.wav", "SNARE"},
        {"Nobody Knows Kick.wav", "NOBODY KNOWS KICK"},
    };
    for (const auto& [file, name] : cases) EXPECT_EQ((ReferenceStem{file, StemRole::other}.name()), name) << file;
}

TEST(ReferenceManifestJSON, RequiredKeysAndRoles)
{
    EXPECT_THROW(ReferenceStem::fromJSON({{"file", "a.wav"}, {"role", "lead"}}), JSONFields::DecodingError);
    // The old key is the one left out here, and it has no default to fall back on.
    EXPECT_THROW(ReferencePrint::fromJSON({{"file", "a"}, {"revision", 1}, {"limited", false}, {"instrumental", false}}),
                 JSONFields::DecodingError);
    ReferenceSong s{"s", "S", std::nullopt, {{"Kick.wav", StemRole::drums}}, {}, {}};
    const auto j = s.toJSON();
    // An absent stems folder is left out of the JSON instead of being written as null, and still
    // loads back equal.
    EXPECT_FALSE(j.contains("stemsFolder"));
    EXPECT_EQ(ReferenceSong::fromJSON(j), s);
}
