/*
 * Finds, clicks and types into a running studio's controls by their accessible names, checks how
 * the studio ended, and waits on what appears in a folder. The control helpers rest on one lookup
 * that yields a box on the screen, and input goes to that box's centre. They return void because
 * gtest's fatal assertions need it, so results come back through a reference and a caller wraps
 * each call in ASSERT_NO_FATAL_FAILURE to stop at a failure. The folder wait keeps its own inotify
 * watches and needs no studio.
 */
#include "DesktopControls.h"

#include "RuruvavOzed/Song/SongDocument.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

namespace OxbaneStudioDesktop {

// On failure `box` keeps what it held, so it must not be used unless the caller stopped at the
// failure.
void findControl(StudioProcess& studio, const std::string& name, ScreenBox& box)
{
    const auto found = accessibleBox(studio.pid(), name, controlLimit);
    ASSERT_TRUE(found.has_value()) << "\"" << name << "\" never showed; the studio said:\n" << studio.standardError();
    box = *found;
}

void clickControl(StudioProcess& studio, const std::string& name)
{
    ScreenBox box;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, name, box));
    ASSERT_TRUE(clickAt(box.centreX(), box.centreY())) << "xdotool could not click \"" << name << "\"";
}

// The click is left to the helper that waits for `shown`, so nothing is clicked here beforehand.
// `box` receives the place of `shown`, not of the control clicked.
void clickControlFor(StudioProcess& studio, const std::string& name, const std::string& shown, ScreenBox& box)
{
    ScreenBox control;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, name, control));
    const auto found = accessibleBoxAfterClick(studio.pid(), control.centreX(), control.centreY(), shown, controlLimit);
    ASSERT_TRUE(found.has_value()) << "a click on \"" << name << "\" never showed \"" << shown
                                   << "\"; the studio said:\n" << studio.standardError();
    box = *found;
}

void typeInto(StudioProcess& studio, const std::string& field, const std::string& text)
{
    ScreenBox box;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, field, box));
    ASSERT_TRUE(clickAt(box.centreX(), box.centreY())) << "xdotool could not click \"" << field << "\"";
    // xdotool's keys go to whatever holds the keyboard, so nothing is typed until the field has
    // it.
    if (!accessibleFocused(studio.pid(), field, std::nullopt, controlLimit)) {
        // Looked up again so that the message gives both the place clicked and the place now,
        // which tells a field that moved from one that ignored the click.
        const auto now = accessibleBox(studio.pid(), field, controlLimit);
        FAIL() << "a click at " << box.centreX() << "," << box.centreY() << " on \"" << field << "\" (" << box.width << "x"
               << box.height << "+" << box.x << "+" << box.y << ") never gave it the keyboard; it stands at "
               << (now ? std::to_string(now->width) + "x" + std::to_string(now->height) + "+" + std::to_string(now->x) + "+" +
                             std::to_string(now->y)
                       : std::string("no place"))
               << " now; the studio said:\n" << studio.standardError();
    }
    ASSERT_TRUE(typeText(text)) << "xdotool could not type into \"" << field << "\"";
    ASSERT_TRUE(accessibleFocused(studio.pid(), field, text, controlLimit))
        << "\"" << field << "\" never read \"" << text << "\"; the studio said:\n" << studio.standardError();
}

void expectGone(StudioProcess& studio, const std::string& name)
{
    ASSERT_TRUE(accessibleGone(studio.pid(), name, controlLimit))
        << "\"" << name << "\" still shows; the studio said:\n" << studio.standardError();
}

void expectCleanExit(StudioProcess& studio, int status)
{
    const std::string said = studio.standardError();
    // Tested first and fatally: -1 is no wait status, and the macros below would read a meaning
    // into it.
    ASSERT_NE(status, -1) << "the studio did not end; it said:\n" << said;
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                   << "; the studio said:\n" << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    // Searched even after a zero exit status, since a sanitizer can print a runtime error and let
    // the program run on.
    for (const char* crash : {"Segmentation fault", "terminate called", "QFATAL", "Aborted", "ASSERT",
                              "AddressSanitizer", "runtime error:"})
        EXPECT_EQ(said.find(crash), std::string::npos) << crash << " in:\n" << said;
}

namespace {

// Everything that can change what a test waits for in a folder: an entry made, written, closed after a
// write, given other rights, renamed in or out, removed; the folder itself removed or moved.
constexpr uint32_t folderChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE |
                                   IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

// The folder and every folder below it, watched (a song's takes are written in a folder of its own),
// and those made later as they come.
void watchTree(int watch, const std::filesystem::path& folder, std::map<int, std::filesystem::path>& watched)
{
    // The watch is set before the listing below, so a folder made in between is either listed or
    // reported. A folder not there yet adds nothing.
    const int added = inotify_add_watch(watch, folder.c_str(), folderChanges | IN_ONLYDIR);
    if (added < 0)
        return;
    watched[added] = folder;
    std::error_code ignored;
    // inotify does not watch subfolders by itself. The iterator enters a folder only on the
    // increment, after the body has watched it, so the same order holds at each depth. The error
    // code keeps a folder that vanishes midway from throwing.
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, ignored);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored))
        if (entry->is_directory(ignored) && !entry->is_symlink(ignored))
            if (const int below = inotify_add_watch(watch, entry->path().c_str(), folderChanges | IN_ONLYDIR); below >= 0)
                watched[below] = entry->path();
}

std::string seconds(std::chrono::milliseconds limit)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", double(limit.count()) / 1000.0);
    return text;
}

} // namespace

// `holds` is called after each wake and once more for the failure message, so it must bear
// repeating. With a limit of zero it is called only for that message.
testing::AssertionResult untilInFolder(const std::filesystem::path& folder, const std::function<bool()>& holds,
                                       std::chrono::milliseconds limit, const std::string& what)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0)
        return testing::AssertionFailure() << "no inotify instance to wait for " << what << " in " << folder << ": "
                                           << std::strerror(errno);
    // The folder's own parent too, so that the folder made or removed wakes the wait.
    const int parent = inotify_add_watch(watch, folder.parent_path().c_str(),
                                         IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR);
    std::map<int, std::filesystem::path> watched;
    // Watched before the first look: a change that lands between a look and the poll stays queued
    // and ends the poll at once.
    watchTree(watch, folder, watched);
    bool held = false;
    for (;;) {
        // The clock is read before the look: a look that began within the limit counts, one after it
        // does not, however soon after.
        const auto looked = std::chrono::steady_clock::now();
        if (looked >= deadline)
            break;
        if (holds()) {
            held = true;
            break;
        }
        // The cast drops the fraction, so 2.7 ms left would become 2, and 0.4 ms would become 0
        // and spin. The added millisecond makes these 3 and 1.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - looked) + std::chrono::milliseconds(1);
        pollfd events{watch, POLLIN, 0};
        ::poll(&events, 1, int(left.count()));
        alignas(inotify_event) char buffer[4096];
        // Read until the non-blocking descriptor is empty, so that one burst of changes costs one
        // look.
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len) {
                    // A folder made below, watched with what it already holds; of the parent's
                    // entries only the folder itself.
                    if (event->wd == parent && folder.filename() == event->name)
                        watchTree(watch, folder, watched);
                    else if (const auto in = watched.find(event->wd); in != watched.end() && event->wd != parent)
                        watchTree(watch, in->second / event->name, watched);
                }
                // Records vary in length: `len` counts the name with its padding, and is zero when
                // there is no name.
                p += sizeof(inotify_event) + event->len;
            }
    }
    ::close(watch);
    if (held)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "waited " << seconds(limit) << " for " << what << " in " << folder
                                       << (holds() ? "; it came only after the wait ran out" : "; it never came");
}

std::filesystem::path makeThreeTrackSong(const std::string& test, const std::string& device, const std::string& second)
{
    const std::filesystem::path songs = std::filesystem::path(OXB_TEST_TMP) / (test + "-songs");
    // Calls with the same `test` share this folder, and a later one deletes the earlier song.
    std::filesystem::remove_all(songs);
    std::filesystem::create_directories(songs);
    auto document = RuruvavOzed::SongDocument::create(songs / "Night Drive.talvek", "Night Drive");
    document.song.addTrack();
    document.song.addTrack();
    // An empty `second` or `device` leaves the document's own value.
    if (!second.empty())
        document.song.tracks[1].name = second;
    if (!device.empty())
        document.song.deviceUID = device;
    // Saved after the edits, so that the file at the returned path holds them.
    document.save();
    return document.url;
}

} // namespace OxbaneStudioDesktop
