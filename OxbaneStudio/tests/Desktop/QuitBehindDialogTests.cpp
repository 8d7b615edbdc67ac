// Quitting while a dialog stands over the main window: the Export sheet (opened by its button) or
// the Import file dialog (opened by Ctrl+I), quit by Ctrl+Q in the dialog or by the window manager's
// close of the main window behind it. The studio ends with status 0 within a second, the dialog
// closes with it and nothing it would have started is started: no package in exports/, no take.
// The disk is slow (every sync takes 300 ms), and the quit makes none on the window's thread.

#include "DesktopTest.h"
#include "QuitTime.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

using namespace OxbaneStudioDesktop;
using namespace RuruvavOzed;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds quitPastDialogBound = 1000ms;
// A studio still running this long after the quit was asked is taken for one that ignored it.
constexpr std::chrono::seconds ignoredAfter = 10s;
constexpr int takeRate = 48000;

// A song of one track with a take of a second, so that Export is offered.
Song songWithATake(const fs::path& folder)
{
    fs::remove_all(folder);
    SongDocument doc = SongDocument::create(folder, "Short Night");
    {
        WAVWriter take(doc.audioURL() / "T01-take01.wav", takeRate, 1, 0, std::nullopt, "");
        take.append(std::vector<float>(takeRate, 0.1f));
        take.finish();
    }
    doc.song.takes.push_back(Take(1, "T01-take01.wav", 0, takeRate));
    doc.save();
    fs::create_directories(doc.exportsURL());
    // A file the Import dialog would offer, beside the song.
    WAVWriter offered(folder.parent_path() / "Riff.wav", takeRate, 1, 0, std::nullopt, "");
    offered.append(std::vector<float>(takeRate, 0.1f));
    offered.finish();
    return doc.song;
}

} // namespace

struct QuitBehindDialog : DesktopTest {};

TEST_F(QuitBehindDialog, CtrlQAndTheWindowManagersCloseQuitPastTheExportSheetAndTheImportDialog)
{
    struct Dialog {
        const char* name;
        // Opens the dialog over the main window and waits until it stands.
        std::function<void(XWatch&, StudioProcess&, xcb_window_t)> open;
    };
    const Dialog dialogs[] = {
        {"the Export sheet",
         [](XWatch&, StudioProcess& studio, xcb_window_t) {
             ASSERT_NO_FATAL_FAILURE(clickControl(studio, "Export"));
             ScreenBox button;
             ASSERT_NO_FATAL_FAILURE(findControl(studio, "Export the package", button));
         }},
        {"the Import dialog",
         [](XWatch& watch, StudioProcess& studio, xcb_window_t main) {
             ASSERT_TRUE(watch.waitForFocus(main, windowLimit)) << "the main window never had the keyboard";
             ASSERT_TRUE(pressKey("ctrl+i"));
             ASSERT_TRUE(watch.waitForMappedWindow("Import Audio at Bar 1 — Oxbane Studio", windowLimit, studio.pidfd()))
                 << "the Import dialog never opened; the studio said:\n" << studio.standardError();
         }},
    };
    struct Way {
        const char* name;
        std::function<bool(XWatch&, xcb_window_t)> quit;
    };
    const Way ways[] = {
        // The dialog holds the keyboard: the keys go to it.
        {"Ctrl+Q", [](XWatch&, xcb_window_t) { return pressKey("ctrl+q"); }},
        // As the main window's title bar or a taskbar asks it, whichever window holds the focus.
        {"the window manager's close of the main window",
         [](XWatch& watch, xcb_window_t main) {
             watch.closeByWindowManager(main);
             return true;
         }},
    };

    const fs::path songs = fs::path(OXB_TEST_TMP) / "quit-behind-dialog-songs";
    const fs::path song = songs / "Short Night.talvek";
    for (const Dialog& dialog : dialogs)
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + " over " + dialog.name);
            const Song made = songWithATake(song);
            std::vector<std::string> environment = sessionEnvironment();
            environment.push_back("OXBANE_STUDIO_SECTION=tracks");
            const fs::path syncs = fs::path(OXB_TEST_TMP) / "quit-behind-dialog-main-thread-syncs";
            environment.push_back("LD_PRELOAD=" OXB_TEST_SLOW_SYNC);
            environment.push_back("OXB_SLOW_SYNC_MS=300");
            environment.push_back("OXB_SLOW_SYNC_LOG=" + syncs.string());
            StudioProcess studio(fs::path(OXB_TEST_TMP) / "quit-behind-dialog", {song.string()}, environment);
            const auto main = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
            ASSERT_TRUE(main.has_value()) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n"
                                          << studio.standardError();
            ASSERT_NO_FATAL_FAILURE(dialog.open(watch, studio, *main));

            fs::remove(syncs); // the start's own syncs come before the quit
            QuitTime time(studio.pid());
            ASSERT_TRUE(way.quit(watch, *main));
            const std::string unseen = studio.waitForQuitSeen(watch, *main, ignoredAfter);
            time.ended();
            // What the disk still takes of the process's end is nobody's wait.
            const int status = studio.waitForEnd(windowLimit);
            time.processEnded();
            EXPECT_EQ(unseen, "") << "the quit was not over for the user";
            EXPECT_NO_FATAL_FAILURE(expectCleanExit(studio, status)) << "the quit was not heeded";
            if (status == -1)
                continue;
            std::printf("%s over %s: the studio ended in %s\n", way.name, dialog.name, time.said().c_str());
            std::fflush(stdout);
            EXPECT_LT(time.own(), quitPastDialogBound) << "the quit took " << time.said();
            std::ifstream synced(syncs);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(synced), {}), "") << "the quit waited for the disk on the window's thread";

            EXPECT_TRUE(fs::is_empty(song / "exports")) << "the quit started an export";
            const Song saved = Song::decode(AtomicFile::read(song / "song.json"));
            EXPECT_EQ(saved.takes, made.takes) << "the quit imported something";
            EXPECT_EQ(saved.tracks.size(), made.tracks.size());
        }
}
