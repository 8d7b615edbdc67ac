#include "RuruvavOzed/Boards/RenderCancel.h"
#include "RuruvavOzed/Import/Importer.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include "RuruvavOzed/tests/NotNumberAudio.h"
#include "RuruvavOzed/tests/TestFiles.h"

#include "Platform/DSP/FFT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <utility>

#include <soxr.h>
#include <sndfile.h>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

SongDocument freshSong(const std::string& folder, std::int64_t rate = 48000)
{
    const fs::path dir = TestFiles::scratch(folder);
    fs::remove_all(dir);
    SongDocument doc = SongDocument::create(dir, "Import");
    doc.song.sampleRate = rate;
    return doc;
}

fs::path sox(const std::string& name, const std::string& format, int rate, int channels, const std::string& synth)
{
    const fs::path dir = TestFiles::scratch("import-sources");
    fs::create_directories(dir);
    const fs::path file = dir / name;
    int status = -1;
    const std::string out = TestFiles::run("sox -n " + format + " -r " + std::to_string(rate) + " -c " +
                                               std::to_string(channels) + " " + TestFiles::quoted(file) + " " + synth,
                                           &status);
    EXPECT_EQ(status, 0) << out;
    return file;
}

std::int64_t peakAt(const std::vector<float>& x)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
        if (std::fabs(x[i]) > std::fabs(x[best]))
            best = i;
    return static_cast<std::int64_t>(best);
}

// The file read whole and, when its rate is not the target's, converted whole in one call of
// libsoxr with the very-high-quality recipe: what an import gives when it holds the whole file.
std::vector<std::vector<float>> convertedWhole(const fs::path& file, double targetRate)
{
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    EXPECT_TRUE(sound) << file;
    if (!sound)
        return {};
    const std::size_t channels = std::size_t(info.channels);
    std::vector<float> in(std::size_t(info.frames) * channels);
    EXPECT_EQ(sf_readf_float(sound, in.data(), info.frames), info.frames);
    sf_close(sound);
    std::int64_t frames = info.frames;
    std::vector<float> out = in;
    if (std::fabs(info.samplerate - targetRate) > 0.5) {
        frames = std::int64_t(std::ceil(targetRate * double(info.frames) / info.samplerate));
        out.assign(std::size_t(frames) * channels, 0.0f);
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
        std::size_t made = 0;
        EXPECT_EQ(soxr_oneshot(info.samplerate, targetRate, unsigned(channels), in.data(), std::size_t(info.frames),
                               nullptr, out.data(), std::size_t(frames), &made, &io, &quality, nullptr),
                  nullptr);
        // The converter's own length is the nearest whole frame; the take's is the next one up.
        EXPECT_LE(std::int64_t(made), frames);
        EXPECT_GE(std::int64_t(made) + 1, frames);
    }
    std::vector<std::vector<float>> result(channels, std::vector<float>(std::size_t(frames)));
    for (std::size_t c = 0; c < channels; ++c)
        for (std::size_t i = 0; i < std::size_t(frames); ++i)
            result[c][i] = out[i * channels + c];
    return result;
}

// The samples a take holds once `samples` are written as one: the writer's 24 bits, read back.
std::vector<float> asTake(const std::vector<float>& samples, const fs::path& scratchFile)
{
    WAVFile::write(scratchFile, {samples}, 48000);
    return WAVFile::read(scratchFile).channels.at(0);
}

// Half a second of a tone at half scale, written through the importer's own reader's library as
// `format` at `rate` (the library may keep a rate of its kind's instead); false when it could not.
bool writeTone(const fs::path& file, int format, int rate = 48000)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* written = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!written) {
        ADD_FAILURE() << file << ": " << sf_strerror(nullptr);
        return false;
    }
    std::vector<float> tone(std::size_t(rate) / 2);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(float(i) * 0.05f);
    const bool whole = sf_writef_float(written, tone.data(), sf_count_t(tone.size())) == sf_count_t(tone.size());
    EXPECT_TRUE(whole) << sf_strerror(written);
    sf_close(written);
    return whole;
}

// MPEG-1 audio of layer I or II, which the library reads and cannot write: 40 frames, mono at 48 kHz
// and 32 kbit/s, each a header and no bits allotted to any band (silence).
void writeSilentMpeg(const fs::path& file, int layer)
{
    const std::size_t frameBytes = layer == 1 ? 32 : 96; // 12 × 32000 ÷ 48000 × 4; 144 × 32000 ÷ 48000
    std::vector<uint8_t> frame(frameBytes, 0);
    frame[0] = 0xFF;
    frame[1] = layer == 1 ? 0xFF : 0xFD; // sync, MPEG-1, the layer, no CRC
    frame[2] = 0x14;                     // 32 kbit/s, 48 kHz
    frame[3] = 0xC0;                     // one channel
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 40; ++i)
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    TestFiles::save(file, bytes);
}

// The frames and rate of a file as its library reads it by name (a Sound Designer II file with its fork).
std::pair<std::int64_t, int> lengthAndRate(const fs::path& file)
{
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound)
        return {0, 0};
    sf_close(sound);
    return {info.frames, info.samplerate};
}

} // namespace

// Every ending the Import panel lists is a kind the importer reads: a file of each, written by the
// reader's own library, imports whole, its tone in its take. The usual kinds are among them; the
// endings of kinds it cannot read untold (raw audio), or of which most files are others (MATLAB's
// data, Musepack), and a text file's are not.
TEST(Importer, EveryEndingTheImportListNamesImports)
{
    const std::vector<std::string> endings = Importer::readableEndings();
    const auto named = [&](const std::string& ending) {
        return std::find(endings.begin(), endings.end(), ending) != endings.end();
    };
    // How a file of each ending is made: the library's kind and its sort, or by hand (layer: 1 or 2).
    struct Kind {
        int format = 0;
        int layer = 0;
    };
    const std::map<std::string, Kind> makers = {
        {"aif", {SF_FORMAT_AIFF | SF_FORMAT_PCM_24}},       {"aifc", {SF_FORMAT_AIFF | SF_FORMAT_FLOAT}},
        {"aiff", {SF_FORMAT_AIFF | SF_FORMAT_PCM_16}},      {"au", {SF_FORMAT_AU | SF_FORMAT_PCM_16}},
        {"snd", {SF_FORMAT_AU | SF_FORMAT_ULAW}},           {"avr", {SF_FORMAT_AVR | SF_FORMAT_PCM_16}},
        {"caf", {SF_FORMAT_CAF | SF_FORMAT_ALAC_16}},       {"flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16}},
        {"htk", {SF_FORMAT_HTK | SF_FORMAT_PCM_16}},        {"iff", {SF_FORMAT_SVX | SF_FORMAT_PCM_16}},
        {"m1a", {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}}, {"mp1", {0, 1}},
        {"mp2", {0, 2}},                                    {"mp3", {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}},
        {"oga", {SF_FORMAT_OGG | SF_FORMAT_VORBIS}},        {"ogg", {SF_FORMAT_OGG | SF_FORMAT_VORBIS}},
        {"opus", {SF_FORMAT_OGG | SF_FORMAT_OPUS}},         {"paf", {SF_FORMAT_PAF | SF_FORMAT_PCM_16}},
        {"pvf", {SF_FORMAT_PVF | SF_FORMAT_PCM_16}},        {"rf64", {SF_FORMAT_RF64 | SF_FORMAT_PCM_16}},
        {"sd2", {SF_FORMAT_SD2 | SF_FORMAT_PCM_16}},        {"sds", {SF_FORMAT_SDS | SF_FORMAT_PCM_16}},
        {"sf", {SF_FORMAT_IRCAM | SF_FORMAT_PCM_16}},       {"voc", {SF_FORMAT_VOC | SF_FORMAT_PCM_16}},
        {"w64", {SF_FORMAT_W64 | SF_FORMAT_PCM_16}},        {"wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16}},
        {"wave", {SF_FORMAT_WAVEX | SF_FORMAT_PCM_24}},     {"wve", {SF_FORMAT_WVE | SF_FORMAT_ALAW}},
        {"xi", {SF_FORMAT_XI | SF_FORMAT_DPCM_16}},
    };
    const fs::path dir = TestFiles::emptyFolder("import-kind-files");
    std::vector<std::string> imported;
    for (const std::string& ending : endings) {
        SCOPED_TRACE(ending);
        const auto maker = makers.find(ending);
        if (maker == makers.end()) {
            ADD_FAILURE() << "the list names ." << ending << ", of which no file is made here";
            continue;
        }
        const fs::path file = dir / ("x." + ending);
        if (maker->second.layer)
            writeSilentMpeg(file, maker->second.layer);
        else if (!writeTone(file, maker->second.format))
            continue;
        const auto [frames, rate] = lengthAndRate(file);
        ASSERT_GT(rate, 0) << "its library does not read what it wrote";
        SongDocument doc = freshSong("import-kinds");
        try {
            const std::vector<Take> takes = Importer::importFile(file, doc);
            ASSERT_EQ(takes.size(), 1u);
            EXPECT_EQ(takes[0].lengthSamples, std::int64_t(std::ceil(double(frames) * 48000.0 / rate)));
            if (!maker->second.layer) {
                const std::vector<float> take = WAVFile::read(doc.audioURL() / takes[0].file).channels.at(0);
                EXPECT_GT(std::fabs(take[std::size_t(peakAt(take))]), 0.4f) << "the tone did not come through";
            }
            imported.push_back(ending);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    std::string list;
    for (const std::string& ending : imported)
        list += (list.empty() ? "" : " ") + ending;
    std::printf("%zu of the %zu endings listed import: %s\n", imported.size(), endings.size(), list.c_str());
    for (const char* usual : {"wav", "aiff", "aif", "flac", "ogg", "opus", "mp3", "caf", "au", "w64"})
        EXPECT_TRUE(named(usual)) << usual;
    for (const char* notRead : {"raw", "txt", "vox", "mat", "mpc"})
        EXPECT_FALSE(named(notRead)) << notRead;
    EXPECT_TRUE(std::is_sorted(endings.begin(), endings.end()));
}

namespace {

void putBig32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(uint8_t(v >> shift));
}

// AppleDouble's entries for the resource fork and the Finder's information.
constexpr uint32_t forkEntry = 2, finderEntry = 9;

// An AppleDouble file as RFC 1740 lays it out: magic, version 2, 16 bytes of filler, the number of
// entries, each entry's id, offset and length, then their bytes in the order given.
std::vector<uint8_t> appleDouble(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& entries)
{
    std::vector<uint8_t> file;
    putBig32(file, 0x00051607);
    putBig32(file, 0x00020000);
    file.resize(file.size() + 16, 0);
    file.push_back(uint8_t(entries.size() >> 8));
    file.push_back(uint8_t(entries.size()));
    uint32_t offset = uint32_t(26 + 12 * entries.size());
    for (const auto& [id, bytes] : entries) {
        putBig32(file, id);
        putBig32(file, offset);
        putBig32(file, uint32_t(bytes.size()));
        offset += uint32_t(bytes.size());
    }
    for (const auto& entry : entries)
        file.insert(file.end(), entry.second.begin(), entry.second.end());
    return file;
}

// The Finder's information of a Sound Designer II file (type and creator, then flags and place), as
// entry 9 holds it: 32 bytes, or as macOS writes it to another disk, 3810 with the file's extended
// attributes behind ("ATTR" and its table).
std::vector<uint8_t> finderInfo(std::size_t size = 32)
{
    std::vector<uint8_t> info{'S', 'd', '2', 'f', 'S', 'd', '2', 'a'};
    info.resize(size, 0);
    if (size > 38)
        std::copy_n("ATTR", 4, info.begin() + 34);
    return info;
}

// The bytes this process has read so far, by any read call, as the kernel counts them.
std::int64_t bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::int64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

} // namespace

// A Sound Designer II file's description is in its resource fork, which is read where a Mac leaves it
// on a disk without forks (FAT, exFAT, SMB: "._name") or a file server keeps it (".AppleDouble/name"),
// bare as the sound file library writes it or in an AppleDouble file, read by its own entry table
// (any order, the Finder's information beside); the sound is the same from each. Without a fork the
// import says so and where it looked; a fork longer than any the Resource Manager makes is refused
// before it is read, and neither the file nor its fork is read unless it is a regular file, so that a
// pipe in either place blocks nothing.
TEST(Importer, ASoundDesignerFileImportsWithItsForkBesideIt)
{
    using Entries = std::vector<std::pair<uint32_t, std::vector<uint8_t>>>;
    constexpr std::int64_t sparseSize = std::int64_t{3} << 29; // 1.5 GiB, no disk under it
    struct Place {
        const fs::path file, beside, server;
    };
    const auto asAppleDouble = [](const std::function<Entries(const std::vector<uint8_t>& fork)>& entries, bool onAServer) {
        return [entries, onAServer](const Place& at) {
            const std::vector<uint8_t> fork = TestFiles::bytes(at.beside);
            fs::remove(at.beside);
            fs::create_directories(at.server.parent_path());
            TestFiles::save(onAServer ? at.server : at.beside, appleDouble(entries(fork)));
        };
    };
    const auto sparse = [](const fs::path& path, const std::vector<uint8_t>& head) {
        TestFiles::save(path, head);
        fs::resize_file(path, std::uintmax_t(sparseSize));
    };
    const std::string refused = "Cannot read Verse DI.sd2";
    const std::string missing = "Cannot read Verse DI.sd2: its resource fork is missing (looked for ._Verse DI.sd2 "
                                "and .AppleDouble/Verse DI.sd2 beside it)";
    struct Case {
        const char* name;
        std::function<void(const Place&)> arrange;
        std::string refusal; // none: it imports, the same sound as with its bare fork beside it
    };
    const Case cases[] = {
        {"its bare fork beside it, as ._x.sd2", [](const Place&) {}, ""},
        {"its bare fork in .AppleDouble",
         [](const Place& at) {
             fs::create_directories(at.server.parent_path());
             fs::rename(at.beside, at.server);
         },
         ""},
        {"AppleDouble ._x.sd2: the Finder's information, then the fork",
         asAppleDouble([&](const auto& fork) { return Entries{{finderEntry, finderInfo()}, {forkEntry, fork}}; }, false), ""},
        {"AppleDouble ._x.sd2: the fork, then the Finder's information",
         asAppleDouble([&](const auto& fork) { return Entries{{forkEntry, fork}, {finderEntry, finderInfo()}}; }, false), ""},
        {"AppleDouble ._x.sd2: the fork alone",
         asAppleDouble([&](const auto& fork) { return Entries{{forkEntry, fork}}; }, false), ""},
        {"AppleDouble ._x.sd2 as macOS writes it: the Finder's information with extended attributes, then the fork",
         asAppleDouble([&](const auto& fork) { return Entries{{finderEntry, finderInfo(3810)}, {forkEntry, fork}}; }, false), ""},
        {"AppleDouble in .AppleDouble: the Finder's information, then the fork",
         asAppleDouble([&](const auto& fork) { return Entries{{finderEntry, finderInfo()}, {forkEntry, fork}}; }, true), ""},
        {"AppleDouble in .AppleDouble: the fork, then the Finder's information",
         asAppleDouble([&](const auto& fork) { return Entries{{forkEntry, fork}, {finderEntry, finderInfo()}}; }, true), ""},
        {"AppleDouble in .AppleDouble, ._x.sd2 holding only the Finder's information",
         [&](const Place& at) {
             asAppleDouble([&](const auto& fork) { return Entries{{finderEntry, finderInfo()}, {forkEntry, fork}}; }, true)(at);
             TestFiles::save(at.beside, appleDouble({{finderEntry, finderInfo()}}));
         },
         ""},
        {"no fork", [](const Place& at) { fs::remove(at.beside); }, missing},
        {"._x.sd2 holding only the Finder's information",
         [](const Place& at) { TestFiles::save(at.beside, appleDouble({{finderEntry, finderInfo()}})); }, missing},
        {"._x.sd2 holding an empty fork",
         [](const Place& at) { TestFiles::save(at.beside, appleDouble({{finderEntry, finderInfo()}, {forkEntry, {}}})); },
         missing},
        {"AppleDouble ._x.sd2 whose fork runs past its end",
         [](const Place& at) {
             std::vector<uint8_t> file = appleDouble({{forkEntry, TestFiles::bytes(at.beside)}});
             file.resize(file.size() - 1);
             TestFiles::save(at.beside, file);
         },
         refused},
        {"a bare fork of 1.5 GiB", [&](const Place& at) { sparse(at.beside, TestFiles::bytes(at.beside)); }, refused},
        {"AppleDouble ._x.sd2 with a fork of 1.5 GiB",
         [&](const Place& at) {
             std::vector<uint8_t> head = appleDouble({{forkEntry, {}}});
             head[34] = uint8_t((sparseSize - 38) >> 24); // its length
             head[35] = uint8_t((sparseSize - 38) >> 16);
             sparse(at.beside, head);
         },
         refused},
        {"a pipe where its fork would be", [](const Place& at) { TestFiles::makePipe(at.beside); }, refused},
        {"a pipe of its name, a fork beside it", [](const Place& at) { TestFiles::makePipe(at.file); }, refused},
    };
    std::vector<std::vector<float>> heard; // with its bare fork beside it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = TestFiles::emptyFolder("import-sd2");
        const Place at{dir / "Verse DI.sd2", dir / "._Verse DI.sd2", dir / ".AppleDouble" / "Verse DI.sd2"};
        ASSERT_TRUE(writeTone(at.file, SF_FORMAT_SD2 | SF_FORMAT_PCM_16, 44100));
        ASSERT_TRUE(fs::is_regular_file(at.beside)) << "the library wrote no fork beside the file";
        c.arrange(at);
        std::string outcome;
        std::vector<std::vector<float>> sound;
        const std::int64_t readBefore = bytesRead();
        const bool returned = TestFiles::returnsBesidePipe(fs::is_fifo(at.file) ? at.file : at.beside, [&] {
            try {
                sound = Importer::decode(at.file, 44100);
            } catch (const std::exception& e) {
                outcome = e.what();
            }
        });
        EXPECT_TRUE(returned) << "the import waited for a writer of the pipe";
        EXPECT_LT(bytesRead() - readBefore, std::int64_t{16} << 20) << "read past the longest fork there is";
        EXPECT_EQ(outcome, c.refusal);
        if (!c.refusal.empty())
            continue;
        if (heard.empty())
            heard = sound;
        EXPECT_EQ(sound.size(), 1u);
        if (sound.size() != 1)
            continue;
        EXPECT_EQ(sound[0].size(), 22050u);
        EXPECT_TRUE(sound == heard) << "not the sound its bare fork gives";
    }
    // The song takes it too, at its own rate.
    const fs::path file = TestFiles::emptyFolder("import-sd2") / "Verse DI.sd2";
    ASSERT_TRUE(writeTone(file, SF_FORMAT_SD2 | SF_FORMAT_PCM_16, 44100));
    asAppleDouble([&](const auto& fork) { return Entries{{forkEntry, fork}, {finderEntry, finderInfo()}}; },
                  false)({file, file.parent_path() / "._Verse DI.sd2",
                          file.parent_path() / ".AppleDouble" / "Verse DI.sd2"});
    SongDocument doc = freshSong("import-sd2-song");
    const std::vector<Take> takes = Importer::importFile(file, doc);
    ASSERT_EQ(takes.size(), 1u);
    EXPECT_EQ(takes[0].lengthSamples, 24000);
}

TEST(Importer, FormatsRatesAndChannels)
{
    struct Case {
        const char* ext;
        const char* format;
    };
    const Case formats[] = {{"wav", "-b 16"}, {"wav", "-b 24"}, {"wav", "-e floating-point -b 32"},
                            {"aiff", "-b 16"}, {"flac", "-b 24"},  {"ogg", ""}};
    const int rates[] = {44100, 48000, 96000};
    int n = 0;
    fs::create_directories(TestFiles::scratch("import-sources"));
    for (const Case& f : formats)
        for (const int rate : rates) {
            const int channels = 1 + (n++ % 4);
            SCOPED_TRACE(std::string(f.ext) + " " + f.format + " at " + std::to_string(rate) + ", " +
                         std::to_string(channels) + " channels");
            const fs::path file = TestFiles::scratch("import-sources") / ("imp" + std::to_string(n) + "." + f.ext);
            int status = -1;
            SongDocument doc = freshSong("import-formats");
            // One second of silence with an impulse at 0.25 s, then converted by sox.
            std::vector<std::vector<float>> impulse(static_cast<std::size_t>(channels),
                                                    std::vector<float>(static_cast<std::size_t>(rate), 0.0f));
            for (auto& c : impulse)
                c[static_cast<std::size_t>(rate / 4)] = 0.9f;
            const fs::path wav = TestFiles::scratch("import-sources") / ("impulse" + std::to_string(n) + ".wav");
            WAVFile::write(wav, impulse, rate);
            const std::string conv = TestFiles::run("sox " + TestFiles::quoted(wav) + " " + f.format + " " +
                                                        TestFiles::quoted(file),
                                                    &status);
            ASSERT_EQ(status, 0) << conv;

            const auto takes = Importer::importFile(file, doc);
            ASSERT_EQ(takes.size(), static_cast<std::size_t>(channels));
            const std::int64_t expected = 48000; // ⌈rate × 48000 ÷ rate⌉: one second
            for (const Take& take : takes) {
                EXPECT_EQ(take.startSample, 0);
                EXPECT_EQ(take.kind, "import");
                EXPECT_EQ(take.lengthSamples, expected);
                const auto audio = WAVFile::read(doc.audioURL() / take.file);
                EXPECT_EQ(audio.info.frames, expected);
                EXPECT_NEAR(static_cast<double>(peakAt(audio.channels[0])), 12000.0, 1.0);
            }
            doc.save();
            const SongDocument back = SongDocument::open(doc.url);
            EXPECT_EQ(back.song.takes.size(), takes.size());
            EXPECT_EQ(back.song.tracks.size(), static_cast<std::size_t>(channels));
        }
}

TEST(Importer, NamesTracksAndFiles)
{
    SongDocument doc = freshSong("import-names");
    doc.song.tracks[0].armed = true;
    const fs::path stereo = sox("Guitar DI.wav", "-b 24", 48000, 2, "synth 0.1 sine 300");
    const auto takes = Importer::importFile(stereo, doc);
    ASSERT_EQ(takes.size(), 2u);
    EXPECT_EQ(doc.song.tracks[0].name, "Guitar DI L");
    EXPECT_EQ(doc.song.tracks[1].name, "Guitar DI R");
    EXPECT_FALSE(doc.song.tracks[0].armed);
    EXPECT_EQ(takes[0].file, "T01-guitar-di-l-import.wav");
    EXPECT_EQ(takes[1].file, "T02-guitar-di-r-import.wav");
    EXPECT_EQ(takes[0].createdAt.time_since_epoch().count() % 1, 0);

    const fs::path four = sox("Room.wav", "-b 16", 48000, 4, "synth 0.1 sine 300");
    const auto quad = Importer::importFile(four, doc);
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_EQ(doc.song.tracks[2].name, "Room L");
    EXPECT_EQ(doc.song.tracks[4].name, "Room 3");
    EXPECT_EQ(doc.song.tracks[5].name, "Room 4");

    // A leftover file of the same name is never replaced.
    const fs::path mono = sox("Bass.wav", "-b 24", 48000, 1, "synth 0.1 sine 80");
    TestFiles::save(doc.audioURL() / "T07-bass-import.wav", {1, 2, 3});
    TestFiles::save(doc.audioURL() / "T07-bass-import2.wav", {1, 2, 3});
    EXPECT_EQ(Importer::importFile(mono, doc).at(0).file, "T07-bass-import3.wav");
    EXPECT_EQ(TestFiles::bytes(doc.audioURL() / "T07-bass-import.wav"), (std::vector<uint8_t>{1, 2, 3}));

    // A file named in bytes that are not UTF-8 (from another system): its track as the name reads,
    // with the replacement mark, and the song saved opens again.
    const fs::path named = mono.parent_path() / "bad\xff\xfe.wav";
    fs::copy_file(mono, named, fs::copy_options::overwrite_existing);
    const auto odd = Importer::importFile(named, doc);
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(doc.song.track(odd[0].track)->name, "bad\uFFFD\uFFFD");
    EXPECT_EQ(odd[0].file, "T08-bad-import.wav");
    doc.save();
    EXPECT_EQ(SongDocument::open(doc.url).song.track(odd[0].track)->name, "bad\uFFFD\uFFFD");
}

TEST(Importer, RefusalsChangeNothing)
{
    SongDocument doc = freshSong("import-refusals");
    const fs::path text = TestFiles::scratch("import-sources") / "notes.txt";
    fs::create_directories(text.parent_path());
    TestFiles::save(text, {'h', 'e', 'l', 'l', 'o', '\n'});
    const Song before = doc.song;
    try {
        Importer::importFile(text, doc);
        ADD_FAILURE() << "a text file was imported";
    } catch (const ImportError& e) {
        EXPECT_EQ(e.kind(), ImportError::Kind::unreadable);
        EXPECT_STREQ(e.what(), "Cannot read notes.txt");
    }
    EXPECT_EQ(doc.song, before);
    EXPECT_THROW(Importer::importFile(TestFiles::scratch("import-sources") / "missing.wav", doc), ImportError);

    const fs::path mono = sox("m.wav", "-b 16", 48000, 1, "synth 0.05 sine 80");
    const fs::path stereo = sox("s.wav", "-b 16", 48000, 2, "synth 0.05 sine 80");
    while (doc.song.canAddTrack())
        doc.song.addTrack();
    for (const Track& t : doc.song.tracks)
        if (t.id != 16)
            doc.song.takes.push_back(Take(t.id, "x.wav", 0, 10));
    const Song almostFull = doc.song;
    try {
        Importer::importFile(stereo, doc);
        ADD_FAILURE();
    } catch (const ImportError& e) {
        EXPECT_STREQ(e.what(), "That needs 2 empty tracks; 1 is empty.");
    }
    EXPECT_EQ(doc.song, almostFull);
    EXPECT_EQ(Importer::importFile(mono, doc).size(), 1u);
    try {
        Importer::importFile(mono, doc);
        ADD_FAILURE();
    } catch (const ImportError& e) {
        EXPECT_STREQ(e.what(), "That needs 1 empty track; 0 are empty.");
    }
}

TEST(Importer, RatesWithinHalfAHertzAreNotConverted)
{
    const fs::path file = sox("r.wav", "-b 24", 48000, 1, "synth 0.5 sine 300");
    EXPECT_EQ(Importer::decode(file, 48000.4).at(0).size(), 24000u);
    EXPECT_EQ(Importer::decode(file, 44100).at(0).size(), 22050u);
    EXPECT_EQ(Importer::decode(file, 96000).at(0).size(), 48000u);
}

TEST(Importer, RefusesFilesHoldingSamplesThatAreNotNumbers)
{
    const fs::path dir = TestFiles::scratch("import-not-numbers");
    fs::create_directories(dir);
    for (const auto& odd : NotNumberAudio::oddSamples) {
        const std::vector<float> samples = NotNumberAudio::signal(odd.value, 44100);
        for (const bool stereo : {false, true}) {
            const fs::path file = dir / (std::string("Night Drive Bass ") + odd.name + (stereo ? " stereo" : "") + ".wav");
            NotNumberAudio::writeFloatWAV(file, stereo ? std::vector<std::vector<float>>{samples, samples} : std::vector<std::vector<float>>{samples}, 44100);
            SongDocument doc = freshSong("import-not-numbers-song");
            const Song before = doc.song;
            try {
                Importer::importFile(file, doc);
                ADD_FAILURE() << file << " was imported";
            } catch (const ImportError& e) {
                EXPECT_EQ(e.kind(), ImportError::Kind::notNumbers);
                EXPECT_EQ(std::string(e.what()), file.filename().string() + " holds samples that are not numbers.");
            }
            EXPECT_EQ(doc.song, before);
            EXPECT_TRUE(TestFiles::entries(doc.audioURL()).empty());
        }
    }
}

TEST(Importer, TellsHowFarAFileIsAndAStopLeavesNothing)
{
    // Three seconds of stereo at 44.1 kHz: read, converted and written in several blocks each.
    const fs::path dir = TestFiles::emptyFolder("import-watch");
    const fs::path file = dir / "Long Take.wav";
    std::vector<std::vector<float>> stereo(2, std::vector<float>(3 * 44100));
    for (std::size_t i = 0; i < stereo[0].size(); ++i)
        stereo[0][i] = stereo[1][i] = 0.3f * std::sin(float(i) * 0.05f);
    WAVFile::write(file, stereo, 44100);

    {
        SongDocument doc = freshSong("import-watch-song");
        std::vector<double> seen;
        Importer::Watch watch{[&](double fraction) { seen.push_back(fraction); }, nullptr};
        ASSERT_EQ(Importer::importFile(file, doc, watch).size(), 2u);
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_EQ(seen.back(), 1.0);
        EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](double f) { return f > 0 && f < 1; }), 6);
    }

    struct Case {
        const char* when;
        double stopAt;
    };
    // Each block of the file is read, converted and written into both takes before the next is
    // read: a stop before the first block, in the first and in the last leaves nothing.
    const Case cases[] = {{"before the first block", 0.0}, {"in the first block", 0.3}, {"in the last block", 0.95}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        SongDocument doc = freshSong("import-stop-song");
        const Song before = doc.song;
        const std::vector<std::string> files = TestFiles::entries(doc.audioURL());
        RenderCancel cancel;
        Importer::Watch watch{[&](double fraction) {
                                  if (fraction >= c.stopAt)
                                      cancel.cancel();
                              },
                              &cancel};
        try {
            Importer::importFile(file, doc, watch);
            ADD_FAILURE() << "the import ran to its end";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.kind(), ImportError::Kind::stopped);
            EXPECT_STREQ(e.what(), "Import stopped.");
        }
        EXPECT_EQ(doc.song, before);
        EXPECT_EQ(TestFiles::entries(doc.audioURL()), files);
    }
}

TEST(Importer, ConvertsAsItWritesWithTheSamplesOfAWholeFileConversion)
{
    // Lengths of a whole number of the importer's blocks and of none, more channels than one, up
    // and down in rate and not at all, 24-bit and float files: every take holds the samples that
    // the whole file read and converted in one go gives.
    struct Case {
        const char* what;
        int fileRate;
        std::int64_t songRate;
        int channels;
        std::int64_t frames;
        bool floats;
    };
    const Case cases[] = {{"up, two whole blocks", 44100, 48000, 1, 2 * 65536, false},
                          {"down, stereo, a block and a piece", 48000, 44100, 2, 100003, true},
                          {"halved, over two blocks", 96000, 48000, 1, 140001, false},
                          {"unconverted, three channels", 48000, 48000, 3, 140001, true}};
    const fs::path dir = TestFiles::emptyFolder("import-blocks");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<float>> channels(std::size_t(c.channels), std::vector<float>(std::size_t(c.frames)));
        std::uint32_t noise = 5;
        for (std::size_t ch = 0; ch < channels.size(); ++ch)
            for (std::size_t i = 0; i < channels[ch].size(); ++i) {
                noise = noise * 1664525u + 1013904223u;
                const double t = double(i) / c.fileRate;
                channels[ch][i] = float(0.4 * std::sin(2 * M_PI * (200 + 3000 * t) * t + double(ch))) +
                                  float(int32_t(noise >> 8) - (1 << 23)) / float(1 << 26);
            }
        const fs::path file = dir / (std::string(c.what) + ".wav");
        if (c.floats)
            NotNumberAudio::writeFloatWAV(file, channels, c.fileRate);
        else
            WAVFile::write(file, channels, c.fileRate);
        const std::vector<std::vector<float>> want = convertedWhole(file, double(c.songRate));
        ASSERT_EQ(want.size(), channels.size());

        SongDocument doc = freshSong("import-blocks-song", c.songRate);
        const std::vector<Take> takes = Importer::importFile(file, doc);
        ASSERT_EQ(takes.size(), want.size());
        for (std::size_t ch = 0; ch < takes.size(); ++ch) {
            SCOPED_TRACE("channel " + std::to_string(ch + 1));
            EXPECT_EQ(takes[ch].lengthSamples, std::int64_t(want[ch].size()));
            const std::vector<float> got = WAVFile::read(doc.audioURL() / takes[ch].file).channels.at(0);
            const std::vector<float> expected = asTake(want[ch], dir / "expected.wav");
            ASSERT_EQ(got.size(), expected.size());
            std::size_t differ = 0;
            for (std::size_t i = 0; i < got.size(); ++i)
                differ += got[i] != expected[i];
            EXPECT_EQ(differ, 0u);
        }
    }
}

namespace {

// The Kaiser window of `n` points: at β = 20 its side lobes lie some 190 dB down, far below what
// is measured through it.
std::vector<double> kaiser(std::size_t n, double beta)
{
    const auto i0 = [](double x) {
        double sum = 1, term = 1;
        for (int k = 1; k < 200 && term > 1e-20 * sum; ++k) {
            term *= (x / (2 * k)) * (x / (2 * k));
            sum += term;
        }
        return sum;
    };
    std::vector<double> w(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double r = 2.0 * double(i) / double(n - 1) - 1.0;
        w[i] = i0(beta * std::sqrt(std::max(0.0, 1 - r * r))) / i0(beta);
    }
    return w;
}

// The magnitude spectrum (bins 0…n/2) of `n` samples from `at`, through the window.
std::vector<double> spectrum(const std::vector<float>& x, std::size_t at, const std::vector<double>& window,
                             const Platform::DSP::FFT& fft)
{
    const std::size_t n = window.size();
    std::vector<double> re(n), im(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        re[i] = double(x[at + i]) * window[i];
    fft.forward(re.data(), im.data());
    std::vector<double> magnitude(n / 2 + 1);
    for (std::size_t k = 0; k < magnitude.size(); ++k)
        magnitude[k] = std::hypot(re[k], im[k]);
    return magnitude;
}

double dB(double ratio) { return 20 * std::log10(std::max(ratio, 1e-30)); }

} // namespace

// A full-scale 20 kHz sine and a sweep from 20 Hz to just under the file's Nyquist frequency,
// 44.1 kHz up and 96 kHz down to a 48 kHz song. The takes hold libsoxr's own whole-file conversion
// with the same recipe, to 1 LSB of 24 bits at most; in the converted floats, before the takes'
// rounding, every product that is not the signal itself (an alias of what lies above the song's
// Nyquist frequency, an image of the file's band, or any other) lies below −120 dB of the signal.
// The sweep is linear, so each 43 ms frame of the song holds a known band of it; the sine's band
// is its window's main lobe.
TEST(Importer, ConvertsLikeLibsoxrWithAliasesAndImagesBelow120dB)
{
    struct Case {
        const char* what;
        int fileRate;
        bool sweep;
    };
    const Case cases[] = {{"sine from 44.1 kHz", 44100, false}, {"sine from 96 kHz", 96000, false},
                          {"sweep from 44.1 kHz", 44100, true}, {"sweep from 96 kHz", 96000, true}};
    constexpr double songRate = 48000, seconds = 8, sine = 20000, sweepLevel = 0.9;
    const fs::path dir = TestFiles::emptyFolder("import-quality");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double top = 0.99 * c.fileRate / 2; // where the sweep ends
        const auto frequency = [&](double t) { return c.sweep ? 20 + (top - 20) * t / seconds : sine; };
        std::vector<float> samples(std::size_t(seconds * c.fileRate));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double t = double(i) / c.fileRate;
            samples[i] = c.sweep ? float(sweepLevel * std::sin(2 * M_PI * (20 * t + (top - 20) * t * t / (2 * seconds))))
                                 : float(std::sin(2 * M_PI * sine * t));
        }
        const fs::path file = dir / (std::string(c.what) + ".wav");
        NotNumberAudio::writeFloatWAV(file, {samples}, c.fileRate);

        // The takes, read back, beside the peer's conversion as a take would hold it.
        SongDocument doc = freshSong("import-quality-song", std::int64_t(songRate));
        const std::vector<Take> takes = Importer::importFile(file, doc);
        ASSERT_EQ(takes.size(), 1u);
        const std::vector<float> got = WAVFile::read(doc.audioURL() / takes[0].file).channels.at(0);
        const std::vector<float> expected = asTake(convertedWhole(file, songRate).at(0), dir / "expected.wav");
        ASSERT_EQ(got.size(), expected.size());
        double largest = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
            largest = std::max(largest, std::fabs(double(got[i]) - double(expected[i])) * 8388608.0);
        EXPECT_LE(largest, 1.0);

        const std::vector<float> converted = Importer::decode(file, songRate).at(0);
        ASSERT_EQ(converted.size(), got.size());
        constexpr std::size_t n = 2048;
        const std::vector<double> window = kaiser(n, 20);
        const Platform::DSP::FFT fft(n);
        const double hz = songRate / double(n); // a bin
        const double lobe = 10 * hz;            // the window's main lobe and some, each side
        // The signal's level: a passband frame's strongest bin (each frame of the sweep holds
        // about as much of it as the next).
        std::vector<double> levels;
        double worst = 0, worstAt = 0;
        struct Frame {
            double low, high; // the signal's band, Hz
            std::vector<double> bins;
        };
        std::vector<Frame> frames;
        // The files' first and last tenth of a second hold the filter's start and end, not its products.
        for (std::size_t at = std::size_t(0.1 * songRate); at + n + std::size_t(0.1 * songRate) < converted.size(); at += n / 2) {
            const double f0 = frequency(double(at) / songRate), f1 = frequency(double(at + n) / songRate);
            Frame frame{std::max(0.0, f0 - lobe), std::min(songRate / 2, f1 + lobe), spectrum(converted, at, window, fft)};
            if (!c.sweep || f1 < 0.8 * songRate / 2) {
                double peak = 0;
                for (std::size_t k = 0; k < frame.bins.size(); ++k)
                    if (double(k) * hz >= frame.low && double(k) * hz <= frame.high)
                        peak = std::max(peak, frame.bins[k]);
                levels.push_back(peak);
            }
            frames.push_back(std::move(frame));
        }
        ASSERT_FALSE(levels.empty());
        std::nth_element(levels.begin(), levels.begin() + std::ptrdiff_t(levels.size() / 2), levels.end());
        const double level = levels[levels.size() / 2];
        for (const Frame& frame : frames)
            for (std::size_t k = 0; k < frame.bins.size(); ++k) {
                const double f = double(k) * hz;
                if (f >= frame.low && f <= frame.high)
                    continue;
                if (frame.bins[k] > worst) {
                    worst = frame.bins[k];
                    worstAt = f;
                }
            }
        const double products = dB(worst / level);
        EXPECT_LT(products, -120.0) << "at " << worstAt << " Hz";
        std::cout << c.what << ": largest difference to libsoxr " << largest << " LSB of 24 bits; products "
                  << products << " dB at " << worstAt << " Hz" << std::endl;
    }
}
