// The mix-reference command end to end on a reference set that sox makes: three songs with stems,
// old and current mixes, and limited, unlimited and instrumental masters.
#include "RuruvavOzed/MixReference/MixReferenceDocument.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/JSONWriter.h"
#include "RuruvavOzed/tests/MixAnalysis/SoxAudio.h"
#include "RuruvavOzed/tests/NotNumberAudio.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace RuruvavOzed;
namespace fs = std::filesystem;
using TestFiles::quoted;

namespace {

// The support folder goes in front of the command as an environment variable, so a run reads and
// writes its document under the test's folder. The arguments are pasted in as they stand: callers
// must quote paths themselves, and the shell splits the rest at spaces.
std::string command(const fs::path& support, const std::string& arguments, int* status)
{
    return TestFiles::run("OXBANE_STUDIO_SUPPORT=" + quoted(support) + " " + quoted(OXB_MIX_REFERENCE) + " " + arguments, status);
}

// SetUp makes the audio again for each test, so a test may overwrite a stem or a mix before it
// calls install without disturbing the next one.
class MixReferenceInstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once and keeps the test body from running, so no test
        // goes on with root and support unset.
        if (!TestFiles::haveTool("sox") || !TestFiles::haveTool("jq")) GTEST_SKIP() << "sox and jq are needed";
        root = SoxAudio::folder("install");
        std::ofstream(root / "table.json") << R"([
            {"slug": "blue-hour", "title": "Blue Hour", "aliases": ["BLUE HOUR"]},
            {"slug": "night-drive", "title": "Night Drive", "aliases": ["NIGHT DRIVE"]},
            {"slug": "red-sky", "title": "Red Sky", "aliases": ["RED SKY", "REDSKY"]}])";
        // The rate here is the sampleRate the document test expects of a song, so the two must
        // change together.
        const std::string format = "-r 22050 -c 1 -b 24";
        // The number is a base frequency in Hz from which the tuned stems are derived. Blue Hour's
        // 82 gives a bass at 82 / 2 = 41 Hz, a guitar at 82 * 2 = 164 Hz and a voice at 82 * 5 =
        // 410 Hz, so the songs differ in pitch but share their layout.
        const std::pair<const char*, double> songs[] = {{"Blue Hour", 82}, {"Night Drive", 98}, {"Red Sky", 110}};
        for (const auto& [title, base] : songs) {
            const fs::path stems = root / "stems" / (std::string(title) + " Stems");
            fs::create_directories(stems);
            fs::create_directories(root / "mixes" / "Old Mixes");
            fs::create_directories(root / "masters");
            // With -n sox reads no input file, and the synth effect makes the sound; format stands
            // before the output path and so sets the output's rate, channels and depth.
            const auto make = [&](const std::string& file, const std::string& effects) {
                SoxAudio::sox("-n " + format + " " + quoted(stems / file) + " " + effects);
            };
            // The file names matter as much as the sound: the install test expects Lead Vox to be
            // logged as a vocal, and the four stems to fall into four groups.
            make("Drums.wav", "synth 44 brownnoise tremolo 1.3 80 vol 0.4");
            make("Bass DI.wav", "synth 44 sine " + std::to_string(base / 2) + " tremolo 0.3 50 vol 0.3");
            make("Gtr 1.wav", "synth 44 square " + std::to_string(base * 2) + " tremolo 0.7 60 vol 0.1");
            make("Lead Vox.wav", "synth 44 sine " + std::to_string(base * 5) + " tremolo 0.2 90 vol 0.15 fade 0 44 0 trim 0 44 "
                                 "pad 0 0");
            // Each path is followed by a space so that the output path can be added directly. The
            // band list leaves out the voice and feeds the instrumental master.
            std::string all, band;
            for (const char* f : {"Drums.wav", "Bass DI.wav", "Gtr 1.wav", "Lead Vox.wav"}) all += quoted(stems / f) + " ";
            for (const char* f : {"Drums.wav", "Bass DI.wav", "Gtr 1.wav"}) band += quoted(stems / f) + " ";
            const std::string t = title;
            SoxAudio::sox("-m " + all + quoted(root / "mixes" / (t + " M2.wav")) + " vol 0.8");
            // The same stems at a lower level, one revision back and in a subfolder: the log must
            // call this print old, while M2 in the folder above is the current mix.
            SoxAudio::sox("-m " + all + quoted(root / "mixes" / "Old Mixes" / (t + " M1.wav")) + " vol 0.6");
            SoxAudio::sox("-m " + all + quoted(root / "masters" / (t + " M2 Master.wav")) + " gain -n -3");
            // The peak is first brought to -3 dB, then 6 dB is added through sox's limiter.
            // Without the limiter the peaks would land at +3 dB and clip; with it the print is
            // louder than the unlimited master above.
            SoxAudio::sox("-m " + all + quoted(root / "masters" / (t + " M2L.wav")) + " gain -n -3 gain -l 6");
            SoxAudio::sox("-m " + band + quoted(root / "masters" / (t + " M2L INST.wav")) + " gain -n -3 gain -l 6");
        }
        // The folder is named here but not created. Tests that plant an earlier document in it
        // have to create it first.
        support = root / "support";
    }

    // Runs the command on the whole set. The window of 2 comes back as windowSeconds in the
    // document, and extra must begin with a space because it is joined straight to the width.
    std::string install(int* status, const std::string& extra = "")
    {
        return command(support, "install " + quoted(root / "stems") + " " + quoted(root / "mixes") + " " +
                                    quoted(root / "masters") + " --window 2 --songs " + quoted(root / "table.json") +
                                    " --width 3" + extra, status);
    }

    fs::path root, support;
};

// A folder of stems of the known song Night Drive, made without sox: one float WAV per stem.
struct SmallStems {
    // Members are initialized in the order they are declared, so root has to stay first: the paths
    // below are built from it.
    fs::path root = SoxAudio::folder("small-stems");
    fs::path stems = root / "Night Drive Stems";
    // Starts empty, so a test can show that a refused run made no song folder by listing it.
    fs::path into = root / "songs";
    fs::path support = root / "support";
    fs::path table = root / "table.json";

    SmallStems()
    {
        fs::create_directories(stems);
        fs::create_directories(into);
        std::ofstream(table) << R"([{"slug": "night-drive", "title": "Night Drive", "aliases": ["NIGHT DRIVE"]}])";
        std::vector<float> bass(8000);
        // One second at 8000 Hz. A step of 0.05 radians per sample gives 8000 * 0.05 / 6.283,
        // about 64 Hz, with a peak of 0.3, well inside full scale.
        for (size_t k = 0; k < bass.size(); ++k) bass[k] = float(0.3 * std::sin(double(k) * 0.05));
        NotNumberAudio::writeFloatWAV(stems / "Night Drive Bass.wav", {bass}, 8000);
    }

    // Runs the songs command on the one stems folder. The extra text follows the quoted table path
    // directly, so it has to begin with a space or be empty.
    std::string songs(const std::string& extra, int* status) const
    {
        return command(support, "songs " + quoted(stems) + " " + quoted(into) + " --songs " + quoted(table) + extra, status);
    }
};

} // namespace

TEST_F(MixReferenceInstall, WritesTheDocumentIntoTheSupportFolder)
{
    // Starting from -1 keeps a status that was not filled in from passing as success.
    int status = -1;
    const std::string log = install(&status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("Blue Hour: stem LEAD VOX (vocal)"), std::string::npos) << log;
    EXPECT_NE(log.find("Red Sky: master M2L instrumental"), std::string::npos) << log;
    EXPECT_NE(log.find("Night Drive: mix M1 (old)"), std::string::npos) << log;

    const fs::path file = support / "mix-reference.json";
    ASSERT_TRUE(fs::exists(file)) << log;
    int sorted = -1, plain = -1;
    // With -S jq sorts the keys of objects at each depth, and without it jq keeps the order of the
    // file. Equal output therefore means the file was sorted as written, whatever its spacing.
    const std::string jqSorted = TestFiles::run("jq -S . " + quoted(file), &sorted);
    const std::string jqPlain = TestFiles::run("jq . " + quoted(file), &plain);
    EXPECT_EQ(sorted, 0);
    EXPECT_EQ(jqSorted, jqPlain) << "every object's keys are written sorted";

    const auto document = MixReferenceDocument::load(file);
    ASSERT_TRUE(document);
    // The count is asserted, not just expected, because the lines below index songs up to 2.
    ASSERT_EQ(document->songs.size(), 3u);
    EXPECT_EQ(document->songs[0].slug, "blue-hour");
    EXPECT_EQ(document->windowSeconds, 2);
    EXPECT_EQ(document->ear, MixReferenceDocument::earText);
    // The counts follow from SetUp: four stems, two mixes (M2 and the old M1) and three masters
    // (M2 Master, M2L and M2L INST).
    const ReferenceSongAnalysis& song = document->songs[2];
    EXPECT_EQ(song.sampleRate, 22050);
    EXPECT_EQ(song.stems.size(), 4u);
    EXPECT_EQ(song.groups.size(), 4u);
    EXPECT_EQ(song.mixes.size(), 2u);
    EXPECT_EQ(song.masters.size(), 3u);
    EXPECT_TRUE(song.vocalLiftOriginalLU);
    EXPECT_TRUE(song.vocalLiftMasterLU);
    EXPECT_EQ(song.steps.size(), 4u);
    // Either result will do here: the sections themselves, or a note in their place.
    EXPECT_TRUE(song.sections || song.sectionsNote);
    EXPECT_TRUE(document->house.roles);

    // Written again, the loaded document gives the same bytes: it loaded back equal.
    const fs::path again = root / "again.json";
    document->write(again);
    EXPECT_EQ(AtomicFile::read(again), AtomicFile::read(file));
    // With the roles removed, withRoles has to work them out again from the songs. It must arrive
    // at what install wrote, and a second call must change nothing.
    const MixReferenceDocument withoutRoles = [&] {
        MixReferenceDocument d = *document;
        d.house.roles.reset();
        return d;
    }();
    EXPECT_EQ(withoutRoles.withRoles(), withoutRoles.withRoles().withRoles());
    EXPECT_EQ(withoutRoles.withRoles(), *document);
}

// One bad stem among twelve is enough to fail the whole run, although the other two songs can
// still be read.
TEST_F(MixReferenceInstall, AnUnreadableStemFailsTheRunAndTheEarlierFileStays)
{
    // An earlier run's document; the failing run must leave it as it is.
    const fs::path file = support / "mix-reference.json";
    fs::create_directories(support);
    // A run over three songs would not write this text, so comparing the bytes shows whether the
    // file was replaced.
    const std::string before = "{\"songs\": [], \"windowSeconds\": 2}\n";
    AtomicFile::write(file, before);
    int status = -1;
    // The stem keeps its name, so it is still picked up as part of the song and the failure comes
    // when its contents are read.
    std::ofstream(root / "stems" / "Night Drive Stems" / "Bass DI.wav", std::ios::trunc) << "not a wave file";
    const std::string log = install(&status);
    EXPECT_NE(status, 0);
    EXPECT_NE(log.find("Night Drive: FAILED cannot read Bass DI.wav: "), std::string::npos) << log;
    EXPECT_EQ(AtomicFile::read(file), before);
}

// Two songs are spoiled, one in a stem and one in a mix. Both must be named in the same log, so a
// run may not end at the first song that fails.
TEST_F(MixReferenceInstall, StemsAndPrintsHoldingSamplesThatAreNotNumbersFailTheRunNamingTheirFiles)
{
    const fs::path file = support / "mix-reference.json";
    fs::create_directories(support);
    const std::string before = "{\"songs\": [], \"windowSeconds\": 2}\n";
    AtomicFile::write(file, before);
    const std::vector<float> odd = NotNumberAudio::signal(NotNumberAudio::nan, 22050);
    NotNumberAudio::writeFloatWAV(root / "stems" / "Night Drive Stems" / "Bass DI.wav", {odd}, 22050);
    // The channels carry infinities of opposite sign, which give NaN where they are added
    // together. The mix has to be refused under its own file name all the same.
    const std::vector<float> up = NotNumberAudio::signal(NotNumberAudio::inf, 22050);
    const std::vector<float> down = NotNumberAudio::signal(-NotNumberAudio::inf, 22050);
    NotNumberAudio::writeFloatWAV(root / "mixes" / "Red Sky M2.wav", {up, down}, 22050);

    int status = -1;
    const std::string log = install(&status);
    // The exact code matters: 1 is a run that failed on its input, while the option tests below
    // expect 2 for a command line that is refused.
    EXPECT_EQ(WEXITSTATUS(status), 1) << log;
    EXPECT_NE(log.find("Night Drive: FAILED cannot read Bass DI.wav: Bass DI.wav holds samples that are not numbers"),
              std::string::npos) << log;
    EXPECT_NE(log.find("Red Sky: FAILED cannot read Red Sky M2.wav: Red Sky M2.wav holds samples that are not numbers"),
              std::string::npos) << log;
    EXPECT_FALSE(NotNumberAudio::mentionsNotNumber(log)) << log;
    EXPECT_EQ(AtomicFile::read(file), before);
}

// The folders handed over are real, so a refusal can come only from the option. The values cover
// both ends of a range, fractions where a whole number is needed, a trailing unit, empty text, nan
// and inf.
TEST(MixReferenceCommand, RefusesNumericOptionsOutsideTheirRangesBeforeAnyWork)
{
    const SmallStems set;
    struct Case {
        const char* command;  // "install" or "songs"
        const char* option;
        const char* value;
        const char* expected;
    };
    const char* width = "--width must be a whole number from 1 to 256";
    const char* window = "--window must be a number of seconds from 0.1 to 60";
    const char* rate = "--rate must be a whole number of Hz from 8000 to 768000";
    // The value 1e12 does not fit a 32-bit int, so the range has to be checked on the number as
    // read; converting it to int first would be undefined behaviour.
    const Case cases[] = {
        {"install", "--width", "0", width},      {"install", "--width", "-1", width},
        {"install", "--width", "1e12", width},   {"install", "--width", "nan", width},
        {"install", "--width", "1.5", width},    {"install", "--window", "0", window},
        {"install", "--window", "-2", window},   {"install", "--window", "inf", window},
        {"install", "--window", "nan", window},  {"install", "--window", "2s", window},
        {"install", "--window", "", window},     {"install", "--window", "1e12", window},
        {"songs", "--rate", "0.5", rate},        {"songs", "--rate", "1", rate},
        {"songs", "--rate", "1e12", rate},       {"songs", "--rate", "44100.5", rate},
        {"songs", "--rate", "nan", rate},
    };
    for (const Case& c : cases) {
        // The single quotes keep an empty value as an argument of its own. Without them --window
        // with empty text would reach the command as an option with no value.
        const std::string arguments = std::string(" ") + c.option + " '" + c.value + "'";
        int status = -1;
        const std::string out =
            std::string(c.command) == "songs"
                ? set.songs(arguments, &status)
                : command(set.support, "install " + quoted(set.root) + " " + quoted(set.root) + " " + quoted(set.root) +
                                           " --songs " + quoted(set.table) + arguments,
                          &status);
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.option << " " << c.value << "\n" << out;
        // The message must end with the value as typed: --width 1e12 gives "--width must be a
        // whole number from 1 to 256, not "1e12"".
        EXPECT_NE(out.find(std::string(c.expected) + ", not \"" + c.value + "\""), std::string::npos)
            << c.option << " " << c.value << "\n" << out;
    }
    // One check after the loop is enough for the whole table, since anything a run had written
    // would still be there.
    EXPECT_FALSE(fs::exists(set.support / "mix-reference.json"));
    EXPECT_TRUE(TestFiles::entries(set.into).empty());

    int status = -1;
    // An unknown command word is answered with the usage text and the same code as a refused
    // option.
    EXPECT_NE(command(set.support, "frobnicate", &status).find("usage: mix-reference install"), std::string::npos);
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST(MixReferenceCommand, SongsTablesThatCannotBeReadSayWhere)
{
    const SmallStems set;
    struct Case {
        const char* text;
        std::string expected;
    };
    const std::string table = set.table.string();
    const Case cases[] = {
        {"[{\"slug\": \"night-drive\",, \"title\": \"Night Drive\"}]", table + " is not valid JSON: it fails at line 1, column 25"},
        {"[\n  {\"slug\": \"night-drive\", \"gain\": 1e999}\n]",
         table + " holds a number too large to read, 1e999, at line 2, column 35"},
        {"", table + " is not valid JSON: it fails at line 1, column 1"},
        {"{\"slug\": \"night-drive\"}", table + " is not a list of songs"},
    };
    for (const Case& c : cases) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the command starts.
        std::ofstream(set.table, std::ios::trunc) << c.text;
        int status = -1;
        const std::string out = set.songs("", &status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.text;
        // The newline belongs to the match: the message has to end right after the position.
        EXPECT_NE(out.find("mix-reference: " + c.expected + "\n"), std::string::npos) << c.text << "\n" << out;
    }
    EXPECT_TRUE(TestFiles::entries(set.into).empty());

    // The same stems with a readable table now succeed, which shows that the tables alone caused
    // the failures above.
    std::ofstream(set.table, std::ios::trunc)
        << R"([{"slug": "night-drive", "title": "Night Drive", "aliases": ["NIGHT DRIVE"]}])";
    int status = -1;
    const std::string out = set.songs("", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(fs::exists(set.into / "Night Drive.talvek" / "song.json")) << out;
}

// Finding nothing counts as a failure, not as an empty result; otherwise a mistyped folder or slug
// would replace a good reference with an empty one.
TEST(MixReferenceCommand, AnInstallThatFindsNoSongKeepsTheEarlierReference)
{
    const SmallStems set;
    const fs::path file = set.support / "mix-reference.json";
    fs::create_directories(set.support);
    const std::string before = "{\"songs\": [{\"slug\": \"night-drive\"}], \"windowSeconds\": 2}\n";
    AtomicFile::write(file, before);
    const std::string missing = quoted(set.root / "no-stems") + " " + quoted(set.root / "no-mixes") + " " +
                                quoted(set.root / "no-masters");
    // The root itself serves as the stems folder because Night Drive Stems lies directly in it.
    // Here a song is there to be found, and --only filters it out.
    const std::string stems = quoted(set.root) + " " + quoted(set.root / "no-mixes") + " " + quoted(set.root / "no-masters");
    for (const std::string& arguments : {"install " + missing, "install " + stems + " --only no-such-song"}) {
        int status = -1;
        const std::string out = command(set.support, arguments + " --songs " + quoted(set.table), &status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << arguments << "\n" << out;
        EXPECT_NE(out.find("no song was found"), std::string::npos) << out;
        EXPECT_NE(out.find("nothing was written and " + file.string() + " stays as it was"), std::string::npos) << out;
        EXPECT_EQ(AtomicFile::read(file), before) << arguments;
    }
}

// A title with nothing but spaces counts as empty and is refused with 2. One that begins with a
// dot gives 1, even when a space stands before the dot.
TEST(MixReferenceCommand, SongsRefusesTitlesThatMakeHiddenOrEmptyFolders)
{
    const SmallStems set;
    struct Case {
        const char* title;
        int status;
        const char* expected;
    };
    const Case cases[] = {
        {"..", 1, "The title \"..\" would make a hidden song folder; choose one that does not begin with a dot."},
        {" .Night Drive", 1, "would make a hidden song folder"},
        {"", 2, "--title must name the song; it is empty"},
        {"  ", 2, "--title must name the song; it is empty"},
    };
    for (const Case& c : cases) {
        int status = -1;
        const std::string out = set.songs(std::string(" --title '") + c.title + "'", &status);
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.title << "\n" << out;
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
        EXPECT_TRUE(TestFiles::entries(set.into).empty()) << c.title;
    }
    int status = -1;
    const std::string out = set.songs(" --title 'Night Drive'", &status);
    EXPECT_EQ(status, 0) << out;
    // The list must hold exactly this one folder, so leftovers of the refused titles would show
    // here too.
    EXPECT_EQ(TestFiles::entries(set.into), std::vector<std::string>{"Night Drive.talvek"});
}

TEST(MixReferenceCommand, SongsRefusesStemsHoldingSamplesThatAreNotNumbers)
{
    const SmallStems set;
    for (const auto& odd : NotNumberAudio::oddSamples) {
        const std::vector<float> samples = NotNumberAudio::signal(odd.value, 8000);
        // Each pass writes over the same stem. The sound bass stem stays beside it, yet one bad
        // stem must keep the whole song folder from being made.
        NotNumberAudio::writeFloatWAV(set.stems / "Night Drive Gtr.wav", {samples, samples}, 8000);
        int status = -1;
        const std::string out = set.songs("", &status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << odd.name << "\n" << out;
        EXPECT_NE(out.find("mix-reference: Night Drive Gtr.wav holds samples that are not numbers.\n"), std::string::npos)
            << out;
        EXPECT_FALSE(NotNumberAudio::mentionsNotNumber(out)) << out;
        EXPECT_TRUE(TestFiles::entries(set.into).empty()) << odd.name;
    }
}
