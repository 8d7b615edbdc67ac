// A folder of stems made into a song folder: names, order, channels, folding and the swap that
// keeps an earlier song until the new one is complete.
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "RuruvavOzed/StemsSong/StemsSong.h"
#include "RuruvavOzed/tests/MixAnalysis/SoxAudio.h"
#include "RuruvavOzed/tests/MixReference/KnownSongs.h"
#include "tools/testing/PermissionsHold.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iostream>

using namespace RuruvavOzed;
namespace fs = std::filesystem;
using TestFiles::quoted;

namespace {

// Turns folders of stems into song folders and checks what ends up on disk. Most tests create
// dummy files for the folder listing and let FakeStems supply the samples by file name, so that no
// audio is decoded; the last two use real audio from sox, one through the command and one through
// the built-in decoder. A write first settles names, channels and folding, and puts the song in
// place after that, which is why the failure tests look at the output folder as well as at the
// exception.
fs::path emptyFolder(const std::string& name)
{
    const fs::path dir = TestFiles::scratch("stems-song-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// One letter of content is enough, because the tests that use it need the file to exist but never
// decode it.
void touch(const fs::path& file) { std::ofstream(file) << "x"; }

// Stems as plain channels; the decoder hands them out by file name.
struct FakeStems {
    std::map<std::string, std::vector<std::vector<float>>> files;
    StemsSong::Decode decode()
    {
        // The function holds a pointer to this object, which must outlive it. The rate is ignored,
        // and a file name that is not in the map throws.
        return [this](const fs::path& url, double) { return files.at(url.filename().string()); };
    }
};

std::vector<float> ramp(size_t n, float scale)
{
    std::vector<float> v(n);
    // The ramp starts again every 100 samples and peaks at 0.99 times the scale.
    for (size_t i = 0; i < n; ++i) v[i] = scale * float(i % 100) / 100.0f;
    return v;
}

} // namespace

using StemsSongNames = KnownSongs;

TEST_F(StemsSongNames, TrackNamesAndNumbers)
{
    struct Case {
        const char* file;
        const char* name;
        std::optional<int64_t> number;
    };
    // The song's title in front is removed, and a number after it becomes the track number. A
    // number at the end, as in `Bass DI 01`, is dropped without being counted, and three digits,
    // as in `123 Pad`, stay part of the name. Without the title in front, `01` remains in the name
    // but is still read as number 1.
    const Case cases[] = {
        {"Song Title 01 Kick.wav", "Kick", 1},
        {"Song Title - Bass DI 01.wav", "Bass DI", std::nullopt},
        {"1 Snare Top.wav", "Snare Top", 1},
        {"01 Snare Top.wav", "01 Snare Top", 1},
        {"Song Title Stems V2 Gtr2.wav", "Gtr 2", std::nullopt},
        {"123 Pad.wav", "123 Pad", std::nullopt},
        {"BV.wav", "BV", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto [name, number] = StemsSong::trackName(c.file);
        EXPECT_EQ(name, c.name) << c.file;
        EXPECT_EQ(number, c.number) << c.file;
    }
    // Capitals are lowered after the first letter, except in a short form such as BV, and digits
    // are split from the word before them.
    EXPECT_EQ(StemsSong::titleCase({"KICK", "BV", "GTR2", "2"}), "Kick BV Gtr 2 2");
    // An empty word has no first letter to raise.
    EXPECT_EQ(StemsSong::titleCase({""}), "");
}

TEST_F(StemsSongNames, StemFilesAndSessionFolders)
{
    const fs::path root = emptyFolder("listing");
    for (const char* f : {"Song Title/10 Snare.aif", "Song Title/2 Kick.wav", "Song Title/notes.txt", "Song Title/.Hidden.wav",
                          "Song Title/Song.AIFF", "STitle Take 2/Kick.wav", "Song Title Project/a.wav", "Song Title Project/b.wav",
                          "Song Title Project/c.wav", "Unknown/Kick.wav", "Blue Hour/readme.txt"}) {
        fs::create_directories((root / f).parent_path());
        touch(root / f);
    }
    std::vector<std::string> names;
    for (const auto& f : StemsSong::stemFiles(root / "Song Title")) names.push_back(f.filename().string());
    // The numbers are compared by value, so 2 comes before 10, where plain text order would put 10
    // first. The extension is matched in either case; the text file and the hidden file are left
    // out.
    EXPECT_EQ(names, (std::vector<std::string>{"2 Kick.wav", "10 Snare.aif", "Song.AIFF"}));
    // A missing folder counts as one without stems and does not throw.
    EXPECT_TRUE(StemsSong::stemFiles(root / "missing").empty());
    // Just one of the five folders comes back. Blue Hour holds no stem, and Song Title Project is
    // left out although it has three stems, as many as Song Title.
    EXPECT_EQ(StemsSong::sessionFolders(root), std::vector<fs::path>{root / "Song Title"});
}

TEST_F(StemsSongNames, ChannelsOrderAndFolding)
{
    FakeStems stems;
    const size_t n = 1000;
    auto nearlySame = ramp(n, 0.5f), apart = ramp(n, 0.5f);
    // These channels differ by 0.00005 throughout and must count as one mono track; `apart`
    // differs by 0.0002 in a single sample and must stay stereo. The tolerance lies between the
    // two and applies to the largest difference, not to an average.
    for (auto& x : nearlySame) x += 0.0001f * 0.5f;
    apart[500] += 0.0002f;
    stems.files["Song Title Gtr10.wav"] = {ramp(n, 0.5f), nearlySame};
    stems.files["Song Title Gtr2.wav"] = {ramp(n, 0.5f), apart};
    stems.files["Song Title Vox.wav"] = {ramp(n, 0.3f)};
    stems.files["Song Title Kick.wav"] = {ramp(n, 0.9f)};
    stems.files["Song Title Verb.wav"] = {ramp(n, 0.1f)};
    const fs::path dir = emptyFolder("plan");
    const fs::path in = dir / "Song Title";
    fs::create_directories(in);
    // The listing reads the disk and the decoder reads the map, so each stem has to be in both.
    for (const auto& [file, channels] : stems.files) touch(in / file);
    const auto report = StemsSong::write(in, dir / "out", 48000, std::nullopt, stems.decode());
    EXPECT_EQ(report.title, "Song Title");
    // The order follows the instrument, not the file name, and Gtr 2 comes before Gtr 10. The pair
    // with nearly equal channels gives one track, the other gives L and R.
    EXPECT_EQ(report.tracks, (std::vector<std::string>{"Kick", "Gtr 2 L", "Gtr 2 R", "Gtr 10", "Vox"}));
    EXPECT_EQ(report.skipped, std::vector<std::string>{"Song Title Verb.wav"});
    // Five tracks are below the limit of sixteen, so there is no reason to fold.
    EXPECT_TRUE(report.folded.empty());
    EXPECT_EQ(report.url, dir / "out" / "Song Title.talvek");
    const SongDocument song = SongDocument::open(report.url);
    // The count of 5 stems includes the one left out; the number of tracks is also 5, but because
    // one stem became two.
    EXPECT_EQ(song.song.notes, "The original tracks: Song Title (5 stems), written by mix-reference songs. Left out: "
                               "Song Title Verb.wav.");
    EXPECT_EQ(song.song.countInBars, 0);
    EXPECT_FALSE(song.song.clickOn);
    ASSERT_EQ(song.song.tracks.size(), 5u);
    EXPECT_EQ(song.song.tracks[4].role, TrackRole::leadVocal);
    // The file name carries the track's place, counted from 1 in two digits, and its name in lower
    // case with hyphens.
    EXPECT_EQ(song.song.takes[1].file, "T02-gtr-2-l-import.wav");
}

TEST_F(StemsSongNames, FailuresLeaveTheDiskAlone)
{
    FakeStems stems;
    const fs::path dir = emptyFolder("failures");
    const fs::path unknown = dir / "Unknown Band";
    fs::create_directories(unknown);
    // The inner catch checks the text and throws again, so that the outer macro can still check
    // the type.
    EXPECT_THROW(
        {
            try {
                StemsSong::write(unknown, dir / "out", 48000, std::nullopt, stems.decode());
            } catch (const StemsSong::Failure& f) {
                EXPECT_STREQ(f.what(), "Unknown Band holds no WAV or AIFF stems.");
                throw;
            }
        },
        StemsSong::Failure);
    // With a stem in the folder the write gets one step further and stops at the unknown name. The
    // empty folder above had the same unknown name, so stems are looked for first.
    touch(unknown / "Kick.wav");
    stems.files["Kick.wav"] = {ramp(10, 1)};
    try {
        StemsSong::write(unknown, dir / "out", 48000, std::nullopt, stems.decode());
        // Reached when nothing was thrown; without it a write that succeeds would pass unnoticed.
        ADD_FAILURE();
    } catch (const StemsSong::Failure& f) {
        EXPECT_STREQ(f.what(), "Unknown Band is not a song the reference set knows; name it with --title.");
    }
    // 18 synths and the kick make 19 tracks. Folding brings none of them together, so the count
    // stays above 16.
    for (int i = 1; i <= 18; ++i) {
        const std::string file = "Synth " + std::to_string(i) + ".wav";
        touch(unknown / file);
        stems.files[file] = {ramp(10, 1)};
    }
    try {
        // A given title takes the place of the lookup, so this call gets past the unknown name and
        // fails at the count.
        StemsSong::write(unknown, dir / "out", 48000, std::string("A/B"), stems.decode());
        ADD_FAILURE();
    } catch (const StemsSong::Failure& f) {
        EXPECT_STREQ(f.what(), "A/B has 19 tracks after folding; the Studio holds 16.");
    }
    // The slash in the title would separate folders, so the name on disk would have a hyphen
    // there. The count is refused before such a folder is made.
    EXPECT_FALSE(fs::exists(dir / "out" / "A-B.talvek"));
}

TEST_F(StemsSongNames, AnEarlierSongStaysUntilTheNewOneIsComplete)
{
    FakeStems stems;
    const fs::path dir = emptyFolder("swap");
    const fs::path in = dir / "Song Title";
    fs::create_directories(in);
    touch(in / "Kick.wav");
    stems.files["Kick.wav"] = {ramp(100, 1)};
    const auto first = StemsSong::write(in, dir / "out", 48000, std::nullopt, stems.decode());
    // This marker belongs to no song, so its presence later tells whether the folder is still the
    // first one or has been replaced.
    touch(first.url / "audio" / "kept.txt");

    // The second stem cannot be decoded: the earlier song stays as it was, nothing is left over.
    touch(in / "Snare.wav");
    // The kick still decodes and only the new stem fails, so the write breaks off with part of its
    // work done.
    const auto failing = [&](const fs::path& url, double rate) -> std::vector<std::vector<float>> {
        if (url.filename() == "Snare.wav") throw std::runtime_error("cannot decode Snare.wav");
        return stems.decode()(url, rate);
    };
    EXPECT_THROW(StemsSong::write(in, dir / "out", 48000, std::nullopt, failing), std::runtime_error);
    EXPECT_TRUE(fs::exists(first.url / "audio" / "kept.txt"));

    // A writing failure after the plan (a song folder that cannot be made) keeps it too.
    stems.files["Snare.wav"] = {ramp(100, 1)};
    // Without write permission on the parent, no new entry can be made in it and none renamed or
    // removed.
    fs::permissions(dir / "out", fs::perms::owner_write, fs::perm_options::remove);
    // Some users, root for one, can write in spite of the permission bits. The write would then
    // succeed and replace the song, so it is tried only where the bits are enforced.
    if (const OxbTesting::PermissionsHold hold; hold.problem().empty()) {
        EXPECT_ANY_THROW(StemsSong::write(in, dir / "out", 48000, std::nullopt, stems.decode()));
        EXPECT_TRUE(fs::exists(first.url / "audio" / "kept.txt"));
    } else {
        std::cout << "The write into a folder that refuses it is not tried: " << hold.problem() << std::endl;
    }
    // The permission must come back on either path, since the write below needs it.
    fs::permissions(dir / "out", fs::perms::owner_write, fs::perm_options::add);

    const auto second = StemsSong::write(in, dir / "out", 48000, std::nullopt, stems.decode());
    EXPECT_EQ(second.tracks.size(), 2u);
    EXPECT_FALSE(fs::exists(second.url / "audio" / "kept.txt")) << "the earlier song was replaced";
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(dir / "out")) entries.push_back(e.path().filename().string());
    // The whole folder is listed, so a temporary folder left by one of the failed writes would
    // show up here.
    EXPECT_EQ(entries, std::vector<std::string>{"Song Title.talvek"});
}

// 18 stems by sox: one stereo, one with two equal channels, one six-channel, backing vocals and toms to fold, an effect return.
TEST_F(StemsSongNames, EighteenStemsBecomeSixteenTracks)
{
    if (!TestFiles::haveTool("sox")) GTEST_SKIP() << "sox is needed";
    const fs::path dir = SoxAudio::folder("stems-song");
    const fs::path in = dir / "Song Title";
    fs::create_directories(in);
    // Each text starts with the channel option, which the loop below cuts off by position: the
    // first four characters go before the output file, and those from the sixth on are the
    // effects. A channel count of two digits would break this.
    const std::pair<const char*, const char*> stems[] = {
        {"Song Title 01 Kick.wav", "-c 1 synth 3 sine 60"},
        {"Song Title 02 Snare.wav", "-c 1 synth 3 pinknoise vol 0.3"},
        {"Song Title 03 Tom 1.wav", "-c 1 synth 3 sine 110 vol 0.3"},
        {"Song Title 04 Tom 2.wav", "-c 1 synth 2 sine 90 vol 0.3"},
        {"Song Title 05 Floor Tom.wav", "-c 1 synth 3 sine 70 vol 0.3"},
        {"Song Title 06 OH.wav", "-c 2 synth 3 sine 3000 sine 3100 vol 0.2"},
        {"Song Title 07 Bass.wav", "-c 1 synth 3 sine 41 vol 0.5"},
        {"Song Title 08 Gtr 1.wav", "-c 1 synth 3 square 196 vol 0.2"},
        {"Song Title 09 Gtr 2.wav", "-c 2 synth 3 square 247 vol 0.2"},
        {"Song Title 10 Synth Pad.wav", "-c 6 synth 3 sine 100 sine 200 sine 300 sine 400 sine 500 sine 600 vol 0.1"},
        {"Song Title 11 Acoustic.wav", "-c 1 synth 3 sawtooth 330 vol 0.2"},
        {"Song Title 12 Lead Vox.wav", "-c 1 synth 3 sine 440 vol 0.3"},
        {"Song Title 13 BV 1.wav", "-c 1 synth 3 sine 550 vol 0.3"},
        {"Song Title 14 BV 2.wav", "-c 1 synth 3 sine 660 vol 0.3"},
        {"Song Title 15 BV 3.wav", "-c 1 synth 1.5 sine 770 vol 0.3"},
        {"Song Title 16 FX Return.wav", "-c 2 synth 3 pinknoise vol 0.1"},
        {"Song Title Rough Mix.wav", "-c 2 synth 3 sine 440 vol 0.1"},
        {"Song Title Click.wav", "-c 1 synth 3 square 1000 vol 0.1"},
    };
    std::map<std::string, std::vector<std::vector<float>>> channels;
    for (const auto& [file, effects] : stems) {
        const std::string e = effects;
        SoxAudio::sox("-n -r 48000 -b 24 " + e.substr(0, 4) + " " + quoted(in / file) + " " + e.substr(5));
        // The samples are read back from the files, rounding to 24 bits included, so the
        // comparison starts from the same values as the command.
        channels[file] = WAVFile::read(in / file).channels;
    }

    int status = -1;
    // The table above is installed in this process only; the command needs its own.
    std::ofstream(dir / "table.json") << R"([{"slug": "song-title", "title": "Song Title", "aliases": ["SONG TITLE"]}])";
    // This runs the real program, with its argument handling and its own decoder, in place of a
    // direct call to write().
    const std::string out = TestFiles::run(quoted(OXB_MIX_REFERENCE) + " songs " + quoted(in) + " " + quoted(dir / "out") +
                                               " --rate 48000 --songs " + quoted(dir / "table.json"), &status);
    ASSERT_EQ(status, 0) << out;

    const SongDocument song = SongDocument::open(dir / "out" / "Song Title.talvek");
    std::vector<std::string> names;
    for (const Track& t : song.song.tracks) names.push_back(t.name);
    // The two equal channels of Gtr 2 give one track. The pad's first two channels become L and R
    // and the others 3 to 6, with the numbered ones sorted first.
    EXPECT_EQ(names, (std::vector<std::string>{"Kick", "Snare", "Toms", "Overheads", "Bass", "Gtr 1", "Gtr 2", "Acoustic",
                                               "Synth Pad 3", "Synth Pad 4", "Synth Pad 5", "Synth Pad 6", "Synth Pad L",
                                               "Synth Pad R", "Lead Vox", "Backing Vocals"}))
        << out;
    // Without the three stems left out there are 21 tracks. The backing vocals save two, which
    // makes 19, the toms two more, which makes 17, and the overheads one, which makes exactly 16.
    // That is why the six pad channels stay apart.
    EXPECT_NE(song.song.notes.find("Folded to fit the sixteen: BV 1 + BV 2 + BV 3 → Backing Vocals; Tom 1 + Tom 2 + Floor "
                                   "Tom → Toms; OH L + OH R → Overheads."),
              std::string::npos)
        << song.song.notes;
    EXPECT_NE(song.song.notes.find("Left out: Song Title 16 FX Return.wav, Song Title Click.wav, Song Title Rough Mix.wav."),
              std::string::npos)
        << song.song.notes;
    ASSERT_EQ(song.song.takes.size(), 16u);

    // What each track must hold: a stem channel, or the sum of the folded members.
    const auto sum = [&](std::vector<std::pair<const char*, size_t>> parts) {
        std::vector<float> total;
        for (const auto& [file, channel] : parts) {
            const auto& c = channels.at(file)[channel];
            // The total grows to the longest member: BV 3 lasts 1.5 s and the others 3 s, and past
            // its end it adds nothing. The parts are added without scaling, and three tones at 0.3
            // stay below full scale.
            if (c.size() > total.size()) total.resize(c.size(), 0.0f);
            for (size_t i = 0; i < c.size(); ++i) total[i] += c[i];
        }
        return total;
    };
    const std::map<std::string, std::vector<float>> expected = {
        {"Kick", sum({{"Song Title 01 Kick.wav", 0}})},
        {"Toms", sum({{"Song Title 03 Tom 1.wav", 0}, {"Song Title 04 Tom 2.wav", 0}, {"Song Title 05 Floor Tom.wav", 0}})},
        {"Overheads", sum({{"Song Title 06 OH.wav", 0}, {"Song Title 06 OH.wav", 1}})},
        {"Gtr 2", sum({{"Song Title 09 Gtr 2.wav", 0}})},
        {"Synth Pad 6", sum({{"Song Title 10 Synth Pad.wav", 5}})},
        {"Backing Vocals", sum({{"Song Title 13 BV 1.wav", 0}, {"Song Title 14 BV 2.wav", 0}, {"Song Title 15 BV 3.wav", 0}})},
        {"Lead Vox", sum({{"Song Title 12 Lead Vox.wav", 0}})},
    };
    for (size_t i = 0; i < song.song.tracks.size(); ++i) {
        const Track& track = song.song.tracks[i];
        // Take i is read as the audio of track i, which relies on both lists having the same order
        // and the same length of 16.
        const fs::path file = song.audioURL() / song.song.takes[i].file;
        SCOPED_TRACE(track.name);
        EXPECT_EQ(TestFiles::run("soxi -b " + quoted(file)), "24\n");
        EXPECT_EQ(TestFiles::run("soxi -c " + quoted(file)), "1\n");
        EXPECT_EQ(TestFiles::run("soxi -r " + quoted(file)), "48000\n");
        const auto it = expected.find(track.name);
        // Tracks without an expected signal are checked for their format alone.
        if (it == expected.end()) continue;
        const fs::path raw = dir / "track.f32";
        SoxAudio::sox(quoted(file) + " -t f32 " + quoted(raw));
        const auto bytes = TestFiles::bytes(raw);
        // Raw 32-bit floats take 4 bytes each. Copying the bytes avoids reading a byte buffer
        // through a float pointer, and a float holds a 24-bit sample exactly.
        std::vector<float> got(bytes.size() / 4);
        std::memcpy(got.data(), bytes.data(), got.size() * 4);
        // The lengths must agree first, because the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(got.size(), it->second.size());
        float worst = 0;
        for (size_t k = 0; k < got.size(); ++k) worst = std::max(worst, std::fabs(got[k] - it->second[k]));
        // One step of a 24-bit sample is 1/2^23, about 0.00000012, so a folded sum may be off by a
        // single rounding.
        EXPECT_LE(worst, 1.0f / float(1 << 23));
    }
}

TEST_F(StemsSongNames, AIFFStemsAtAnotherRateAreConvertedToTheSongs)
{
    if (!TestFiles::haveTool("sox")) GTEST_SKIP() << "sox is needed";
    const fs::path dir = SoxAudio::folder("stems-song-aiff");
    const fs::path in = dir / "Song Title";
    // Stems left from an earlier run would be listed with the new ones and change the tracks.
    fs::remove_all(in);
    fs::create_directories(in);
    SoxAudio::sox("-n -r 44100 -b 16 -c 1 " + quoted(in / "Song Title Bass.AIFF") + " synth 2 sine 55 vol 0.5");
    SoxAudio::sox("-n -r 48000 -b 24 -c 1 " + quoted(in / "Song Title Kick.wav") + " synth 1 sine 60 vol 0.5");
    // No decoder is passed, so the files go through the default one, which has to read AIFF and
    // convert the rate.
    const auto report = StemsSong::write(in, dir / "out", 48000, std::nullopt);
    // The kick comes first although Bass is earlier in the alphabet.
    EXPECT_EQ(report.tracks, (std::vector<std::string>{"Kick", "Bass"}));
    const SongDocument song = SongDocument::open(report.url);
    ASSERT_EQ(song.song.takes.size(), 2u);
    std::map<std::string, std::int64_t> frames;
    for (const Take& take : song.song.takes) {
        const auto contents = WAVFile::read(*song.audioFile(take));
        EXPECT_EQ(contents.info.sampleRate, 48000);
        // Lengths are filed under the track's name, found through the take, so the check does not
        // depend on the order of the takes.
        frames[song.song.track(take.track)->name] = std::int64_t(contents.channels.at(0).size());
    }
    // 88200 frames at 44.1 kHz become 88200·48000/44100 = 96000. The kick is already at the song's
    // rate and keeps its 48000 frames.
    EXPECT_EQ(frames["Bass"], 96000);   // 2 s at 44.1 kHz, converted
    EXPECT_EQ(frames["Kick"], 48000);
}
