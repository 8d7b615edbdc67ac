// What a screen reader hears of the studio's values in words and of its popups, the keyboard alone
// driving: an EQ point moved by the arrows, the Interface screen's device picker opened and gone down,
// and Zorlo's stops with no chat yet. Each prints its transcript, as a blind guitarist would hear it.

#include "ReaderWalk.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace OxbaneStudioDesktop;

namespace {

class ReaderPopups : public ReaderWalk {};

// Tab to Bell 2's point in the first track's EQ and move it right, Tab to its gain and raise it twice,
// Tab to its width and narrow it: after each key the reader hears the slider's new value in words, in
// its new name.
TEST_F(ReaderPopups, MovingBell2ByTheArrowsIsHeardInWords)
{
    ASSERT_NO_FATAL_FAILURE(start("reader-bell-2"));
    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Tracks"));
    ScreenBox curve;
    ASSERT_NO_FATAL_FAILURE(clickControlFor(*studio, "EQ, track 1", "EQ curve", curve));
    const Hearing moved = hear(*studio, {"until:Tab:Bell 2 frequency:1:80", "Right", "Tab", "Up", "Up", "Tab", "Left"});
    print("What the reader heard moving Bell 2 by the arrows:", moved.transcript());
    ASSERT_TRUE(moved.reached) << "Tab never reached Bell 2's point " << moved.complaint;
    EXPECT_TRUE(moved.arrivedOn("Bell 2 gain"));
    EXPECT_TRUE(moved.arrivedOn("Width, Bell 2"));
    struct Said {
        const char* slider;
        const char* key;
        const char* words;
    };
    for (const Said said : {Said{"Bell 2 frequency", "Right", "Bell 2, 897.6 hertz, plus 0 decibels"},
                            Said{"Bell 2 gain", "Up", "Bell 2, 897.6 hertz, plus 1 decibels"},
                            Said{"Width, Bell 2", "Left", "0.9 oct"}}) {
        SCOPED_TRACE(said.key);
        EXPECT_TRUE(moved.valueTold(said.slider, said.key)) << said.slider << ": the change was never told";
        EXPECT_FALSE(moved.numberTold(said.slider, said.key)) << said.slider << ": a bare number was told";
        const std::string name = std::string(said.slider) + ", " + said.words;
        EXPECT_TRUE(moved.renamedTo(name, said.key)) << "never told renamed \"" << name << "\"";
    }
    ASSERT_TRUE(pressKey("Escape"));
    ASSERT_NO_FATAL_FAILURE(expectGone(*studio, "EQ curve"));
    ASSERT_NO_FATAL_FAILURE(quit());
}

// Tab to the device picker, Space, Down, Down: the open list is one of the application's children
// while it shows, a list whose rows are list items named by their devices, the picked one selected,
// and the keyboard is heard landing on a row and moving down them.
TEST_F(ReaderPopups, TheDevicePickersRowsAreHeardAsTheKeyboardGoesDown)
{
    ASSERT_NO_FATAL_FAILURE(start("reader-device-picker"));
    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Interface"));
    ScreenBox shown;
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "CLOCK AND LATENCY", shown));
    const Hearing opened = hear(*studio, {"until:Tab:*JACK (*:1:80", "space", "windows", "Down", "Down", "windows"});
    print("What the reader heard opening the device picker and going down its rows:", opened.transcript());
    print("The application's children with the picker open (after Space, then after Down, Down):", opened.tree());
    ASSERT_TRUE(opened.reached) << "Tab never reached the device picker " << opened.complaint << "; the studio said:\n"
                                << studio->standardError();
    ASSERT_EQ(opened.windows.size(), 2u);
    for (const std::vector<Shown>& step : opened.windows) {
        const auto list = std::find_if(step.begin(), step.end(), [](const Shown& w) { return w.role == "list"; });
        ASSERT_NE(list, step.end()) << "the open list is not among the application's children";
        ASSERT_FALSE(list->rows.empty());
        for (const Shown::Row& row : list->rows) {
            EXPECT_EQ(row.role, "list item");
            EXPECT_FALSE(row.name.empty());
        }
        EXPECT_EQ(std::count_if(list->rows.begin(), list->rows.end(),
                                [](const Shown::Row& row) {
                                    return std::find(row.states.begin(), row.states.end(), "selected") != row.states.end();
                                }),
                  1)
            << "the picked device is the one selected row";
    }
    const auto rowFocus = [&](const std::string& key) {
        return std::any_of(opened.heard.begin(), opened.heard.end(), [&](const Heard& h) {
            return h.after == key && h.event == "object:state-changed:focused" && h.role == "list item";
        });
    };
    EXPECT_TRUE(rowFocus("space")) << "the keyboard was never heard on the picked row as the list opened";
    ASSERT_TRUE(pressKey("Escape"));
    ASSERT_NO_FATAL_FAILURE(quit());
}

// Tab to the FX screen's "New pedal", then Space or Return opens its menu and Escape closes it: the
// button is never left down, by what was last told of it or as it reads when the keyboard comes back.
TEST_F(ReaderPopups, NewPedalIsLetGoOnceItsMenuCloses)
{
    ASSERT_NO_FATAL_FAILURE(start("reader-new-pedal"));
    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "FX"));
    ScreenBox shown;
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "New pedal", shown));
    for (const char* key : {"space", "Return"}) {
        SCOPED_TRACE(key);
        // The second time the keyboard is on it already, brought back by Shift+Tab.
        std::vector<std::string> steps = {key, "Escape", "Tab", "shift+Tab"};
        if (std::string(key) == "space") steps.insert(steps.begin(), "until:Tab:New pedal:1:80");
        const Hearing opened = hear(*studio, steps);
        print(std::string("What the reader heard opening New pedal's menu by ") + key + " and closing it:", opened.transcript());
        ASSERT_TRUE(opened.reached) << "Tab never reached New pedal " << opened.complaint;
        for (const Heard& h : opened.heard)
            if (h.name == "New pedal") {
                EXPECT_FALSE(h.down) << h.event << " after " << h.after << " read it held down";
                EXPECT_NE(h.event, "object:state-changed:pressed 1") << "the last word of it was that it is down";
            }
        EXPECT_TRUE(std::any_of(opened.heard.begin(), opened.heard.end(), [](const Heard& h) {
            return h.after == "shift+Tab" && h.name == "New pedal" && h.event == "object:state-changed:focused";
        })) << "the keyboard never came back to it";
    }
    ASSERT_NO_FATAL_FAILURE(quit());
}

// Model, then its first row Chats, by the keyboard: the chat list shows and the keyboard is on its
// chat, not on the window's frame.
TEST_F(ReaderPopups, ChatsChosenByKeysPutsTheKeyboardOnTheFirstChat)
{
    ASSERT_NO_FATAL_FAILURE(start("reader-model-chats"));
    ASSERT_NO_FATAL_FAILURE(sendAChat());
    const Hearing chose = hear(*studio, {"until:Tab:Model:1:80", "await:space:Chats:20", "await:space:hello*:20"});
    print("What the reader heard choosing Model, then Chats, by the keyboard:", chose.transcript());
    ASSERT_TRUE(chose.reached) << "the keyboard never reached the chat's row " << chose.complaint;
    ScreenBox back;
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, backToThread, back));
    ASSERT_NO_FATAL_FAILURE(quit());
}

// The second track's name typed anew: its knobs and fader, whose names carry the track, are heard
// taking their new names as the name changes.
TEST_F(ReaderPopups, ATrackTypedANewNameIsHeardInItsControlsNames)
{
    ASSERT_NO_FATAL_FAILURE(start("reader-track-name"));
    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Tracks"));
    ScreenBox shown;
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "2", shown));
    const Hearing renamed = hear(*studio, {"until:Tab:Track name, track 2*:1:120", "ctrl+a", "shift+b", "a", "s", "s"});
    print("What the reader heard typing the second track's name anew:", renamed.transcript());
    ASSERT_TRUE(renamed.reached) << "Tab never reached the second track's name " << renamed.complaint;
    for (const char* control : {"Pan", "Room send", "Plate send", "Playback level"}) {
        SCOPED_TRACE(control);
        const std::string name = std::string(control) + ", track 2 Bass";
        EXPECT_TRUE(std::any_of(renamed.heard.begin(), renamed.heard.end(), [&](const Heard& h) {
            return h.event == "object:property-change:accessible-name" && h.is(name);
        })) << "its new name was never told";
    }
    ASSERT_NO_FATAL_FAILURE(quit());
}

// Zorlo before any chat: every stop of the Tab walk has a name and none is a filler.
TEST_F(ReaderPopups, ZorloWithNoChatHasOnlyNamedStops)
{
    ASSERT_NO_FATAL_FAILURE(start("reader-zorlo-empty"));
    ASSERT_NO_FATAL_FAILURE(openZorlo());
    const Hearing walk = hear(*studio, {"walk:Tab:80"});
    print("The Tab walk of Zorlo with no chat:", walk.walk());
    expectEveryStopNamed(walk, "Zorlo with no chat");
    ASSERT_NO_FATAL_FAILURE(quit());
}

} // namespace
