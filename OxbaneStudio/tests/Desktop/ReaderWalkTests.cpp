// The studio walked by the keyboard alone with a screen reader listening, on a desktop: the built
// executable under a window manager with real X input, a song of three tracks (the second named
// Guitar) on a JACK server of the test's own, the assistant on a model server on 127.0.0.1, and a
// listener on the accessibility bus (hear_keys.py) that writes down what a reader hears: each control
// the keyboard lands on, by its role and name, and each change of state or value the studio sends.
// Each walk prints its transcript and its Tab stops, which is what a blind guitarist meets.

#include "ReaderWalk.h"

#include "RuruvavOzed/Song/SongDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace OxbaneStudioDesktop;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Tab to the second track's Arm, Space; Tab to its Mute, Space; Tab to its Solo, Space: the reader
// hears each control by its name and track as the keyboard lands on it, off, and each toggle's new
// state as it changes, the song plays nothing, and the song holds the track muted and soloed. The
// track renamed by typing renames its controls as the reader hears them.
TEST_F(ReaderWalk, ArmingMutingAndSoloingTheSecondTrackIsHeardControlByControl)
{
    ASSERT_NO_FATAL_FAILURE(start("reader-toggles"));
    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Tracks"));
    // The second track's number badge: the rows stand.
    ScreenBox shown;
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "2", shown));

    // The second Arm of the window is the second track's, whatever its name reads.
    const Hearing hearing = hear(*studio, {"until:Tab:Arm*:2:120", "space", "Tab", "space", "Tab", "space"});
    print("What the reader heard arming, muting and soloing track 2 by Tab and Space:", hearing.transcript());
    ASSERT_TRUE(hearing.reached) << "Tab never reached the second track's Arm " << hearing.complaint;

    for (const char* toggle : {"Arm, track 2 Guitar", "Mute, track 2 Guitar", "Solo, track 2 Guitar"}) {
        SCOPED_TRACE(toggle);
        EXPECT_TRUE(hearing.arrivedOn(toggle)) << "the keyboard never landed on it by that name";
        EXPECT_TRUE(hearing.arrivedOnAs(toggle, false)) << "the reader never heard it off as it landed on it";
        EXPECT_TRUE(hearing.told(toggle, "checked", true, "space")) << "Space pressed it and nothing was told";
    }
    ASSERT_NO_FATAL_FAILURE(expectGone(*studio, "Stop")) << "Space on a toggle played the song";

    const Hearing renamed = hear(*studio, {"until:Tab:Track name, track 2 Guitar:1:120", "ctrl+a", "l", "e", "a", "d"});
    print("What the reader heard renaming track 2 by typing:", renamed.transcript());
    ASSERT_TRUE(renamed.reached) << "Tab never reached the second track's name " << renamed.complaint;
    for (const char* control : {"Arm, track 2 lead", "Pan, track 2 lead", "Timeline, track 2 lead"})
        EXPECT_TRUE(renamed.renamedTo(control, "d")) << control << " was never told";

    // The sidebar's squares are toggles too: Space on Songs is heard pressing it and letting Tracks go.
    const Hearing moved = hear(*studio, {"until:Tab:Songs:1:80", "space"});
    print("What the reader heard going to Songs by the sidebar:", moved.transcript());
    ASSERT_TRUE(moved.reached) << "Tab never reached the sidebar's Songs " << moved.complaint;
    EXPECT_TRUE(moved.told("Songs", "checked", true, "space")) << "the square shown was never told pressed";
    EXPECT_TRUE(moved.told("Tracks", "checked", false, "space")) << "the square left was never told let go";
    // It read selected while it was on: a reader that keeps what it is told hears it no longer so.
    EXPECT_TRUE(moved.told("Tracks", "selected", false, "space")) << "the square left was still selected for a reader";

    ASSERT_NO_FATAL_FAILURE(quit());
    const auto document = RuruvavOzed::SongDocument::open(song);
    ASSERT_EQ(document.song.tracks.size(), 3u);
    EXPECT_TRUE(document.song.tracks[1].muted);
    EXPECT_TRUE(document.song.tracks[1].solo);
    EXPECT_EQ(document.song.tracks[1].name, "lead");
    EXPECT_FALSE(document.song.tracks[0].muted);
}

// Tab round the Tracks screen, the Mix screen, the Songs screen and the first track's EQ popover: every
// stop has a name, none is a filler, each control of a track's row or strip names its track; on the
// EQ's points the arrows move a point and the reader hears its value.
TEST_F(ReaderWalk, EveryTabStopOfTracksMixSongsAndTheEQSaysWhatItIs)
{
    ASSERT_NO_FATAL_FAILURE(start("reader-stops"));
    struct Screen {
        const char* icon;
        const char* shows;
        std::vector<std::string> trackControls; // each stop of a track's, with the track's name after it
    };
    const Screen screens[] = {
        {"Tracks", "2", {"Arm", "Mute", "Solo", "Pan", "Playback level", "Timeline"}},
        {"Mix", "Rides", {"Pan", "Room", "Plate", "Level", "Mute", "Solo"}},
        {"Songs", "Open Song\u2026", {}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.icon);
        ASSERT_NO_FATAL_FAILURE(clickControl(*studio, screen.icon));
        ScreenBox shown;
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, screen.shows, shown));
        const Hearing walk = hear(*studio, {"walk:Tab:250"});
        print(std::string("The Tab walk of ") + screen.icon + ":", walk.walk());
        expectEveryStopNamed(walk, screen.icon);
        for (const std::string& control : screen.trackControls)
            for (const char* track : {"track 1", "track 2 Guitar", "track 3"}) {
                const std::string name = control + ", " + track;
                const auto named = [&](const Heard& stop) { return stop.is(name); };
                EXPECT_TRUE(std::any_of(walk.stops.begin(), walk.stops.end(), named)) << "no stop \"" << name << "\"";
            }
    }

    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Tracks"));
    ScreenBox curve;
    ASSERT_NO_FATAL_FAILURE(clickControlFor(*studio, "EQ, track 1", "EQ curve", curve));
    const Hearing walk = hear(*studio, {"walk:Tab:80"});
    print("The Tab walk of the EQ popover:", walk.walk());
    expectEveryStopNamed(walk, "the EQ popover");
    const auto points = std::count_if(walk.stops.begin(), walk.stops.end(), [](const Heard& stop) {
        return stop.role == "slider" && stop.name.find(" frequency, ") != std::string::npos;
    });
    EXPECT_EQ(points, 8) << "each of the eight points is a stop of its own";

    const Hearing moved = hear(*studio, {"until:Tab:Low shelf frequency:1:80", "Right", "Up"});
    print("What the reader heard moving the low shelf's point:", moved.transcript());
    ASSERT_TRUE(moved.reached) << "Tab never reached the low shelf's point " << moved.complaint;
    EXPECT_TRUE(moved.valueTold("Low shelf frequency", "Right")) << "Right moved the point and nothing was told";
    EXPECT_TRUE(moved.valueTold("Low shelf frequency", "Up")) << "Up moved the point and nothing was told";
    for (const char* key : {"Right", "Up"})
        EXPECT_FALSE(moved.numberTold("Low shelf frequency", key)) << "after " << key << " a bare number was told";
    ASSERT_TRUE(pressKey("Escape"));
    ASSERT_NO_FATAL_FAILURE(expectGone(*studio, "EQ curve"));
    ASSERT_NO_FATAL_FAILURE(quit());
}

// The Songs screen takes the keyboard as it shows, whether Space on the sidebar's Songs shows it or
// the song's close does (Ctrl+Shift+W over Tracks): the reader hears it as a screen, a panel named
// "Songs screen", never as a filler.
TEST_F(ReaderWalk, TheSongsScreenIsHeardAsAScreenAsItTakesTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(start("reader-songs-screen"));
    struct Way {
        const char* name;
        std::vector<std::string> steps;
    };
    for (const Way& way : {Way{"Space on the sidebar's Songs", {"until:Tab:Songs:1:80", "await:space:Songs screen:60"}},
                           Way{"Close Song", {"await:ctrl+shift+w:Songs screen:60"}}}) {
        SCOPED_TRACE(way.name);
        ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Tracks"));
        ScreenBox shown;
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, "2", shown));
        const Hearing heard = hear(*studio, way.steps);
        print(std::string("What the reader heard as the Songs screen showed by ") + way.name + ":", heard.transcript());
        ASSERT_TRUE(heard.reached) << "the Songs screen never took the keyboard " << heard.complaint;
        EXPECT_EQ(heard.arrivedAs("Songs screen"), "panel");
    }
    ASSERT_NO_FATAL_FAILURE(quit());
}

// Zorlo's chat list by the keyboard: every stop named, and a chat's row reached by Tab opens on Return
// and on Space, which play nothing.
TEST_F(ReaderWalk, AChatRowReachedByTabOpensOnReturnAndOnSpace)
{
    ASSERT_NO_FATAL_FAILURE(start("reader-chats"));
    ASSERT_NO_FATAL_FAILURE(sendAChat());

    for (const char* key : {"Return", "space"}) {
        SCOPED_TRACE(key);
        ScreenBox chats;
        ASSERT_NO_FATAL_FAILURE(clickControlFor(*studio, "Model", chatsButton, chats));
        ASSERT_TRUE(clickAt(chats.centreX(), chats.centreY()));
        ScreenBox back;
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, backToThread, back));
        if (std::string(key) == "Return") {
            const Hearing walk = hear(*studio, {"walk:Tab:80"});
            print("The Tab walk of Zorlo's chat list:", walk.walk());
            expectEveryStopNamed(walk, "the chat list");
        }
        const Hearing opened = hear(*studio, {"until:Tab:hello*:1:80", key});
        print(std::string("What the reader heard opening the chat by ") + key + ":", opened.transcript());
        ASSERT_TRUE(opened.reached) << "Tab never reached the chat's row " << opened.complaint;
        ASSERT_NO_FATAL_FAILURE(expectGone(*studio, backToThread)) << key << " on the chat's row did not open it";
        ASSERT_NO_FATAL_FAILURE(expectGone(*studio, "Stop")) << key << " on the chat's row played the song";
    }
    ASSERT_NO_FATAL_FAILURE(quit());
}

} // namespace
