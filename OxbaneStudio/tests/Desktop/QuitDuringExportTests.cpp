// Quitting while an export runs, each of the three ways a person quits (SIGTERM from the session,
// Ctrl+Q, the window manager's close): the export stops as its Stop button stops it, so no package
// or half of one is left in exports/, the song reads back as it was, and the studio is gone within
// two seconds instead of when the export would have ended. The export is started as a person starts
// it, with real X input on the controls a screen reader finds.

#include "DesktopTest.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace OxbaneStudioDesktop;
using namespace RuruvavOzed;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What the quit is allowed, from the moment it is asked to the process's end.
constexpr std::chrono::milliseconds quitAllowed = 2000ms;
// Twenty minutes: an export of several seconds on a quick machine, so the quit lands in its middle.
constexpr int takeSeconds = 20 * 60;
constexpr int rate = 48000;

// A song of one track with one long take, written a second at a time.
Song longSong(const fs::path& folder)
{
    SongDocument doc = SongDocument::create(folder, "Long Night");
    {
        WAVWriter take(doc.audioURL() / "T01-take01.wav", rate, 1, 0, std::nullopt, "");
        std::vector<float> second(rate);
        for (int i = 0; i < rate; ++i)
            second[size_t(i)] = 0.3f * float(std::sin(2 * M_PI * 110 * i / rate));
        for (int s = 0; s < takeSeconds; ++s)
            take.append(second);
        take.finish();
    }
    doc.song.takes.push_back(Take(1, "T01-take01.wav", 0, std::int64_t(takeSeconds) * rate));
    doc.save();
    fs::create_directories(doc.exportsURL());
    return doc.song;
}

std::vector<std::string> entriesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Waits for the export's hidden work folder to appear in `exports`: the export has begun writing.
// Ends early, with false, when the studio ends first.
bool exportBegins(const fs::path& exports, StudioProcess& studio, std::chrono::milliseconds limit)
{
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch, exports.c_str(), IN_CREATE | IN_MOVED_TO);
    const auto begun = [&] {
        for (const std::string& name : entriesOf(exports))
            if (name.front() == '.' && name.ends_with(".partial"))
                return true;
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool seen = begun();
    while (!seen) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd events[2] = {{watch, POLLIN, 0}, {studio.pidfd(), POLLIN, 0}};
        ::poll(events, 2, int(left.count()));
        if (events[1].revents)
            break;
        alignas(inotify_event) char buffer[4096];
        while (::read(watch, buffer, sizeof buffer) > 0) {
        }
        seen = begun();
    }
    ::close(watch);
    return seen;
}

} // namespace

struct QuitDuringExport : DesktopTest {};

TEST_F(QuitDuringExport, EachWayOfQuittingStopsTheExportAndEndsTheStudioAtOnce)
{
    const fs::path songs = fs::path(OXB_TEST_TMP) / "quit-export-songs";
    fs::remove_all(songs);
    const fs::path song = songs / "Long Night.talvek";
    const Song made = longSong(song);
    const fs::path exports = song / "exports";

    struct Way {
        const char* name;
        bool (*quit)(StudioProcess&);
    };
    const Way ways[] = {
        {"SIGTERM", [](StudioProcess& studio) { return ::kill(studio.pid(), SIGTERM) == 0; }},
        {"Ctrl+Q", [](StudioProcess&) { return pressKey("ctrl+q"); }},
        // Openbox's own binding for its Close.
        {"the window manager's close", [](StudioProcess&) { return pressKey("alt+F4"); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::vector<std::string> environment = sessionEnvironment();
        environment.push_back("OXBANE_STUDIO_SECTION=tracks");
        StudioProcess studio(fs::path(OXB_TEST_TMP) / "quit-export", {song.string()}, environment);
        ASSERT_TRUE(watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd()))
            << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n" << studio.standardError();

        ASSERT_NO_FATAL_FAILURE(clickControl(studio, "Export"));
        ASSERT_NO_FATAL_FAILURE(clickControl(studio, "Export the package"));
        ASSERT_TRUE(exportBegins(exports, studio, controlLimit))
            << "the export never began; the studio said:\n" << studio.standardError();

        const auto asked = std::chrono::steady_clock::now();
        ASSERT_TRUE(way.quit(studio));
        const int status = studio.waitForEnd(windowLimit);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
        ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, status));
        std::printf("%s during the export: the studio ended in %lld ms\n", way.name, static_cast<long long>(took.count()));
        EXPECT_LT(took, quitAllowed) << "the quit took " << took.count() << " ms";

        EXPECT_EQ(entriesOf(exports), std::vector<std::string>{}) << "a package or a part of one is left";
        const Song saved = Song::decode(AtomicFile::read(song / "song.json"));
        EXPECT_EQ(saved.takes, made.takes);
        EXPECT_EQ(saved.tracks.size(), made.tracks.size());
        EXPECT_EQ(entriesOf(song / "audio"), std::vector<std::string>{"T01-take01.wav"});
    }
}
