#include "RuruvavOzed/Boards/RenderCancel.h"
#include "RuruvavOzed/Export/ExportClaim.h"
#include "RuruvavOzed/Export/ExportError.h"
#include "RuruvavOzed/Export/Loudness.h"
#include "RuruvavOzed/Export/SongExporter.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/LockFile.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include "RuruvavOzed/tests/TestFiles.h"
#include "tools/testing/FlockAnswers.h"
#include "ExportBuses.h"
#include "SamplePrint.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <dlfcn.h>
#include <string_view>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

const std::string keysName = "Keys & \"Co\" <1>";

// A pedal slot that changes the sound (any component but a flat EQ).
Board driveBoard(const std::string& name, const std::string& pedal)
{
    const EffectComponent drive{EffectComponent::code("aufx"), EffectComponent::code("Sdrv"),
                                EffectComponent::code("Oxbn")};
    return Board(name, {BoardSlot{QUuid::createUuid(), pedal, drive, {}, true}});
}

// A song whose takes are made by sox, two seconds each, so the export is three bars (6 s) long.
SongDocument soxSong(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& tracks)
{
    const fs::path dir = TestFiles::scratch(folder);
    fs::remove_all(dir);
    SongDocument doc = SongDocument::create(dir, "Night / Drive");
    doc.song = Song("Night / Drive", static_cast<std::int64_t>(tracks.size()));
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        Track& t = doc.song.tracks[i];
        t.name = tracks[i].first;
        const std::string file = "T0" + std::to_string(t.id) + ".wav";
        int status = -1;
        const std::string out = TestFiles::run("sox -n -r 48000 -b 24 -c 1 " + TestFiles::quoted(doc.audioURL() / file) +
                                                   " synth 2 " + tracks[i].second,
                                               &status);
        EXPECT_EQ(status, 0) << out;
        doc.song.takes.push_back(Take(t.id, file, 0, 96000));
    }
    doc.save();
    return doc;
}

// What `work` gives, run in a child process of its own (which it may end itself), and how the
// child ended: exit status 0 once it has said it.
std::string inChild(const std::function<std::string()>& work, int& status)
{
    int said[2];
    if (::pipe(said) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        ::close(said[0]);
        const std::string text = work();
        _exit(::write(said[1], text.data(), text.size()) == ssize_t(text.size()) ? 0 : 2);
    }
    ::close(said[1]);
    std::string text;
    char chunk[256];
    for (ssize_t n; (n = ::read(said[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, std::size_t(n));
    ::close(said[0]);
    ::waitpid(child, &status, 0);
    return text;
}

SongDocument fixtureSong(const std::string& folder)
{
    SongDocument doc = soxSong(folder, {{"Kick", "sine 55 gain -6"},
                                        {"Snare", "pinknoise gain -18"},
                                        {"Bass", "sine 82 gain -10"},
                                        {"Guitar", "square 196 gain -20"},
                                        {"Vox", "sine 440 gain -14"},
                                        {keysName, "triangle 330 gain -16"}});
    Song& s = doc.song;
    s.tracks[0].role = TrackRole::kick;
    s.tracks[4].room = 0.3;
    s.tracks[4].setRide(RideParam::level, {{0, 0.0}, {192000, -6.0}});
    s.tracks[5].plate = 0.4;
    s.tracks[5].pan = 0.3;
    s.attach(driveBoard("Crunch", "Warm Drive"), s.tracks[3].id);
    OxbaneTestSupport::addExportBuses(s);
    return doc;
}

const Exporter::Print halved = OxbaneTestSupport::samplePrint([](float x) { return x * 0.5f; });

std::string tool(const std::string& command)
{
    int status = -1;
    std::string out = TestFiles::run(command, &status);
    EXPECT_EQ(status, 0) << command << "\n" << out;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

double ebur128Loudness(const fs::path& wav)
{
    const auto contents = WAVFile::read(wav);
    ebur128_state* st = ebur128_init(static_cast<unsigned>(contents.channels.size()),
                                     static_cast<unsigned long>(contents.info.sampleRate), EBUR128_MODE_I);
    std::vector<float> frames;
    for (std::size_t i = 0; i < contents.channels[0].size(); ++i)
        for (const auto& c : contents.channels)
            frames.push_back(c[i]);
    ebur128_add_frames_float(st, frames.data(), contents.channels[0].size());
    double lufs = 0;
    ebur128_loudness_global(st, &lufs);
    ebur128_destroy(&st);
    return lufs;
}

} // namespace

TEST(SongExporter, FixtureSongCheckedFromOutside)
{
    SongDocument doc = fixtureSong("export-fixture");
    ExportOptions options;
    options.stems = ExportStems::both;
    options.withoutVocals = {doc.song.tracks[4].id};
    options.distroKid = true;
    const ExportResult r = Exporter::exportSong(doc, ExportPreset::pellor, true, options, halved);

    const std::string name = "Talvek - Night - Drive - 120 bpm - 4-4 - r1";
    EXPECT_EQ(r.folder, doc.exportsURL() / name);
    EXPECT_EQ(r.revision, 1);
    EXPECT_EQ(r.frames, 288000);
    EXPECT_EQ(TestFiles::entries(doc.exportsURL()), (std::vector<std::string>{name, name + ".zip"}));
    std::vector<std::string> wavs;
    for (const auto& url : r.audioFiles)
        wavs.push_back(url.filename().string());
    EXPECT_EQ(wavs, (std::vector<std::string>{"01 Click.wav", "02 Kick.wav", "03 Snare.wav", "04 Bass.wav",
                                              "05 Guitar.wav", "05 Guitar (dry).wav", "06 Vox.wav",
                                              "07 Keys & -Co- -1-.wav", "Room return.wav", "Plate return.wav",
                                              "Reference mix.wav", "Reference mix (no vocals).wav",
                                              "Night - Drive - DistroKid.wav"}));

    for (const auto& url : r.audioFiles) {
        SCOPED_TRACE(url.filename().string());
        const std::string q = TestFiles::quoted(url);
        EXPECT_EQ(tool("soxi -b " + q), "24");
        EXPECT_EQ(tool("soxi -r " + q), "48000");
        const bool stereo = url.filename().string().find("return") != std::string::npos ||
                            url.filename().string().find("mix") != std::string::npos ||
                            url.filename().string().find("DistroKid") != std::string::npos;
        EXPECT_EQ(tool("soxi -c " + q), stereo ? "2" : "1");
        EXPECT_EQ(tool("soxi -s " + q), "288000");
    }

    // The reference mix against an independent meter, and against what the loudness reader makes of the package.
    ASSERT_TRUE(r.masterGain.has_value());
    ASSERT_TRUE(r.masterLoudness && r.masterLoudness->integratedLUFS);
    const double outside = ebur128Loudness(r.folder / "Reference mix.wav");
    EXPECT_NEAR(outside, *r.masterLoudness->integratedLUFS, 0.1);
    EXPECT_NEAR(*Loudness::measure(r.folder).integratedLUFS, *r.masterLoudness->integratedLUFS, 0.1);
    EXPECT_NEAR(outside, -14, 1.0);
    EXPECT_EQ(WAVFile::read(r.folder / "Reference mix.wav").channels,
              WAVFile::read(*r.distroKid).channels);

    // The Live Set.
    ASSERT_TRUE(r.liveSet);
    const std::string als = TestFiles::quoted(*r.liveSet);
    tool("gzip -t " + als);
    tool("gzip -dc " + als + " | xmllint --noout -");
    const std::string xpath = "gzip -dc " + als + " | xmllint --xpath ";
    EXPECT_EQ(tool(xpath + "'count(//Tracks/AudioTrack)' -"), "12");
    EXPECT_EQ(tool(xpath + "'string(//MasterTrack//Tempo/Manual/@Value)' -"), "120");
    EXPECT_EQ(tool(xpath + "'string(//NextPointeeId/@Value)' -"), std::to_string(39 + 26 * 12));
    EXPECT_EQ(tool(xpath + "'string(//AudioTrack[8]/Name/EffectiveName/@Value)' -"), keysName);
    EXPECT_EQ(tool(xpath + "'string(//AudioTrack[6]/DeviceChain/Mixer/Speaker/Manual/@Value)' -"), "false");
    EXPECT_EQ(tool(xpath + "'string(//AudioTrack[7]//Name/EffectiveName/@Value)' -"), "Vox");
    // 0 dB to −6 dB over eight beats: the initial event, a point per beat and the last point.
    EXPECT_EQ(tool(xpath + "'count(//AudioTrack[7]/AutomationEnvelopes//FloatEvent)' -"), "10");

    // Tempo map, zip, song sheet and facts.
    const std::string midi = tool("midicsv " + TestFiles::quoted(r.folder / "Night - Drive tempo.mid"));
    EXPECT_NE(midi.find("Tempo, 500000"), std::string::npos) << midi;
    EXPECT_NE(midi.find("Time_signature, 4, 2"), std::string::npos) << midi;
    ASSERT_TRUE(r.zip);
    tool("unzip -tq " + TestFiles::quoted(*r.zip));
    const std::string listing = tool("unzip -Z1 " + TestFiles::quoted(*r.zip));
    std::istringstream lines(listing);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_EQ(line.rfind(name + "/", 0), 0u) << line;
    EXPECT_EQ(count, 1 + 13 + 4); // the folder, the WAVs, the tempo map, the set, SONG.txt, song.json

    const auto facts = Exporter::Facts::fromJSON(nlohmann::json::parse(AtomicFile::read(r.folder / "song.json")));
    EXPECT_EQ(facts.files.front(), "Night - Drive.als");
    EXPECT_EQ(facts.files.back(), "Night - Drive tempo.mid");
    EXPECT_EQ(facts.bars, 3);
    EXPECT_EQ(facts.noVocalsMix, Exporter::noVocalsName);
    const std::string sheet = AtomicFile::read(r.folder / "SONG.txt");
    EXPECT_NE(sheet.find("Guitar \u2014 Crunch (Warm Drive)"), std::string::npos);
    EXPECT_NE(sheet.find("Reference mix (no vocals).wav is the reference mix without Vox:"), std::string::npos);
    EXPECT_NE(sheet.find("Drum bus: Kick, Snare \u2014 "), std::string::npos) << sheet;
}

TEST(SongExporter, ALeftOutDrumTrackIsNotHeardThroughTheSharedDrumBus)
{
    const std::vector<std::pair<std::string, std::string>> tracks = {
        {"Kick", "sine 55 gain -6"}, {"Snare", "square 180 gain -12"}, {"Bass", "sine 82 gain -10"}};
    const auto configure = [](SongDocument& doc) {
        Master drums = Master::defaultDrumBus();
        drums.on = true;
        drums.glue = 6;
        doc.song.setDrumBus(drums);
    };
    SongDocument withKick = soxSong("export-nv-a", tracks);
    configure(withKick);
    ExportOptions options;
    options.withoutVocals = {withKick.song.tracks[0].id};
    const ExportResult a = Exporter::exportSong(withKick, ExportPreset::pellor, false, options);

    SongDocument muted = soxSong("export-nv-b", tracks);
    configure(muted);
    muted.song.tracks[0].muted = true;
    const ExportResult b = Exporter::exportSong(muted, ExportPreset::pellor, false, ExportStems::both);

    ASSERT_TRUE(a.noVocalsMix);
    EXPECT_EQ(WAVFile::read(*a.noVocalsMix).channels, WAVFile::read(b.folder / "Reference mix.wav").channels);
    EXPECT_NE(WAVFile::read(*a.noVocalsMix).channels, WAVFile::read(a.folder / "Reference mix.wav").channels);
}

TEST(SongExporter, RevisionsAndNothingRecorded)
{
    SongDocument doc = soxSong("export-revisions", {{"Bass", "sine 82"}});
    SongDocument empty = doc;
    empty.song.takes.clear();
    EXPECT_THROW(Exporter::exportSong(empty, ExportPreset::pellor, true, ExportStems::both), ExportError);
    EXPECT_FALSE(fs::exists(doc.exportsURL() / "Talvek - Night - Drive - 120 bpm - 4-4 - r1"));

    EXPECT_EQ(Exporter::exportSong(doc, ExportPreset::pellor, false, ExportStems::both).revision, 1);
    const auto r2 = Exporter::exportSong(doc, ExportPreset::pellor, false, ExportStems::both);
    EXPECT_EQ(r2.revision, 2);
    EXPECT_EQ(Exporter::exportSong(doc, ExportPreset::pellor, false, ExportStems::both).revision, 3);
    fs::remove_all(doc.exportsURL() / "Talvek - Night - Drive - 120 bpm - 4-4 - r1");
    EXPECT_EQ(Exporter::exportSong(doc, ExportPreset::pellor, false, ExportStems::both).revision, 1);

    doc.song.bpm = 92.5;
    const auto mix = Exporter::exportSong(doc, ExportPreset::mix, false, ExportStems::both);
    EXPECT_EQ(mix.folder.filename(), "Talvek - Night - Drive - 92.5 bpm - 4-4 - mix - r1");
    EXPECT_EQ(mix.audioFiles, std::vector<fs::path>{mix.folder / "01 Bass.wav"});
    EXPECT_FALSE(mix.liveSet || mix.masterLoudness || mix.zip);
}

TEST(SongExporter, AFailedExportLeavesNothingBehind)
{
    SongDocument doc = soxSong("export-failure", {{"A", "sine 100"}, {"B", "sine 200"}, {"C", "sine 300"}});
    for (Track& t : doc.song.tracks)
        doc.song.attach(driveBoard("B", "Drive"), t.id);
    int calls = 0;
    const Exporter::Print failing = [&](const Track& t, std::int64_t length,
                                        Exporter::DryAudio dry) -> Exporter::TrackPrint {
        Exporter::TrackPrint print = halved(t, length, std::move(dry));
        if (++calls < 3)
            return print;
        // The third board fails half-way through its print.
        return [print, length, done = std::int64_t(0)](std::size_t frames, float* out) mutable {
            done += static_cast<std::int64_t>(frames);
            if (done > length / 2)
                throw std::runtime_error("The board could not print");
            print(frames, out);
        };
    };
    EXPECT_THROW(Exporter::exportSong(doc, ExportPreset::pellor, true, ExportOptions{}, failing), std::runtime_error);
    EXPECT_EQ(TestFiles::entries(doc.exportsURL()), std::vector<std::string>{});

    // A disk that fills up half-way: the write fails (SIGXFSZ ignored, so write reports EFBIG).
    // The song is 288000 frames: a mono stem takes 864686 bytes, a stereo one 1728686, a board's
    // print kept on disk 1152000 and a mix kept on disk 2304000, so each limit stops a different file.
    struct FullDisk {
        rlim_t bytes;
        const char* failing;
    };
    for (const FullDisk& disk : {FullDisk{300000, "01 Click.wav"}, FullDisk{1000000, "scratch file"},
                                 FullDisk{2000000, "scratch file"}}) {
        int status = 0;
        const std::string text = inChild(
            [&] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{disk.bytes, disk.bytes};
                setrlimit(RLIMIT_FSIZE, &limit);
                try {
                    Exporter::exportSong(doc, ExportPreset::pellor, true, ExportOptions{}, halved);
                } catch (const std::exception& error) {
                    return std::string(error.what());
                }
                _exit(1);
            },
            status);
        ASSERT_TRUE(WIFEXITED(status)) << disk.bytes;
        EXPECT_EQ(WEXITSTATUS(status), 0) << disk.bytes << ": the export did not fail";
        EXPECT_NE(text.find(disk.failing), std::string::npos) << disk.bytes << ": " << text;
        EXPECT_NE(text.find("File too large"), std::string::npos) << disk.bytes << ": " << text;
        EXPECT_EQ(TestFiles::entries(doc.exportsURL()), std::vector<std::string>{}) << disk.bytes;
    }

    const auto next = Exporter::exportSong(doc, ExportPreset::pellor, true, ExportStems::both);
    EXPECT_EQ(next.revision, 1);
    EXPECT_TRUE(next.zip);
}

namespace {

// An export in a child process that tells us through `ready` when it is half-way and then waits
// there, holding its partial folder, until it is killed.
pid_t exportThatStopsHalfWay(const SongDocument& doc)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        ::close(ready[0]);
        bool told = false;
        const auto halfWay = [&](double) {
            if (told)
                return;
            told = true;
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1)
                _exit(2);
            for (;;)
                ::pause();
        };
        try {
            Exporter::exportSong(doc, ExportPreset::pellor, true, ExportOptions{}, {}, halfWay);
        } catch (...) {
        }
        _exit(1);
    }
    ::close(ready[1]);
    char byte = 0;
    // A blocking read: the child's first step may take as long as the machine needs.
    const bool told = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    return told ? child : -1;
}

std::vector<std::string> hiddenEntries(const fs::path& folder)
{
    std::vector<std::string> hidden;
    for (const std::string& name : TestFiles::entries(folder))
        if (name.front() == '.')
            hidden.push_back(name);
    return hidden;
}

} // namespace

TEST(SongExporter, AKilledExportLeavesNothingForTheNextAndARunningOneKeepsItsFolder)
{
    SongDocument doc = soxSong("export-killed", {{"A", "sine 100"}, {"B", "sine 200"}});
    const std::string base = "Talvek - Night - Drive - 120 bpm - 4-4 - r";
    EXPECT_EQ(Exporter::exportSong(doc, ExportPreset::pellor, false, ExportStems::both).revision, 1);

    // kill -9 half-way: its work folder stays behind until the next export.
    const pid_t killed = exportThatStopsHalfWay(doc);
    ASSERT_GT(killed, 0);
    ::kill(killed, SIGKILL);
    int status = 0;
    ::waitpid(killed, &status, 0);
    EXPECT_TRUE(fs::is_directory(doc.exportsURL() / ("." + base + "2.partial")));

    const ExportResult second = Exporter::exportSong(doc, ExportPreset::pellor, true, ExportStems::both);
    EXPECT_EQ(second.revision, 2);
    EXPECT_EQ(hiddenEntries(doc.exportsURL()), std::vector<std::string>{});

    // An export running in another process keeps its folder and its number.
    const pid_t running = exportThatStopsHalfWay(doc);
    ASSERT_GT(running, 0);
    const std::string runningFolder = "." + base + "3.partial";
    EXPECT_EQ(Exporter::exportSong(doc, ExportPreset::pellor, false, ExportStems::both).revision, 4);
    Exporter::ExportClaim::sweep(doc.exportsURL());
    EXPECT_TRUE(fs::is_directory(doc.exportsURL() / runningFolder));
    ::kill(running, SIGKILL);
    ::waitpid(running, &status, 0);

    // What the Exports screen does when it opens.
    Exporter::ExportClaim::sweep(doc.exportsURL());
    EXPECT_EQ(hiddenEntries(doc.exportsURL()), std::vector<std::string>{});
    EXPECT_EQ(Exporter::exportSong(doc, ExportPreset::pellor, false, ExportStems::both).revision, 3);
}

TEST(SongExporter, OpeningASongSweepsTheLeftoversOfItsKilledExportsButNotARunningOne)
{
    // A song that is never exported again must not keep a dead export's hidden folder, lock or zip.
    SongDocument doc = soxSong("export-killed-open", {{"A", "sine 100"}});
    const std::string base = "Talvek - Night - Drive - 120 bpm - 4-4 - r";
    const pid_t killed = exportThatStopsHalfWay(doc);
    ASSERT_GT(killed, 0);
    int status = 0;
    ::kill(killed, SIGKILL);
    ::waitpid(killed, &status, 0);
    // What a kill during the zip step leaves besides: libzip's temporary file beside the partial zip,
    // and that of an older export killed at the same step.
    const std::string zipTemporary = "." + base + "1.zip.partial.abc123";
    const std::string olderZip = "." + base + "7.zip.partial.Xy09Qz";
    for (const std::string& name : {zipTemporary, olderZip})
        std::ofstream(doc.exportsURL() / name) << "PK";
    // Hidden files of other names are not the studio's to remove.
    const std::string stranger = ".Talvek.partial.notes";
    std::ofstream(doc.exportsURL() / stranger) << "kept";
    const std::vector<std::string> left{"." + base + "1.lock", "." + base + "1.partial", zipTemporary, olderZip, stranger};
    ASSERT_EQ(hiddenEntries(doc.exportsURL()), left);

    SongDocument::open(doc.url);
    EXPECT_EQ(TestFiles::entriesOnce(doc.exportsURL(), {stranger}), std::vector<std::string>{stranger});

    // An export running in another process keeps its folder, its lock and its zip's temporary file.
    struct Running {
        pid_t pid;
        ~Running() // also when a check below gives up: the child waits for its kill
        {
            int ended = 0;
            if (pid <= 0)
                return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &ended, 0);
        }
    } running{exportThatStopsHalfWay(doc)};
    ASSERT_GT(running.pid, 0);
    std::ofstream(doc.exportsURL() / zipTemporary) << "PK";
    const std::vector<std::string> held{"." + base + "1.lock", "." + base + "1.partial", zipTemporary, stranger};
    ASSERT_EQ(hiddenEntries(doc.exportsURL()), held);
    SongDocument::open(doc.url);
    EXPECT_EQ(hiddenEntries(doc.exportsURL()), held);
}

namespace {

// Where a child's export dies, for the table below: the kernel's calls the exporter makes are
// caught on their way to the C library, so the kill lands exactly between two of them.
struct Trap {
    std::string renameTo;  // killed as it renames something to a path that ends so
    int wavUnlinks = 0;    // killed at this removal of a WAV (counting from 1)
};
Trap trap;

[[noreturn]] void die() { ::raise(SIGKILL); for (;;) ::pause(); }

template <typename Call>
Call next(const char* name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) __THROW
{
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    if (!trap.renameTo.empty() && std::string_view(to).ends_with(trap.renameTo))
        die();
    return real(fromFolder, from, toFolder, to, flags);
}

extern "C" int unlinkat(int folder, const char* name, int flags) __THROW
{
    static const auto real = next<int (*)(int, const char*, int)>("unlinkat");
    if (trap.wavUnlinks > 0 && std::string_view(name).ends_with(".wav") && --trap.wavUnlinks == 0)
        die();
    return real(folder, name, flags);
}

namespace {

RenderCancel* childCancel = nullptr;

// How the child's export ends: killed at a progress report, half-way through a board's print, when
// the zip outgrows a file-size limit, or at a trap; or stopped, as the Stop button and a quit stop it.
struct Ending {
    int killAtReport = 0;
    bool killInPrint = false;
    int stopAtReport = 0;
    bool zipLimitStops = false; // else it kills
    rlim_t zipLimit = 0;
    Trap trap;
};

// Runs the export in a child that ends as told; the wait status.
int exportEnding(const SongDocument& doc, const Ending& ending)
{
    const pid_t child = fork();
    if (child != 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }
    RenderCancel cancel;
    childCancel = &cancel;
    trap = ending.trap;
    if (ending.zipLimit) {
        std::signal(SIGXFSZ, ending.zipLimitStops ? +[](int) { childCancel->cancel(); } : +[](int) { die(); });
        const rlimit limit{ending.zipLimit, ending.zipLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    int reports = 0;
    const auto progress = [&](double) {
        ++reports;
        if (reports == ending.killAtReport)
            die();
        if (reports == ending.stopAtReport)
            cancel.cancel();
    };
    int printed = 0;
    const Exporter::Print through = [&](const Track& t, std::int64_t length,
                                        Exporter::DryAudio dry) -> Exporter::TrackPrint {
        Exporter::TrackPrint print = halved(t, length, std::move(dry));
        if (!ending.killInPrint || ++printed < 2)
            return print;
        return [print, length, done = std::int64_t(0)](std::size_t frames, float* out) mutable {
            if ((done += std::int64_t(frames)) > length / 2)
                die();
            print(frames, out);
        };
    };
    try {
        Exporter::exportSong(doc, ExportPreset::pellor, true, ExportOptions{}, through, progress, &cancel);
    } catch (const ExportError& error) {
        _exit(error == ExportError::stopped() ? 3 : 4);
    } catch (...) {
        _exit(4);
    }
    _exit(0);
}

// An exports folder's entries, with the package's name shortened to "P" and libzip's random
// temporary suffix to "*".
std::vector<std::string> shortEntries(const fs::path& exports, const std::string& name)
{
    std::vector<std::string> shown;
    for (std::string entry : TestFiles::entries(exports)) {
        if (const auto at = entry.find(name); at != std::string::npos)
            entry.replace(at, name.size(), "P");
        if (const auto at = entry.find(".zip.partial."); at != std::string::npos)
            entry = entry.substr(0, at) + ".zip.partial.*";
        shown.push_back(entry);
    }
    return shown;
}

} // namespace

TEST(SongExporter, AKillOrAStopAtAnyPointLeavesNoHalfPackageInSightAndTheNextOpenSweepsTheRest)
{
    SongDocument doc = soxSong("export-kill-points", {{"A", "sine 100"}, {"B", "sine 200"}});
    for (Track& t : doc.song.tracks)
        doc.song.attach(driveBoard("B", "Drive"), t.id);
    const std::string name = "Talvek - Night - Drive - 120 bpm - 4-4 - r1";
    const fs::path exports = doc.exportsURL();

    // The reports of a whole export: the click, two tracks, the mix, the texts, and the end.
    std::vector<double> seen;
    const auto whole = Exporter::exportSong(doc, ExportPreset::pellor, true, ExportOptions{}, halved,
                                            [&](double f) { seen.push_back(f); });
    ASSERT_TRUE(whole.zip);
    const std::vector<std::string> files = TestFiles::entries(whole.folder);
    fs::remove_all(whole.folder);
    fs::remove(*whole.zip);
    const int textsReport = int(seen.size()) - 1;
    // Above every file the package and its scratch files hold (the mix kept on disk: 2,304,000
    // bytes), below the zip of them all (4.3 MB): the zip is the first file to outgrow it.
    constexpr rlim_t zipLimit = 3000000;

    const Trap atFolder{"/" + name, 0}, atZip{"/" + name + ".zip", 0}, secondWAV{"", 2};
    const std::vector<std::string> hidden{".P.lock", ".P.partial"};
    const std::vector<std::string> none{};
    struct Point {
        const char* name;
        Ending ending;
        int status; // the child's end: SIGKILL, or 3 when its export ended stopped
        std::vector<std::string> after, afterOpen;
    };
    const Point points[] = {
        {"the click written, the tracks' render begins", {.killAtReport = 1}, SIGKILL, hidden, none},
        {"half-way through the second track's print", {.killInPrint = true}, SIGKILL, hidden, none},
        {"every file written, before the zip", {.killAtReport = textsReport}, SIGKILL, hidden, none},
        {"half-way through the zip", {.zipLimit = zipLimit}, SIGKILL, {".P.lock", ".P.partial", ".P.zip.partial.*"}, none},
        {"as the package folder is renamed into place", {.trap = atFolder}, SIGKILL,
         {".P.lock", ".P.partial", ".P.zip.partial"}, none},
        // The package is whole from here; only its zip is missing, as when it cannot be made.
        {"between the folder's rename and the zip's", {.trap = atZip}, SIGKILL, {".P.lock", ".P.zip.partial", "P"}, {"P"}},
        {"stopped half-way through the zip", {.zipLimitStops = true, .zipLimit = zipLimit}, 3, none, none},
        {"stopped before the zip, killed during the removal", {.stopAtReport = textsReport, .trap = secondWAV},
         SIGKILL, hidden, none},
        {"stopped half-way through the zip, killed during the removal",
         {.zipLimitStops = true, .zipLimit = zipLimit, .trap = secondWAV}, SIGKILL, hidden, none},
    };
    for (const Point& point : points) {
        SCOPED_TRACE(point.name);
        fs::remove_all(exports);
        const int status = exportEnding(doc, point.ending);
        if (point.status == SIGKILL)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << std::hex << status;
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == point.status) << std::hex << status;
        EXPECT_EQ(shortEntries(exports, name), point.after);
        if (point.ending.trap.wavUnlinks)
            EXPECT_EQ(TestFiles::entries(exports / ("." + name + ".partial")).size(), files.size() - 1)
                << "the removal had begun";
        SongDocument::open(doc.url);
        std::vector<std::string> afterOpen;
        for (const std::string& entry : point.afterOpen)
            afterOpen.push_back(entry == "P" ? name : entry);
        TestFiles::entriesOnce(exports, afterOpen);
        EXPECT_EQ(shortEntries(exports, name), point.afterOpen);
        if (!point.afterOpen.empty()) {
            EXPECT_EQ(TestFiles::entries(exports / name), files) << "the package stands whole";
            fs::remove_all(exports / name);
        }
    }
}

TEST(SongExporter, ProgressRisesToTheEndAndAStopAtAnyStepLeavesNothing)
{
    SongDocument doc = soxSong("export-stop", {{"A", "sine 100"}, {"B", "sine 200"}, {"C", "sine 300"}});
    doc.song.attach(driveBoard("B", "Drive"), doc.song.tracks[1].id);
    doc.song.setReturn(ReturnBus(ReturnKind::room, 0.8));
    doc.song.tracks[0].room = 0.5;

    std::vector<double> seen;
    const auto full = Exporter::exportSong(doc, ExportPreset::pellor, true, ExportOptions{}, halved,
                                           [&](double f) { seen.push_back(f); });
    ASSERT_GE(seen.size(), 6u); // click, three tracks, the room return, the mix, the texts, the zip
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.front(), 0.0);
    EXPECT_EQ(seen.back(), 1.0);
    ASSERT_TRUE(full.zip);
    fs::remove_all(full.folder);
    fs::remove(*full.zip);

    // A stop asked after the n-th step ends the export there, whichever step it is, the zip included;
    // after the last one it comes too late.
    for (std::size_t step = 1; step < seen.size(); ++step) {
        RenderCancel cancel;
        std::size_t reports = 0;
        const auto stopAt = [&](double) {
            if (++reports == step)
                cancel.cancel();
        };
        try {
            Exporter::exportSong(doc, ExportPreset::pellor, true, ExportOptions{}, halved, stopAt, &cancel);
            ADD_FAILURE() << "an export stopped after step " << step << " finished";
        } catch (const ExportError& error) {
            EXPECT_EQ(error, ExportError::stopped()) << step;
            EXPECT_STREQ(error.what(), "Export stopped.");
        }
        EXPECT_EQ(TestFiles::entries(doc.exportsURL()), std::vector<std::string>{}) << step;
    }

    // A print that stops on the flag it shares with the export ends it as stopped too.
    RenderCancel cancel;
    const Exporter::Print stopping = [&](const Track&, std::int64_t, Exporter::DryAudio) -> Exporter::TrackPrint {
        cancel.cancel();
        throw std::runtime_error("The render was stopped.");
    };
    EXPECT_THROW(Exporter::exportSong(doc, ExportPreset::pellor, true, ExportOptions{}, stopping, {}, &cancel),
                 ExportError);
    EXPECT_EQ(TestFiles::entries(doc.exportsURL()), std::vector<std::string>{});
}

TEST(SongExporter, TheMastersLoudnessPassesMoveTheProgressWithinTheirStep)
{
    SongDocument doc = soxSong("export-match-progress", {{"A", "sine 100 gain -12"}, {"B", "pinknoise gain -20"}});
    const auto reports = [&](bool matched) {
        Master master = doc.song.masterBus();
        master.on = matched;
        master.target = matched ? std::optional<std::string>("spotify") : std::nullopt;
        doc.song.setMaster(master);
        std::vector<double> seen;
        const auto r = Exporter::exportSong(doc, ExportPreset::pellor, false, ExportOptions{}, {},
                                            [&](double f) { seen.push_back(f); });
        fs::remove_all(r.folder);
        return seen;
    };
    const std::vector<double> plain = reports(false);
    const std::vector<double> matched = reports(true);
    EXPECT_TRUE(std::is_sorted(matched.begin(), matched.end()));
    EXPECT_EQ(matched.back(), 1.0);
    // The same steps, and the passes' own reports between them: a long song's match does not hold the
    // bar still for as long as its passes take.
    EXPECT_GE(matched.size(), plain.size() + 5);
}

TEST(SongExporter, StemsRuleAndRidesIntoStems)
{
    SongDocument doc = soxSong("export-stems", {{"Guitar", "sine 200 gain -6"}, {"Vox", "sine 300 gain -6"}});
    doc.song.attach(driveBoard("B", "Drive"), 1);
    doc.song.tracks[1].setRide(RideParam::level, {{0, -6.0}});
    const std::vector<std::pair<ExportStems, std::vector<std::string>>> cases = {
        {ExportStems::dry, {"02 Guitar.wav", "03 Vox.wav"}},
        {ExportStems::wet, {"02 Guitar.wav", "03 Vox.wav"}},
        {ExportStems::both, {"02 Guitar.wav", "02 Guitar (dry).wav", "03 Vox.wav"}},
    };
    const auto recording = WAVFile::read(doc.audioURL() / "T01.wav").channels[0];
    for (const auto& [stems, files] : cases) {
        SCOPED_TRACE(std::string(rawValue(stems)));
        ExportOptions options;
        options.stems = stems;
        options.ridesIntoStems = true;
        const auto r = Exporter::exportSong(doc, ExportPreset::pellor, false, options, halved);
        std::vector<std::string> tracks;
        for (const auto& url : r.audioFiles)
            if (url.filename().string().rfind("0", 0) == 0 && url.filename() != "01 Click.wav")
                tracks.push_back(url.filename().string());
        EXPECT_EQ(tracks, files);
        const float guitar = WAVFile::read(r.folder / "02 Guitar.wav").channels[0][1000];
        EXPECT_NEAR(guitar, stems == ExportStems::dry ? recording[1000] : recording[1000] * 0.5f, 1e-6);
        // The ride is printed into the file: −6 dB.
        const float vox = WAVFile::read(r.folder / "03 Vox.wav").channels[0][1000];
        const float voxTake = WAVFile::read(doc.audioURL() / "T02.wav").channels[0][1000];
        EXPECT_NEAR(vox, voxTake * 0.501187f, 1e-4);
    }
}

TEST(SongExporter, ASixteenBitSongExportsTwentyFourBitFilesAndSaysSo)
{
    SongDocument doc = soxSong("export-16bit", {{"Bass", "sine 82 gain -6"}});
    doc.song.bitDepth = 16;
    ExportOptions options;
    options.distroKid = true;
    const auto r = Exporter::exportSong(doc, ExportPreset::pellor, false, options);
    for (const auto& url : r.audioFiles)
        EXPECT_EQ(WAVFile::info(url).bitsPerSample, 24) << url;
    const std::string sheet = AtomicFile::read(r.folder / "SONG.txt");
    EXPECT_NE(sheet.find("Bit depth       24-bit, mono WAV per track"), std::string::npos);
    EXPECT_NE(sheet.find("is the reference mix as a stereo 24-bit WAV at 48000 Hz"), std::string::npos);
    EXPECT_EQ(sheet.find("16-bit"), std::string::npos);
    // The facts keep what the song records at.
    EXPECT_EQ(Exporter::Facts::fromJSON(nlohmann::json::parse(AtomicFile::read(r.folder / "song.json"))).bitDepth, 16);
}

namespace {

// The claims' flock answers as OxbTesting::answeringFlock does with `error`, and the export is
// stopped at call `stopAfter`.
struct ClaimAnswer {
    int error = 0;
    int stopAfter = -1;
};
int claimCalls = 0;
int stopAfter = -1;
RenderCancel* claimStop = nullptr;

int claimFlock(int fd, int operation)
{
    if (++claimCalls == stopAfter && claimStop)
        claimStop->cancel();
    return OxbTesting::answeringFlock(fd, operation);
}

struct ClaimsAnswer {
    explicit ClaimsAnswer(ClaimAnswer answer)
    {
        OxbTesting::flockAnswer = answer.error;
        stopAfter = answer.stopAfter;
        claimCalls = 0;
        previous = LockFile::useFlock(&claimFlock);
    }
    ~ClaimsAnswer() { LockFile::useFlock(previous); }
    LockFile::Flock previous;
};

} // namespace

TEST(SongExporter, AnExportEndsWhateverItsClaimsAnswer)
{
    // Where nothing can be locked, each export goes on without a claim, takes the next number and
    // leaves nothing hidden behind.
    SongDocument doc = soxSong("export-claims", {{"A", "sine 100"}});
    const std::string base = "Talvek - Night - Drive - 120 bpm - 4-4 - mix";
    struct Row {
        const char* what;
        ClaimAnswer answer;
        bool lockLeft; // what replaced the lock file at every try left its last one
    };
    const Row unlockable[] = {
        {"no lock manager (NFS)", {ENOLCK}, false},
        {"no flock on this file system", {EINVAL}, false},
        {"the lock file replaced at every try", {0}, true},
    };
    int revision = 0;
    for (const Row& row : unlockable) {
        const ClaimsAnswer answer(row.answer);
        const ExportResult result = Exporter::exportSong(doc, ExportPreset::mix, false, ExportStems::both);
        EXPECT_EQ(result.revision, ++revision) << row.what;
        EXPECT_EQ(result.folder.filename(), base + " - r" + std::to_string(revision)) << row.what;
        EXPECT_TRUE(fs::is_directory(result.folder)) << row.what;
        const std::vector<std::string> left =
            row.lockLeft ? std::vector<std::string>{"." + base + " - r" + std::to_string(revision) + ".lock"}
                         : std::vector<std::string>{};
        EXPECT_EQ(hiddenEntries(doc.exportsURL()), left) << row.what;
    }

    // Every number held by another export: the export tries a bounded number of them and says so,
    // or ends as soon as it is stopped.
    SongDocument held = soxSong("export-claims-held", {{"A", "sine 100"}});
    {
        const ClaimsAnswer answer({EWOULDBLOCK});
        try {
            Exporter::exportSong(held, ExportPreset::mix, false, ExportStems::both);
            ADD_FAILURE() << "an export with every number held ended as exported";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "No revision number is left for " + base + " in " + held.exportsURL().string() + ".");
        }
    }
    fs::remove_all(held.exportsURL());
    RenderCancel stop;
    claimStop = &stop;
    {
        const ClaimsAnswer answer({EWOULDBLOCK, 20});
        try {
            Exporter::exportSong(held, ExportPreset::mix, false, ExportOptions{}, {}, {}, &stop);
            ADD_FAILURE() << "a stopped export ended as exported";
        } catch (const ExportError& error) {
            EXPECT_EQ(error, ExportError::stopped());
        }
        EXPECT_LT(claimCalls, 25);
    }
    claimStop = nullptr;
    fs::remove_all(held.url);
}

TEST(SongExporter, AnExportStartedAsTheOpenRemovesALeftoverTakesItsNumber)
{
    SongDocument doc = soxSong("export-while-swept", {{"A", "sine 100"}});
    // A dead export's work folder of many files: its removal takes a while.
    const std::string first = "Talvek - Night - Drive - 120 bpm - 4-4 - mix - r1";
    const fs::path leftover = doc.exportsURL() / ("." + first + ".partial");
    fs::create_directories(leftover);
    for (int i = 0; i < 4000; ++i)
        std::ofstream(leftover / ("part" + std::to_string(i))) << "x";

    SongDocument::open(doc.url);
    const ExportResult result = Exporter::exportSong(doc, ExportPreset::mix, false, ExportStems::both);
    EXPECT_EQ(result.revision, 1);
    EXPECT_EQ(result.folder.filename(), first);
    EXPECT_EQ(TestFiles::entriesOnce(doc.exportsURL(), {first}), std::vector<std::string>{first});
}

TEST(SongExporter, AFullDiskSaysWhichFolderTheUserCanSeeIsFull)
{
    SongDocument made = soxSong("export-full-disk", {{"A", "sine 100"}});
    int status = 0;
    const std::string text = inChild(
        [&] {
            // A small disk of the child's own: the song's take fits, its export does not.
            const fs::path disk = made.url.parent_path() / "export-full-disk-mount";
            fs::create_directories(disk);
            if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=700k") != 0)
                _exit(3);
            const fs::path song = disk / made.url.filename();
            fs::copy(made.url, song, fs::copy_options::recursive);
            std::string said = "exported";
            try {
                Exporter::exportSong(SongDocument::open(song), ExportPreset::mix, false, ExportStems::both);
            } catch (const std::exception& error) {
                said = error.what();
            }
            return said + "\n" + std::to_string(hiddenEntries(song / "exports").size());
        },
        status);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "no small disk can be mounted here";
    const fs::path exports = made.url.parent_path() / "export-full-disk-mount" / made.url.filename() / "exports";
    EXPECT_EQ(text, "The disk holding " + exports.string() +
                        " is full: Talvek - Night - Drive - 120 bpm - 4-4 - mix - r1 could not be written, and nothing of it "
                        "was kept.\n0");
}
