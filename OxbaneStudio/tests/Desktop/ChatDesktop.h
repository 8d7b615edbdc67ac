// The assistant's screen on a desktop with long answers: the studio opened on it, its model server on
// 127.0.0.1, long block-rich answers, and the places its walks click.
//
// Every control the walks click is found where it stands before the long answers come, and clicked
// there by the pointer afterwards, as a person who knows the screen does: a face on its way out is
// still read while it goes.
#pragma once

#include "DesktopTest.h"
#include "LoopbackModelServer.h"
#include "PointerTrail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace OxbaneStudioDesktop {

// The block-rich answer of `bytes` bytes or more: every kind's sample over and over, then `paragraphs`
// paragraphs of prose.
inline std::string blockRich(double bytes, int paragraphs = 0)
{
    std::string answer;
    const std::string command = std::string(OXB_TEST_EVERY_KIND_ANSWER) + " " + std::to_string(bytes * 1.02) + " " +
                                std::to_string(paragraphs);
    if (FILE* written = ::popen(command.c_str(), "r")) {
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, written)) > 0;)
            answer.append(buffer, n);
        ::pclose(written);
    }
    return answer;
}

// A chat's title in the list is its first question, which its transcript shows too: the transcript of
// a chat on screen, and those of faces on their way out, moved out of the window until they are gone.
// Neither is looked for by a walk of everything the window shows: the one in the window may be scrolled
// out of its view, where it reads as not showing, and a face on its way out still reads as showing.
//
// The chat's row: the element of its title that stands in the window while the list shows.
inline std::string chatRow(const std::string& title) { return "@" + title; }
// The chat opened: its first question inside the transcript that stands in the window, wherever the
// transcript is scrolled to.
inline std::string openedChat(const std::string& question) { return "Conversation::" + question; }

// The studio's settings with `server` as the assistant's model server on this computer, its one model
// chosen.
inline std::string modelServerSettings(const LoopbackModelServer& server)
{
    return "[General]\n"
           "zorlo.localModelServer=" + server.address() + "\n"
           "vorn.chat.modelChoice=\"device:" + server.address() + "|" + LoopbackModelServer::model + "\"\n";
}

struct ChatDesktop : DesktopTest {
    LoopbackModelServer server;
    ScreenBox model, chats, newChat, back, composer, stop, settings, dark, light;

    // The studio's settings: the server's one model chosen.
    std::string chatSettings() const { return modelServerSettings(server); }

    // The session's, the studio opening on the assistant's screen.
    static std::vector<std::string> chatEnvironment()
    {
        std::vector<std::string> environment = sessionEnvironment();
        environment.push_back("OXBANE_STUDIO_SECTION=zorlo");
        return environment;
    }

    static void click(const ScreenBox& box)
    {
        ASSERT_TRUE(clickAt(box.centreX(), box.centreY())) << "no click at " << box.centreX() << "," << box.centreY();
    }

    // Asked as a person does in a window that lags behind: typed once the composer in the window holds
    // the caret, sent once it reads the question. Typed on fixed pauses instead, the question after "a
    // new chat" never reached the server in two loaded whole-suite runs of four, while a left face
    // still took the window's turns. Only what stands in the window is walked: the left faces do not.
    static void ask(StudioProcess& studio, const std::string& question)
    {
        ASSERT_NO_FATAL_FAILURE(typeInto(studio, "@" + std::string(composerField), question));
        ASSERT_TRUE(pressKey("Return"));
    }

    // The last command of the menu of the chat's row (Delete Chat), chosen with the keyboard once the
    // menu stands: keys sent before a busy studio mapped it went to the list under it.
    void deleteFromRowMenu(const ScreenBox& row)
    {
        const std::vector<xcb_window_t> before = watch.mappedPopups();
        ASSERT_TRUE(rightClickAt(row.centreX(), row.centreY()));
        const std::optional<xcb_window_t> menu = watch.waitForMenuOver(before, row.centreX(), row.centreY(), windowLimit);
        ASSERT_TRUE(menu.has_value()) << "a right click on the row at " << row.centreX() << "," << row.centreY()
                                      << " opened no menu there; popups now:" << popupsNow();
        ASSERT_TRUE(pressKey("Up"));
        ASSERT_TRUE(pressKey("Return"));
        ASSERT_TRUE(watch.waitForUnmapped(*menu, windowLimit)) << "the row's menu still stands after Return";
    }

    // Waits until the chat whose first question is `question` shows; a failure that says so.
    static void expectOpened(StudioProcess& studio, const std::string& question)
    {
        ASSERT_TRUE(accessibleBox(studio.pid(), openedChat(question), controlLimit).has_value())
            << "the chat \"" << question << "\" never opened; the studio said:\n" << studio.standardError();
    }

    void fromTheModelMenu(const ScreenBox& item)
    {
        using namespace std::chrono_literals;
        // The item is clicked a while after the menu stands on screen: a click on a fixed pause from
        // the button's lands on the window below when a busy studio maps its menu late.
        const std::vector<xcb_window_t> before = watch.mappedPopups();
        // Where the clicks went, for the account of one that did nothing.
        PointerTrail trail;
        ASSERT_NO_FATAL_FAILURE(click(model));
        // The menu's own window, standing where its item is: a tooltip that comes up meanwhile (the
        // pointer rests on "Model") is another popup, which a wait for any new one would take.
        const std::optional<xcb_window_t> menu = watch.waitForMenuOver(before, item.centreX(), item.centreY(), windowLimit);
        ASSERT_TRUE(menu.has_value()) << "a click on \"Model\" opened no menu over " << item.centreX() << ","
                                      << item.centreY() << "; popups now:" << popupsNow() << "\n" << trail.account();
        std::this_thread::sleep_for(500ms);
        ASSERT_NO_FATAL_FAILURE(click(item));
        // Until the studio takes the click the menu stands and holds the pointer: a click the walk
        // sent next went to the menu, gone by the time a busy studio read it, and was lost (a list
        // opened from the menu stayed after a click on its "Back to Zorlo", and the walk's next
        // "Model" opened nothing). The walk goes on once the menu has gone, as a person waits for a
        // menu to close before clicking where it stood; a tooltip still up does not hold it.
        ASSERT_TRUE(watch.waitForUnmapped(*menu, windowLimit))
            << "the menu still stands after a click on its item at " << item.centreX() << "," << item.centreY()
            << "; popups now:" << popupsNow() << "\n" << trail.account();
    }

    // Each popup mapped now: its window, where it stands and the kinds its client gave it.
    std::string popupsNow()
    {
        std::string said;
        char line[96];
        for (const xcb_window_t popup : watch.mappedPopups()) {
            std::snprintf(line, sizeof line, "\n  0x%x", popup);
            said += line;
            if (const std::optional<ScreenBox> box = watch.frame(popup)) {
                std::snprintf(line, sizeof line, " %dx%d+%d+%d", box->width, box->height, box->x, box->y);
                said += line;
            }
            for (const std::string& type : watch.windowTypes(popup))
                said.append(" ").append(type);
        }
        return said;
    }

    // Every place the walks click, while the window shows no long answer.
    void findThePlaces(StudioProcess& studio)
    {
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "Model", model));
        ASSERT_TRUE(server.waitForModelList(windowLimit)) << "the studio never asked for the models; it said:\n" << studio.standardError();
        ASSERT_NO_FATAL_FAILURE(expectGone(studio, readingModels));
        ASSERT_NO_FATAL_FAILURE(findControl(studio, composerField, composer));
        ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "Model", chatsButton, chats));
        ASSERT_NO_FATAL_FAILURE(click(chats));
        ASSERT_NO_FATAL_FAILURE(findControl(studio, backToThread, back));
        ASSERT_NO_FATAL_FAILURE(click(back));
        ASSERT_NO_FATAL_FAILURE(expectGone(studio, backToThread));
        ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "Model", "New chat", newChat));
        ASSERT_NO_FATAL_FAILURE(click(newChat));
        // Stop stands where the composer's send does while an answer streams.
        server.holdsAnswers = true;
        ASSERT_NO_FATAL_FAILURE(typeInto(studio, composerField, "hello"));
        ASSERT_TRUE(pressKey("Return"));
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "Stop", stop));
        ASSERT_NO_FATAL_FAILURE(click(stop));
        ASSERT_NO_FATAL_FAILURE(expectGone(studio, "Stop"));
        server.holdsAnswers = false;
        ASSERT_NO_FATAL_FAILURE(clickControl(studio, "Settings"));
        const auto window = watch.waitForMappedWindow("Settings — Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(window.has_value()) << "Settings never opened; the studio said:\n" << studio.standardError();
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "Settings", settings));
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "Dark", dark));
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "Light", light));
        ASSERT_TRUE(pressKey("Escape"));
        ASSERT_TRUE(watch.waitForUnmapped(*window, windowLimit)) << "Escape did not close Settings";
    }
};

} // namespace OxbaneStudioDesktop
