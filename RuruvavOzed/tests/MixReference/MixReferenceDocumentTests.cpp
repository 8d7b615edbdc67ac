/*
 * Takes a small hand-built document through writing, loading, comparing and filling in role
 * targets, with no audio involved. Most tests start from the same two-song document and work in a
 * scratch folder that is cleared first. Equality after a write and a load is the measure of the
 * round trip. The two directions fail differently: a write that meets a number JSON cannot hold
 * throws and leaves the earlier file alone, while a load that cannot make sense of its input
 * returns no document.
 */
#include "RuruvavOzed/MixReference/MixReferenceAnalysis.h"
#include "RuruvavOzed/MixReference/MixReferenceDocument.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/JSONWriter.h"
#include "RuruvavOzed/tests/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

MixReferenceDocument document()
{
    MixReferenceDocument d;
    d.generated = "2025-03-01T09:30:00Z";
    d.ear = MixReferenceDocument::earText;
    d.windowSeconds = 2.5;
    ReferenceSongAnalysis song;
    song.slug = "blue-hour";
    song.title = "Blue Hour";
    song.sampleRate = 48000;
    song.seconds = 181.5;
    Hearing h;
    h.integratedLUFS = -12.5;
    h.crestDB = 11;
    song.stems = {{"LEAD VOX", "Lead Vox.wav", StemRole::vocal, h}, {"KICK", "Kick.wav", StemRole::drums, h}};
    song.groups = {{StemRole::drums, 1, h}};
    song.original = h;
    song.mixes = {{"Old/Blue Hour M1.wav", 1, true, false, false, h}};
    // Both songs keep the slug blue-hour and differ only in title, which lets the tests tell stems
    // counted from songs counted, and see which song a lookup returns.
    d.songs = {song, song};
    d.songs[1].title = "Second";
    // The house figures are worked out from the songs, so the songs must be in place first. The
    // roles are then dropped to leave something for withRoles to fill.
    d.house = MixReferenceAnalysis::house(d.songs);
    d.house.roles.reset();
    return d;
}

// The folder is removed and not made again, so the path may not exist on return. Tests that write
// through the document leave it to write to create the parents; others create it themselves.
fs::path folder(const std::string& name)
{
    const fs::path dir = TestFiles::scratch("document-" + name);
    fs::remove_all(dir);
    return dir;
}

} // namespace

TEST(MixReferenceDocument, WritesSortedJSONThatLoadsBackEqual)
{
    const fs::path file = folder("write") / "a" / "b" / MixReferenceDocument::fileName;
    const MixReferenceDocument d = document();
    d.write(file);
    const std::string text = AtomicFile::read(file);
    EXPECT_LT(text.find("\"ear\""), text.find("\"generated\""));
    EXPECT_LT(text.find("\"house\""), text.find("\"songs\""));
    EXPECT_LT(text.find("\"version\""), text.find("\"windowSeconds\""));
    EXPECT_NE(text.find("—"), std::string::npos) << "the ear text is UTF-8";
    EXPECT_EQ(MixReferenceDocument::load(file), d);
}

TEST(MixReferenceDocument, ANumberThatIsNotFiniteFailsTheWriteAndKeepsTheEarlierFile)
{
    const fs::path file = folder("nan") / MixReferenceDocument::fileName;
    const MixReferenceDocument d = document();
    d.write(file);
    const std::string before = AtomicFile::read(file);
    MixReferenceDocument bad = d;
    bad.songs[0].seconds = NAN;
    EXPECT_THROW(bad.write(file), JSONWriter::Error);
    bad = d;
    // An infinity deep inside one stem's hearing has to be caught just like the NaN at song level.
    bad.songs[0].stems[0].hearing.bands[2] = INFINITY;
    EXPECT_THROW(bad.write(file), JSONWriter::Error);
    EXPECT_EQ(AtomicFile::read(file), before);
}

TEST(MixReferenceDocument, LoadGivesNoDocumentForAnythingUnreadable)
{
    const fs::path dir = folder("load");
    fs::create_directories(dir);
    EXPECT_FALSE(MixReferenceDocument::load(dir / "missing.json"));
    // The path exists but is a folder, which must count as unreadable too.
    EXPECT_FALSE(MixReferenceDocument::load(dir));
    const nlohmann::json good = document().toJSON();
    const auto loads = [&](const char* name, const nlohmann::json& j) {
        std::ofstream(dir / name) << j.dump();
        return MixReferenceDocument::load(dir / name).has_value();
    };
    nlohmann::json noHouse = good;
    noHouse.erase("house");
    EXPECT_FALSE(loads("no-house.json", noHouse));
    nlohmann::json textVersion = good;
    textVersion["version"] = "1";
    EXPECT_FALSE(loads("text-version.json", textVersion));
    nlohmann::json later = good;
    // A higher version number alone does not stop a load, while a version of the wrong type does.
    later["version"] = 2;
    EXPECT_TRUE(loads("version-2.json", later));
    std::ofstream(dir / "broken.json") << "{\"ear\": ";
    EXPECT_FALSE(MixReferenceDocument::load(dir / "broken.json"));
}

TEST(MixReferenceDocument, WithRolesFillsMissingRolesOnce)
{
    const MixReferenceDocument d = document();
    ASSERT_FALSE(d.house.roles);
    const MixReferenceDocument once = d.withRoles();
    ASSERT_TRUE(once.house.roles);
    // Each of the two songs has one LEAD VOX stem, so the count is 2, but songs are told apart by
    // slug and that gives 1.
    EXPECT_EQ(once.house.roles->at("lead-vocal").count, 2);
    EXPECT_EQ(once.house.roles->at("lead-vocal").songs, 1) << "both songs carry one slug";
    EXPECT_EQ(once.withRoles(), once);
    MixReferenceDocument empty = d;
    // An empty map is not the same as no map: it counts as filled in and stays empty.
    empty.house.roles = std::map<std::string, RoleTargets>{};
    EXPECT_EQ(empty.withRoles(), empty);
    EXPECT_EQ(d.song("blue-hour")->title, "Blue Hour") << "the first of two songs with one slug";
    EXPECT_FALSE(d.song(""));
}

TEST(MixReferenceDocument, LivesBesideTheOtherSupportFiles)
{
    const fs::path dir = folder("support");
    ::setenv("OXBANE_STUDIO_SUPPORT", dir.c_str(), 1);
    // An EXPECT goes on after a failure, so the variable is still unset below and does not leak
    // into later tests in this process.
    EXPECT_EQ(MixReferenceDocument::url(), dir / "mix-reference.json");
    ::unsetenv("OXBANE_STUDIO_SUPPORT");
}
