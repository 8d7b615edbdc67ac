// One run of the studio through the steps a guitarist takes, on a disk slow at everything: every sync
// and every open, look and listing of a file in the studio's own folders and the song's takes
// 200 ms (a disk under a copy, a network home). Open a song, Add track, record a take, FX and a
// pedal's page (the 3D views' first show), import a WAV, export, Settings, Create pedal's Next, the
// Open Song dialog, the New Song dialog (in the music folder), the assistant's screen with an answer of every kind of block scrolled through,
// Close Song: the window answers within 200 ms of its own time at every step, and its thread makes no
// file call on a disk once the window shows, the toolkit's own included (the one the walk lets
// through is named below), each one it makes named with its backtrace.
// Set OXB_WALK_SYNC_MS to hold every sync that long instead (2000 for a disk whose syncs take 2 s),
// OXB_WALK_LOOK_MS every look; the table of each step's longest wait is printed either way, and
// OXB_RUN_STUDIO picks the studio's build. Registered as Desktop.SlowDiskWalk; by hand:
//   xvfb-run -a -s "-screen 0 1920x1200x24 -r" dbus-run-session -- OxbaneStudio_desktop_tests --gtest_filter=SlowDiskWalk.*

#include "ChatDesktop.h"
#include "DesktopTest.h"
#include "LoopProbe.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <linux/magic.h>

using namespace OxbaneStudioDesktop;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Named, not file-local: the desktop tests are built as one translation unit.
namespace slowDiskWalk {

constexpr std::chrono::milliseconds answerBound = 200ms;
constexpr int rate = 48000;
constexpr const char* question = "Show me every kind of block";
constexpr const char* answerStart = "Here is every kind of block.";
// What the studio's faces lack, drawn with the machine's own: marks, and words in other scripts.
constexpr const char* beyondTheFaces = "Marks and scripts: \u2713 \u2192 \u2605 \u266a \u05e9\u05dc\u05d5\u05dd "
                                       "\u0645\u0631\u062d\u0628\u0627 \u6f22\u5b57 \ud55c\uae00";
constexpr const char* answerEnd = "That is every kind, each twice.";
constexpr const char* shelfPedal = "Kessyl, A germanium fuzz that cleans up under the guitar's volume knob.#2";

// How long every sync and every look at the slow folders takes: 200 ms unless OXB_WALK_SYNC_MS or
// OXB_WALK_LOOK_MS say otherwise (0 for the disk's own speed).
long walkMilliseconds(const char* name)
{
    const char* set = std::getenv(name);
    return set && *set ? std::atol(set) : 200;
}

// One file call of the window's thread, as the preloaded disk wrote it: "call path", then its frames.
struct FileCall {
    std::string call, path;
    std::vector<std::string> frames;
    bool inMemory = false; // tmpfs or the kernel's own files: no disk holds the call up
};

// Backtraces are written once in a record, then named by their number (see SlowSync.cpp).
std::map<std::string, std::vector<std::string>>& backtraces()
{
    static std::map<std::string, std::vector<std::string>> seen;
    return seen;
}

std::vector<FileCall> fileCallsIn(const fs::path& log)
{
    std::vector<FileCall> calls;
    backtraces().clear();
    std::ifstream in(log);
    std::string line, number;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        if ((line[0] == '#' || line[0] == '=') && !calls.empty()) {
            number = line.substr(1);
            if (line[0] == '=')
                calls.back().frames = backtraces()[number];
            continue;
        }
        if (line.find('(') != std::string::npos && line.find(")[0x") != std::string::npos && !calls.empty()) {
            calls.back().frames.push_back(line);
            backtraces()[number].push_back(line);
            continue;
        }
        const size_t space = line.find(' ');
        std::string path = space == std::string::npos ? "" : line.substr(space + 1);
        const std::string memory = " (in memory)";
        const bool held = path.size() > memory.size() && path.compare(path.size() - memory.size(), memory.size(), memory) == 0;
        if (held)
            path.resize(path.size() - memory.size());
        calls.push_back({line.substr(0, space), path, {}, held});
    }
    return calls;
}

// The one file call of the window's thread after it shows that the walk lets through, told by the
// library it comes from: the keyboard's compose table, which Qt's input context reads on the first key
// typed into a text field (Create pedal's name) and offers no public way to read at the start.
// Everything else the toolkit reads lazily (cursor themes, font faces, the QML import folders, ICU's
// and Qt's time zone, the network backends' plugin folders) the studio has it read before the window
// shows.
const char* letThrough(const FileCall& call)
{
    for (const std::string& frame : call.frames)
        if (frame.find("libxkbcommon") != std::string::npos)
            return "the compose table";
    return nullptr;
}

// The frames of the studio's own binary named with addr2line (it exports no symbols), the others as
// backtrace_symbols_fd wrote them.
std::vector<std::string> namedFrames(const std::vector<std::string>& frames)
{
    std::vector<std::string> named;
    const std::string executable = studioExecutable();
    for (const std::string& frame : frames) {
        const size_t plus = frame.find("(+0x");
        const std::string object = plus == std::string::npos ? "" : frame.substr(0, plus);
        std::string shown = frame;
        if (!object.empty() && fs::path(object).filename() == fs::path(executable).filename()) {
            static std::map<std::string, std::string> names; // by offset: the same frames come again and again
            const std::string offset = frame.substr(plus + 2, frame.find(')', plus) - plus - 2);
            auto [name, fresh] = names.emplace(offset, frame);
            if (fresh)
                if (const Ran ran = run({"addr2line", "-f", "-C", "-s", "-e", executable, offset}, 10s); ran.status == 0)
                    name->second = ran.output.substr(0, ran.output.find('\n'));
            shown = name->second;
        }
        named.push_back(shown);
    }
    return named;
}

std::string joined(const std::vector<std::string>& frames)
{
    std::string text;
    for (const std::string& frame : frames)
        text += "      " + frame + "\n";
    return text;
}

// Whether `path`, or the folder it would be in, is held in memory (tmpfs, the kernel's own files).
bool heldInMemory(std::string path)
{
    struct statfs fs {};
    while (::statfs(path.c_str(), &fs) != 0) {
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash == 0)
            return false;
        path.resize(slash);
    }
    return fs.f_type == TMPFS_MAGIC || fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC ||
           fs.f_type == DEVPTS_SUPER_MAGIC;
}

// The file calls strace recorded of one thread with -k: "call(..., \"path\", ...) = result" lines, each
// followed by its frames (" > object(function+offset) [address]"), the calls on files in memory left out.
std::vector<FileCall> stracedFileCalls(const fs::path& log)
{
    std::vector<FileCall> calls;
    std::ifstream in(log);
    std::string line;
    bool keeping = false;
    while (std::getline(in, line)) {
        if (line.rfind(" > ", 0) == 0) {
            if (keeping)
                calls.back().frames.push_back(line.substr(3));
            continue;
        }
        const size_t open = line.find('('), quote = line.find('"');
        keeping = false;
        if (open == std::string::npos || quote == std::string::npos || line.rfind("+++", 0) == 0 || line.rfind("---", 0) == 0)
            continue;
        const size_t end = line.find('"', quote + 1);
        const std::string path = line.substr(quote + 1, end == std::string::npos ? std::string::npos : end - quote - 1);
        if (path.empty() || path[0] != '/' || heldInMemory(path))
            continue;
        calls.push_back({line.substr(0, open), path, {}, false});
        keeping = true;
    }
    return calls;
}

// strace following one thread of another process (-p follows that thread alone), recording its file
// calls with the frames of each (-k), what the C library does inside itself included.
class Straced {
public:
    Straced(pid_t thread, const fs::path& log) : said_(log.string() + ".said")
    {
        const std::string tid = std::to_string(thread), out = log.string();
        std::vector<std::string> argv = {"strace", "-p", tid, "-qq", "-e", "trace=%file", "-k", "-o", out};
        std::vector<char*> args;
        for (std::string& arg : argv)
            args.push_back(arg.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, said_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawnp(&pid_, "strace", &actions, nullptr, args.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Straced() { stop(); }
    Straced(const Straced&) = delete;
    Straced& operator=(const Straced&) = delete;

    // Whether strace holds the thread, as /proc says of it (its tracer), within `limit`.
    bool attached(pid_t process, pid_t thread, std::chrono::milliseconds limit) const
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        const std::string status = "/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) + "/status";
        while (pid_ > 0 && std::chrono::steady_clock::now() < until) {
            std::ifstream in(status);
            std::string line;
            while (std::getline(in, line))
                if (line.rfind("TracerPid:", 0) == 0 && std::atol(line.c_str() + 10) == pid_)
                    return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    // Lets go of the thread (strace detaches on SIGINT) and waits for strace's end.
    void stop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGINT);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    std::string said() const
    {
        std::ifstream in(said_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string said_;
    pid_t pid_ = -1;
};

// A song of two tracks, the first with a second-long take, and beside it a WAV for the import.
fs::path songWithATake(const fs::path& songs)
{
    fs::remove_all(songs);
    fs::create_directories(songs);
    auto document = RuruvavOzed::SongDocument::create(songs / "Slow Night.talvek", "Slow Night");
    document.song.addTrack();
    {
        RuruvavOzed::WAVWriter take(document.audioURL() / "T01-take01.wav", rate, 1, 0, std::nullopt, "");
        std::vector<float> second(rate);
        for (int i = 0; i < rate; ++i)
            second[size_t(i)] = 0.3f * float(std::sin(2 * M_PI * 110 * i / rate));
        take.append(second);
        take.finish();
    }
    document.song.takes.push_back(RuruvavOzed::Take(document.song.tracks.front().id, "T01-take01.wav", 0, rate));
    document.save();
    RuruvavOzed::WAVWriter riff(songs / "Riff.wav", rate, 1, 0, std::nullopt, "");
    riff.append(std::vector<float>(size_t(rate) * 10, 0.1f));
    riff.finish();
    return document.url;
}

nlohmann::json savedSong(const fs::path& song)
{
    std::ifstream in(song / "song.json");
    return nlohmann::json::parse(in, nullptr, false);
}

size_t savedCount(const fs::path& song, const char* what)
{
    const nlohmann::json saved = savedSong(song);
    return saved.is_object() && saved.contains(what) && saved[what].is_array() ? saved[what].size() : 0;
}

bool hasPackage(const fs::path& exports)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(exports, ec))
        if (entry.path().filename().string().front() != '.')
            return true;
    return false;
}

struct SlowDiskWalk : DesktopTest {
    struct Step {
        const char* name;
        std::function<void()> take;
    };
    struct Measured {
        std::string name;
        LoopProbe::Waits waits;
        std::vector<FileCall> calls;
    };

    LoopbackModelServer server;
    fs::path callLog;
    std::unique_ptr<LoopProbe> probe;
    std::vector<Measured> table;

    // The window's file calls since the last look, the record started afresh.
    std::vector<FileCall> takeCalls(const std::string& step)
    {
        const fs::path taken = callLog.string() + "." + std::to_string(table.size()) + "-" + step.substr(0, step.find(' '));
        std::error_code ec;
        fs::remove(taken, ec);
        fs::rename(callLog, taken, ec);
        return ec ? std::vector<FileCall>{} : fileCallsIn(taken);
    }

    void walk(const std::vector<Step>& steps, std::chrono::milliseconds watched)
    {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            probe->take();
            takeCalls("before");
            step.take();
            // What the step sent off the window (its saves, renders, pictures) comes back meanwhile.
            std::this_thread::sleep_for(watched);
            Measured measured{step.name, probe->take(), takeCalls(step.name)};
            table.push_back(std::move(measured));
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
};

TEST_F(SlowDiskWalk, EveryStepAnswersWithinItsBoundAndTheWindowsThreadTouchesNoFile)
{
    const fs::path songs = fs::path(OXB_TEST_TMP) / "slow-disk-walk-songs";
    const fs::path song = songWithATake(songs);
    const fs::path home = fs::path(OXB_TEST_TMP) / "slow-disk-walk";
    callLog = fs::path(OXB_TEST_TMP) / "slow-disk-walk-main-thread-files";
    fs::remove(callLog);
    const long syncMs = walkMilliseconds("OXB_WALK_SYNC_MS");
    const long lookMs = walkMilliseconds("OXB_WALK_LOOK_MS");

    std::vector<std::string> environment = sessionEnvironment();
    environment.push_back("OXBANE_STUDIO_SECTION=tracks");
    environment.push_back("LD_PRELOAD=" OXB_TEST_SLOW_SYNC);
    environment.push_back("OXB_SLOW_SYNC_MS=" + std::to_string(syncMs));
    environment.push_back("OXB_SLOW_SYNC_RANGES=1");
    // The folders the studio keeps its own files in (its settings, data, caches and pedal library)
    // and the song's. The toolkit's shared folders beside them stay at the disk's speed: the font,
    // cursor and compose tables, and the graphics driver's shader cache.
    std::string slowFolders = songs.string();
    for (const char* folder : {"config/Oxbane", "data/Oxbane Studio", "cache/Oxbane", "Music/Oxbane Studio"})
        slowFolders += ":" + (home / folder).string();
    environment.push_back("OXB_SLOW_FOLDERS=" + slowFolders);
    environment.push_back("OXB_SLOW_LOOK_MS=" + std::to_string(lookMs));
    environment.push_back("OXB_MAIN_THREAD_FILES=" + callLog.string());
    ASSERT_TRUE(server.listening());
    // Every kind of block twice after a line the studio's faces lack glyphs for, its end a paragraph
    // of its own. Once is not enough: the first round's hours block, in the kinds' order, never asked
    // for the machine's time zone on the window's thread when the studio still read it there.
    server.answerWith(std::string(answerStart) + "\n\n" + beyondTheFaces + "\n\n" + blockRich(16.0 * 1024) + "\n\n" +
                      answerEnd + "\n\n");
    StudioProcess studio(home, {song.string()}, environment, modelServerSettings(server));
    const auto window = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
    ASSERT_TRUE(window) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n" << studio.standardError();
    // From the window's showing on: what the toolkit's start-up read before it is its own.
    fs::remove(callLog);
    // A WAV to import where the file dialogs open, the home.
    fs::copy_file(songs / "Riff.wav", home / "Riff.wav", fs::copy_options::overwrite_existing);
    probe = std::make_unique<LoopProbe>(*window, studio.pid());
    ASSERT_TRUE(probe->connected());
    ASSERT_TRUE(watch.waitForFocus(*window, windowLimit)) << "the main window never had the keyboard";

    // A file dialog opened by its keys, left a second to list its folder, and closed with Escape.
    const auto opensAndCloses = [&](const char* key, const std::string& title) {
        ASSERT_TRUE(pressKey(key));
        const auto dialog = watch.waitForMappedWindow(title + " — Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(dialog) << "the " << title << " dialog never opened; the studio said:\n" << studio.standardError();
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(pressKey("Escape"));
        ASSERT_TRUE(watch.waitForUnmapped(*dialog, windowLimit)) << "Escape did not close the " << title << " dialog";
    };
    const size_t tracks = savedCount(song, "tracks");
    const fs::path exports = song / "exports";
    std::vector<Step> steps = {
        {"Open the song",
         [&] {
             ScreenBox play;
             ASSERT_NO_FATAL_FAILURE(findControl(studio, "Add track", play));
         }},
        {"Add track",
         [&] {
             ASSERT_NO_FATAL_FAILURE(clickControl(studio, "Add track"));
             EXPECT_TRUE(untilInFolder(song, [&] { return savedCount(song, "tracks") == tracks + 1; }, controlLimit, "the track saved"))
                 << "Add track added no track";
         }},
        {"Record a take",
         [&] {
             const size_t takes = savedCount(song, "takes");
             ASSERT_TRUE(pressKey("r"));
             ScreenBox stop;
             ASSERT_NO_FATAL_FAILURE(findControl(studio, "Stop", stop));
             std::this_thread::sleep_for(1s);
             ASSERT_TRUE(pressKey("space"));
             ASSERT_NO_FATAL_FAILURE(findControl(studio, "Play", stop));
             EXPECT_TRUE(untilInFolder(song, [&] { return savedCount(song, "takes") > takes; }, controlLimit, "the take saved"))
                 << "no take was recorded";
         }},
        {"FX and a pedal's page",
         [&] {
             ScreenBox box;
             ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "FX", "New pedal", box));
             std::this_thread::sleep_for(3s);
             ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, shelfPedal, "Back", box));
             std::this_thread::sleep_for(2s);
             ASSERT_TRUE(clickAt(box.centreX(), box.centreY()));
             ASSERT_NO_FATAL_FAILURE(findControl(studio, "New pedal", box));
         }},
        {"Import a WAV",
         [&] {
             ScreenBox box;
             ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "Tracks", "Add track", box));
             const size_t before = savedCount(song, "takes");
             ASSERT_TRUE(pressKey("ctrl+i"));
             const auto dialog = watch.waitForMappedWindow("Import Audio at Bar 1 — Oxbane Studio", windowLimit, studio.pidfd());
             ASSERT_TRUE(dialog) << "the Import dialog never opened; the studio said:\n" << studio.standardError();
             // Picked in the dialog's list, as a person picks it.
             ASSERT_NO_FATAL_FAILURE(findControl(studio, "Riff.wav", box));
             ASSERT_TRUE(clickAt(box.centreX(), box.centreY()));
             ASSERT_TRUE(pressKey("Return"));
             ASSERT_TRUE(watch.waitForUnmapped(*dialog, windowLimit)) << "the Import dialog stayed";
             EXPECT_TRUE(untilInFolder(song, [&] { return savedCount(song, "takes") > before; }, controlLimit, "the imported take saved"))
                 << "the WAV was not imported; the studio said:\n" << studio.standardError();
         }},
        {"Export",
         [&] {
             ASSERT_NO_FATAL_FAILURE(clickControl(studio, "Export"));
             ASSERT_NO_FATAL_FAILURE(clickControl(studio, "Export the package"));
             fs::create_directories(exports);
             EXPECT_TRUE(untilInFolder(exports, [&] { return hasPackage(exports); }, controlLimit, "an export package"))
                 << "no package was exported; the studio said:\n" << studio.standardError();
             ASSERT_TRUE(pressKey("Escape"));
         }},
        {"Settings",
         [&] {
             ASSERT_NO_FATAL_FAILURE(clickControl(studio, "Settings"));
             const auto settings = watch.waitForMappedWindow("Settings — Oxbane Studio", windowLimit, studio.pidfd());
             ASSERT_TRUE(settings) << "Settings never opened; the studio said:\n" << studio.standardError();
             std::this_thread::sleep_for(1s);
             ASSERT_TRUE(pressKey("Escape"));
             ASSERT_TRUE(watch.waitForUnmapped(*settings, windowLimit)) << "Escape did not close Settings";
         }},
        {"Create pedal's Next",
         [&] {
             ScreenBox box;
             ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "FX", "New pedal", box));
             ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "New pedal", "Create Pedal\u2026", box));
             ASSERT_TRUE(clickAt(box.centreX(), box.centreY()));
             const auto capture = watch.waitForMappedWindow("Create pedal \u2014 Oxbane Studio", windowLimit, studio.pidfd());
             ASSERT_TRUE(capture) << "the Create-pedal window never opened; the studio said:\n" << studio.standardError();
             ASSERT_NO_FATAL_FAILURE(findControl(studio, "Name", box));
             ASSERT_TRUE(clickAt(box.x + box.width + 40, box.centreY()));
             ASSERT_TRUE(typeText("Slow Disk"));
             ASSERT_NO_FATAL_FAILURE(clickControl(studio, "Next"));
             ASSERT_NO_FATAL_FAILURE(findControl(studio, "Step 2 of 7: Wire it", box));
             watch.closeByWindowManager(*capture);
             ASSERT_TRUE(watch.waitForUnmapped(*capture, windowLimit)) << "the Create-pedal window stayed";
             ASSERT_TRUE(watch.waitForFocus(*window, windowLimit)) << "the main window never had the keyboard back";
         }},
        {"The Open Song dialog", [&] { opensAndCloses("ctrl+o", "Open Song"); }},
        // It starts in the music folder, which the user's folders file names and which is looked at.
        {"The New Song dialog", [&] { opensAndCloses("ctrl+n", "New Song"); }},
        {"Zorlo",
         [&] {
             ScreenBox box;
             ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "Zorlo", "Model", box));
             ASSERT_TRUE(server.waitForModelList(windowLimit)) << "the studio never asked for the models";
             ASSERT_NO_FATAL_FAILURE(expectGone(studio, readingModels));
         }},
        {"Every kind of block",
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeInto(studio, composerField, question));
             ASSERT_TRUE(pressKey("Return"));
             ASSERT_TRUE(server.waitForChat(controlLimit)) << "the question never reached the model server";
             ASSERT_TRUE(accessibleBox(studio.pid(), answerStart, controlLimit).has_value())
                 << "the answer never showed; the studio said:\n" << studio.standardError();
         }},
        {"To the answer's end",
         [&] {
             // Every block drawn: the transcript's scroll bar at its right edge taken down its groove a
             // step at a time (the middle button puts the thumb where it is pressed), then to its foot.
             ScreenBox transcript;
             ASSERT_NO_FATAL_FAILURE(findControl(studio, "@Conversation", transcript));
             const int barX = transcript.x + transcript.width - 6;
             constexpr int steps = 12;
             for (int step = 1; step <= steps; ++step) {
                 const int y = transcript.y + transcript.height * step / (steps + 1);
                 ASSERT_TRUE(dragFrom(barX, y - 1, barX, y, 2));
                 std::this_thread::sleep_for(250ms);
             }
             bool ended = false;
             for (int drag = 0; drag < 10 && !ended; ++drag) {
                 ASSERT_TRUE(dragFrom(barX, transcript.y + transcript.height / 2, barX,
                                      transcript.y + transcript.height + 40, 2));
                 ended = accessibleBox(studio.pid(), answerEnd, 10s).has_value();
             }
             ASSERT_TRUE(ended) << "the answer's end never showed; the studio said:\n" << studio.standardError();
             ScreenBox box;
             ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "Tracks", "Add track", box));
         }},
        {"Close Song",
         [&] {
             ScreenBox close;
             ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "File", "Close Song", close));
             ASSERT_TRUE(clickAt(close.centreX(), close.centreY()));
             ASSERT_NO_FATAL_FAILURE(findControl(studio, "New Song…", close));
         }},
    };
    walk(steps, std::chrono::milliseconds(std::max(2000L, syncMs + 1000)));

    std::printf("The window's longest wait per step, every sync %ld ms and every look %ld ms:\n", syncMs, lookMs);
    for (const Measured& step : table)
        std::printf("  %-24s %5lld ms of its own (%lld by the clock), %zu file calls on its thread\n", step.name.c_str(),
                    static_cast<long long>(step.waits.longestOwn.count()), static_cast<long long>(step.waits.longest.count()),
                    step.calls.size());
    std::fflush(stdout);
    for (const Measured& step : table) {
        EXPECT_GT(step.waits.answered, 0) << step.name;
        EXPECT_LE(step.waits.longestOwn, answerBound) << step.name << ": the window waited " << step.waits.longestOwn.count()
                                                     << " ms of its own (" << step.waits.longest.count()
                                                     << " ms by the clock, " << step.waits.longestOwnOnCore.count()
                                                     << " ms on a core)";
        // Each place once, with the first call's frames. A file held in memory (tmpfs, the kernel's
        // own) waits for no disk.
        std::map<std::string, std::string> named;
        std::map<std::string, int> through;
        for (const FileCall& call : step.calls) {
            if (call.inMemory)
                continue;
            FileCall shown = call;
            shown.frames = namedFrames(call.frames);
            if (const char* what = letThrough(shown))
                ++through[what];
            else
                named.emplace(call.call + " " + call.path, joined(shown.frames));
        }
        std::string let;
        for (const auto& [what, count] : through)
            let += (let.empty() ? "" : ", ") + what + " " + std::to_string(count);
        if (!through.empty())
            std::printf("  %s: let through on the window's thread: %s\n", step.name.c_str(), let.c_str());
        std::string said;
        for (const auto& [what, frames] : named)
            said += "    " + what + "\n" + frames;
        EXPECT_EQ(said, "") << step.name << ": the window's thread made file calls:\n" << said;
    }

    // One more turn, the window's thread under strace's record: the preloaded record sees the calls
    // made through the C library's entry points, not those it makes inside itself (the machine's time
    // zone, which it looks at again for every local time Qt asks of it). Untimed: a traced thread stops
    // at each of its calls.
    ScreenBox box;
    ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "Zorlo", "Model", box));
    const fs::path traceLog = fs::path(OXB_TEST_TMP) / "slow-disk-walk-traced-turn";
    constexpr const char* tracedAnswer = "The traced turn's answer.";
    server.answerWith(std::string(tracedAnswer) + "\n\n");
    const size_t asked = server.chats().size();
    {
        Straced straced(studio.pid(), traceLog);
        ASSERT_TRUE(straced.attached(studio.pid(), studio.pid(), 30s)) << "strace never held the window's thread:\n" << straced.said();
        ASSERT_NO_FATAL_FAILURE(typeInto(studio, composerField, "And once more"));
        ASSERT_TRUE(pressKey("Return"));
        ASSERT_TRUE(server.waitForChats(asked + 1, controlLimit)) << "the traced turn's question never reached the model server";
        ASSERT_TRUE(accessibleBox(studio.pid(), tracedAnswer, controlLimit).has_value())
            << "the traced turn's answer never showed; the studio said:\n" << studio.standardError();
        std::this_thread::sleep_for(1s);
        straced.stop();
    }
    std::string traced;
    for (const FileCall& call : stracedFileCalls(traceLog)) {
        FileCall shown = call;
        shown.frames = namedFrames(call.frames);
        if (!letThrough(shown))
            traced += "    " + call.call + " " + call.path + "\n" + joined(shown.frames);
    }
    EXPECT_EQ(traced, "") << "a turn: the window's thread made file calls (strace's record):\n" << traced;
    ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, studio.terminate(windowLimit)));
}

} // namespace slowDiskWalk
