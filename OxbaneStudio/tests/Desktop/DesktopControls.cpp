#include "DesktopControls.h"

#include "RuruvavOzed/Song/SongDocument.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

namespace OxbaneStudioDesktop {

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
    if (!accessibleFocused(studio.pid(), field, std::nullopt, controlLimit)) {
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
    ASSERT_NE(status, -1) << "the studio did not end; it said:\n" << said;
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                   << "; the studio said:\n" << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    for (const char* crash : {"Segmentation fault", "terminate called", "QFATAL", "Aborted", "ASSERT",
                              "AddressSanitizer", "runtime error:"})
        EXPECT_EQ(said.find(crash), std::string::npos) << crash << " in:\n" << said;
}

bool untilInFolder(const std::filesystem::path& folder, const std::function<bool()>& holds, std::chrono::milliseconds limit)
{
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!holds()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd events{watch, POLLIN, 0};
        ::poll(&events, 1, int(left.count()));
        alignas(inotify_event) char buffer[4096];
        while (::read(watch, buffer, sizeof buffer) > 0) {
        }
    }
    ::close(watch);
    return holds();
}

std::filesystem::path makeThreeTrackSong(const std::string& test, const std::string& device, const std::string& second)
{
    const std::filesystem::path songs = std::filesystem::path(OXB_TEST_TMP) / (test + "-songs");
    std::filesystem::remove_all(songs);
    std::filesystem::create_directories(songs);
    auto document = RuruvavOzed::SongDocument::create(songs / "Night Drive.talvek", "Night Drive");
    document.song.addTrack();
    document.song.addTrack();
    if (!second.empty())
        document.song.tracks[1].name = second;
    if (!device.empty())
        document.song.deviceUID = device;
    document.save();
    return document.url;
}

} // namespace OxbaneStudioDesktop
