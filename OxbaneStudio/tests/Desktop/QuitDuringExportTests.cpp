// Quitting while an export runs, each of the three ways a person quits (SIGTERM from the session,
// Ctrl+Q, the window manager's close), late in the export, while the package is zipped: the export
// stops as its Stop button stops it, the studio is gone moments after the time the quit gives the
// export instead of when the export or the removal of its package would have ended, and the song
// reads back as it was. The package is large enough that removing it takes longer than the quit
// waits, so the studio may end with part of it still on disk: never under a name the Exports
// screen lists, and gone once the song is opened again. The export is started as a person starts
// it, with real X input on the controls a screen reader finds.

#include "DesktopTest.h"
#include "QuitTime.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace OxbaneStudioDesktop;
using namespace RuruvavOzed;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What the quit is allowed of its own time (see QuitTime), from the moment it is asked to the
// process's end: the 1.5 s it gives the stopped export, which run out while the package is removed,
// and what a quit with nothing to wait for takes on two cores that busy loops share (up to 1.1 s;
// 0.3 s on a quiet machine).
constexpr std::chrono::milliseconds quitAllowed = 3000ms;
// Forty minutes on each of eight tracks: a package of about 3.8 GB, whose removal outlasts the
// 1.5 s the quit gives a stopped export, with an export that reaches its zip in well under a minute.
constexpr int takeSeconds = 40 * 60;
constexpr int tracks = 8;
constexpr int rate = 48000;
// Generous, as the other limits: the render and the mix of the whole song come before the zip.
constexpr std::chrono::minutes zipLimit{4};

// A song of eight tracks playing one long take each, the same file: written a second at a time, once.
Song longSong(const fs::path& folder)
{
    SongDocument doc = SongDocument::create(folder, "Long Night");
    doc.song = Song("Long Night", tracks);
    {
        WAVWriter take(doc.audioURL() / "T01-take01.wav", rate, 1, 0, std::nullopt, "");
        std::vector<float> second(rate);
        for (int i = 0; i < rate; ++i)
            second[size_t(i)] = 0.3f * float(std::sin(2 * M_PI * 110 * i / rate));
        for (int s = 0; s < takeSeconds; ++s)
            take.append(second);
        take.finish();
    }
    for (const Track& track : doc.song.tracks)
        doc.song.takes.push_back(Take(track.id, "T01-take01.wav", 0, std::int64_t(takeSeconds) * rate));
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

// The entries made in a folder, from the moment it is watched: waits until one has a name `holds`
// takes, there now or named by an event since the watch began, so that an entry made and gone again
// while this thread waited for a core, or looked for a control, still counts (on a busy machine the
// zip can be over before the folder is listed again). A folder that cannot be watched (no inotify
// instance or watch left to the user) is looked at every 50 ms instead.
class FolderEvents {
public:
    explicit FolderEvents(const fs::path& folder)
        : folder_(folder), watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watched_(watch_ >= 0 && inotify_add_watch(watch_, folder.c_str(), IN_CREATE | IN_MOVED_TO) >= 0)
    {
    }
    ~FolderEvents()
    {
        if (watch_ >= 0)
            ::close(watch_);
    }
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    // False when `limit` passes first, or when the studio ends first.
    bool appears(StudioProcess& studio, std::chrono::milliseconds limit, const std::function<bool(const std::string&)>& holds)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (named(holds) || listed(holds))
                return true;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd events[2] = {{watched_ ? watch_ : -1, POLLIN, 0}, {studio.pidfd(), POLLIN, 0}};
            ::poll(events, 2, int(watched_ ? left.count() : std::min<long long>(50, left.count())));
            if (events[1].revents)
                return false;
        }
    }

private:
    bool named(const std::function<bool(const std::string&)>& holds)
    {
        bool seen = false;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; watched_ && (got = ::read(watch_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                seen = seen || (event->len > 0 && holds(event->name));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return seen;
    }
    bool listed(const std::function<bool(const std::string&)>& holds) const
    {
        for (const std::string& name : entriesOf(folder_))
            if (holds(name))
                return true;
        return false;
    }

    fs::path folder_;
    int watch_;
    bool watched_;
};

// libzip's temporary file beside the package's hidden zip: the zip is being written.
bool zipping(const std::string& name) { return name.front() == '.' && name.find(".zip.partial") != std::string::npos; }

// Waits until `exports` holds nothing, looking every 50 ms: the sweep of an open song has no event of its own.
bool emptied(const fs::path& exports, StudioProcess& studio, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!entriesOf(exports).empty()) {
        if (std::chrono::steady_clock::now() > deadline || !studio.running())
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// How much the entries of `folder` hold, in MB, looking into folders one level down.
long long megabytes(const fs::path& folder)
{
    std::uintmax_t bytes = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            bytes += it->file_size(ec);
    return static_cast<long long>(bytes / 1000000);
}

// The room left on the disk that holds `folder`, in GB: the export writes its stems and then the
// package's zip, about 11 GB in all, before the package stands, so a disk short of room ends
// the export with the studio's "is full" in its status line, not with a zip.
std::string roomOnItsDisk(const fs::path& folder)
{
    std::error_code ec;
    const fs::space_info space = fs::space(folder, ec);
    return ec ? "unknown (" + ec.message() + ")" : std::to_string(space.available / 1000000000) + " GB";
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "nothing" : text;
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
    std::vector<std::string> environment = sessionEnvironment();
    environment.push_back("OXBANE_STUDIO_SECTION=tracks");
    const fs::path home = fs::path(OXB_TEST_TMP) / "quit-export";
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        StudioProcess studio(home, {song.string()}, environment);
        const auto main = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(main) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n" << studio.standardError();
        // The open swept what the quit before left.
        ASSERT_TRUE(emptied(exports, studio, controlLimit)) << "left: " << joined(entriesOf(exports));

        ASSERT_NO_FATAL_FAILURE(clickControl(studio, "Export"));
        FolderEvents exportsEvents(exports);
        ASSERT_NO_FATAL_FAILURE(clickControl(studio, "Export the package"));
        const auto started = std::chrono::steady_clock::now();
        // The export's own Stop shows as it begins: a click that started nothing fails here, not
        // after the zip's minutes.
        ScreenBox stop;
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "Stop", stop)) << "the click on \"Export the package\" started no export";
        ASSERT_TRUE(exportsEvents.appears(studio, zipLimit, zipping))
            << "the export never reached its zip; the exports folder holds " << joined(entriesOf(exports))
            << "; room left on its disk: " << roomOnItsDisk(exports) << " (the export needs about 11 GB)"
            << "; the studio said:\n" << studio.standardError();
        const auto zipAfter = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);

        QuitTime time(studio.pid());
        ASSERT_TRUE(way.quit(studio));
        const std::string unseen = studio.waitForQuitSeen(watch, *main, windowLimit);
        time.ended();
        // What the disk still takes of the process's end is nobody's wait.
        const int status = studio.waitForEnd(windowLimit);
        time.processEnded();
        EXPECT_EQ(unseen, "") << "the quit was not over for the user";
        ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, status));
        const std::vector<std::string> left = entriesOf(exports);
        std::printf("%s %lld ms into the export (its zip): the studio ended in %s, leaving %s (%lld MB)\n",
                    way.name, static_cast<long long>(zipAfter.count()), time.said().c_str(), joined(left).c_str(),
                    megabytes(exports));
        EXPECT_LT(time.own(), quitAllowed) << "the quit took " << time.said();

        for (const std::string& name : left)
            EXPECT_EQ(name.front(), '.') << name << ": a package or a part of one stands where the Exports screen lists it";
        const Song saved = Song::decode(AtomicFile::read(song / "song.json"));
        EXPECT_EQ(saved.takes, made.takes);
        EXPECT_EQ(saved.tracks.size(), made.tracks.size());
        EXPECT_EQ(entriesOf(song / "audio"), std::vector<std::string>{"T01-take01.wav"});
    }

    // The next open sweeps what the last quit left.
    StudioProcess studio(home, {song.string()}, environment);
    ASSERT_TRUE(watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd()))
        << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n" << studio.standardError();
    EXPECT_TRUE(emptied(exports, studio, controlLimit)) << "left: " << joined(entriesOf(exports));
    ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, studio.terminate(windowLimit)));
    fs::remove_all(songs);
}
