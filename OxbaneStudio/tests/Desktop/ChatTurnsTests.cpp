// The assistant's screen with long answers, as a person has it on a desktop: the real studio, real X
// input, the window's answers to the window manager's pings timed (LoopProbe, the studio's own share of
// each wait). Half a megabyte of every kind of block and thousands of paragraphs given at once, a new
// chat beside it, a megabyte's answer with the appearance switched both ways, back to the chat list and
// into the chat again, away to the songs screen and back, from one long chat to the other through the
// list, Stop while an answer streams, Delete of a chat still streaming and the screen left while one
// streams: the table of the longest waits is printed, each held within 200 ms.

#include "LoopProbe.h"
#include "ChatDesktop.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace OxbaneStudioDesktop;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace chat_turns {

constexpr std::chrono::milliseconds turnBound = 200ms;
// The questions, which are the chats' titles in the list.
constexpr const char* halfQuestion = "Every block at once";
constexpr const char* mebibyteQuestion = "A megabyte of blocks";
constexpr const char* deletedQuestion = "Every block streamed to be deleted";

// The long history: as many chats as the studio keeps, each of fifty questions and answers.
constexpr int historyChats = 200;
constexpr int historyTurns = 50;

std::string oldQuestion(int chat, int turn)
{
    return "Old chat " + std::to_string(chat) + ", question " + std::to_string(turn);
}

// The saved chats of a long history, newest first, as the studio writes them (vorn.chats.json): every
// answer a heading, prose, a list and a bit of code, some 700 bytes.
std::string longHistory()
{
    nlohmann::json chats = nlohmann::json::array();
    const double newest = 8.0e8;
    for (int chat = 1; chat <= historyChats; ++chat) {
        nlohmann::json rows = nlohmann::json::array();
        for (int turn = 1; turn <= historyTurns; ++turn) {
            rows.push_back({{"kind", "user"}, {"text", oldQuestion(chat, turn)}});
            const std::string n = std::to_string(turn);
            rows.push_back({{"kind", "assistant"},
                            {"text", "## Take " + n + "\n\nFor a tighter rhythm part, **double-track** it: record the riff twice "
                                     "and pan the takes apart, so the two performances' small differences widen the "
                                     "sound. Keep the gain a touch lower than you would for one take.\n\n"
                                     "- Arm track " + n + " and set the count-in to one bar.\n"
                                     "- Record the second take with the same board.\n"
                                     "- Pan them 70 % left and right.\n\n"
                                     "```\ntrack " + n + ": pan -0.7\ntrack " + n + "b: pan 0.7\n```\n"}});
        }
        const double when = newest - chat * 3600.0;
        chats.push_back({{"id", "3B2C1D6E-0000-4000-8000-" + std::string(12 - std::to_string(chat).size(), '0') + std::to_string(chat)},
                         {"createdAt", when - 600}, {"updatedAt", when}, {"rows", rows}});
    }
    return nlohmann::json{{"chats", chats}}.dump();
}

} // namespace chat_turns

using namespace chat_turns;

struct ChatTurns : ChatDesktop {
    std::unique_ptr<LoopProbe> probe;

    struct Row {
        const char* what;
        LoopProbe::Waits waits;
    };
    std::vector<Row> table;

    // The window's waits while `act` runs and for `watched` after it.
    void measured(const char* what, const std::function<void()>& act, std::chrono::milliseconds watched)
    {
        probe->take();
        act();
        std::this_thread::sleep_for(watched);
        table.push_back({what, probe->take()});
    }

    ScreenBox songs, zorlo;

    // Once the studio's window is mapped: the probe of its answers, and the places the walks click.
    void started(StudioProcess& studio)
    {
        const auto main = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(main.has_value()) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n"
                                      << studio.standardError();
        probe = std::make_unique<LoopProbe>(*main, studio.pid());
        ASSERT_TRUE(probe->connected()) << "no probe of the window's answers";
        ASSERT_NO_FATAL_FAILURE(findThePlaces(studio));
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "Songs", songs));
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "Zorlo", zorlo));
    }

    // The table printed, and each of its waits held within the bound.
    void expectNoTurnLong()
    {
        std::printf("Longest wait for the window's answer (ms: by the clock / the studio's own / taken off it as the X threads')\n");
        for (const Row& row : table)
            std::printf("  %-36s %6lld %6lld %6lld (%d pings answered)\n", row.what, static_cast<long long>(row.waits.longest.count()),
                        static_cast<long long>(row.waits.longestOwn.count()),
                        static_cast<long long>(row.waits.longestOwnXReady.count()), row.waits.answered);
        for (const Row& row : table) {
            EXPECT_GT(row.waits.answered, 0) << row.what << ": no ping was answered";
            EXPECT_LE(row.waits.longestOwn, turnBound) << row.what << " kept the window from answering for "
                                                       << row.waits.longestOwn.count() << " ms of its own ("
                                                       << row.waits.longestOwnOnCore.count() << " ms of it on a core)";
        }
    }

    void switchAppearance(StudioProcess& studio, const ScreenBox& choice)
    {
        ASSERT_NO_FATAL_FAILURE(click(settings));
        const auto window = watch.waitForMappedWindow("Settings — Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(window.has_value()) << "Settings never opened; the studio said:\n" << studio.standardError();
        // Placed and given the keyboard by the window manager: its choices stand where they were found.
        ASSERT_TRUE(watch.waitForFocus(*window, windowLimit)) << "Settings never had the keyboard";
        ASSERT_NO_FATAL_FAILURE(click(choice));
        ASSERT_TRUE(pressKey("Escape"));
        ASSERT_TRUE(watch.waitForUnmapped(*window, windowLimit)) << "Escape did not close Settings";
    }
};

TEST_F(ChatTurns, LongAnswersAndLeavingThemHoldTheWindowNoTurnLong)
{
    ASSERT_TRUE(server.listening());
    StudioProcess studio(fs::path(OXB_TEST_TMP) / "chat-turns", {}, chatEnvironment(), chatSettings());
    ASSERT_NO_FATAL_FAILURE(started(studio));

    // Every kind twelve times, then 3,000 paragraphs: 548 KB in some 6,500 blocks.
    const std::string half = blockRich(548.0 * 1024, 3000);
    const std::string mebibyte = blockRich(1024.0 * 1024);
    ASSERT_GE(half.size(), 548u * 1024);
    ASSERT_GE(mebibyte.size(), 1024u * 1024);
    ASSERT_NO_FATAL_FAILURE(fromTheModelMenu(newChat));
    server.answerWith(half);
    ASSERT_NO_FATAL_FAILURE(measured("548 KB answer at once", [&] { ask(studio, halfQuestion); }, 25s));
    ASSERT_NO_FATAL_FAILURE(measured("new chat (548 KB shown)", [&] { fromTheModelMenu(newChat); }, 5s));
    server.answerWith(mebibyte);
    ASSERT_NO_FATAL_FAILURE(ask(studio, mebibyteQuestion));
    std::this_thread::sleep_for(40s);
    ASSERT_NO_FATAL_FAILURE(measured("appearance to dark (1 MiB shown)", [&] { switchAppearance(studio, dark); }, 10s));
    ASSERT_NO_FATAL_FAILURE(measured("appearance to light (1 MiB shown)", [&] { switchAppearance(studio, light); }, 10s));
    ASSERT_NO_FATAL_FAILURE(measured("to the chat list (1 MiB shown)", [&] { fromTheModelMenu(chats); }, 5s));
    ASSERT_NO_FATAL_FAILURE(measured("back to the chat (1 MiB)", [&] { click(back); }, 10s));
    // Each switch's figure is that of the chat it opened, not of a click that missed.
    ASSERT_NO_FATAL_FAILURE(expectOpened(studio, mebibyteQuestion));
    // Away from the assistant with the megabyte shown, and back to it.
    ASSERT_NO_FATAL_FAILURE(measured("to Songs (1 MiB shown)", [&] { click(songs); }, 5s));
    ScreenBox newSong;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, "New Song\u2026", newSong));
    ASSERT_NO_FATAL_FAILURE(measured("back to Zorlo (1 MiB)", [&] { click(zorlo); }, 10s));
    ASSERT_NO_FATAL_FAILURE(expectOpened(studio, mebibyteQuestion));
    // From one long chat to the other through the list, each chat's row found while the list shows.
    ScreenBox halfRow, mebibyteRow;
    ASSERT_NO_FATAL_FAILURE(fromTheModelMenu(chats));
    ASSERT_NO_FATAL_FAILURE(findControl(studio, chatRow(halfQuestion), halfRow));
    ASSERT_NO_FATAL_FAILURE(findControl(studio, chatRow(mebibyteQuestion), mebibyteRow));
    ASSERT_NO_FATAL_FAILURE(measured("another chat: 1 MiB to 548 KB", [&] { click(halfRow); }, 10s));
    ASSERT_NO_FATAL_FAILURE(expectOpened(studio, halfQuestion));
    ASSERT_NO_FATAL_FAILURE(fromTheModelMenu(chats));
    std::this_thread::sleep_for(3s);
    ASSERT_NO_FATAL_FAILURE(measured("another chat: 548 KB to 1 MiB", [&] { click(mebibyteRow); }, 10s));
    ASSERT_NO_FATAL_FAILURE(expectOpened(studio, mebibyteQuestion));
    ASSERT_NO_FATAL_FAILURE(measured("new chat (1 MiB shown)", [&] { fromTheModelMenu(newChat); }, 5s));
    // Streamed: 8 KB pieces a tenth of a second apart, stopped 2.5 s in.
    server.answerWith(half, 8 * 1024, 100);
    ASSERT_NO_FATAL_FAILURE(ask(studio, "Every block streamed"));
    std::this_thread::sleep_for(2500ms);
    ASSERT_NO_FATAL_FAILURE(measured("Stop while it streams (548 KB)", [&] { click(stop); }, 10s));
    // Streamed again, left for the list 2.5 s in, and deleted there from its row's menu (its last
    // command) while it still streams.
    ASSERT_NO_FATAL_FAILURE(fromTheModelMenu(newChat));
    ASSERT_NO_FATAL_FAILURE(ask(studio, deletedQuestion));
    std::this_thread::sleep_for(2500ms);
    ASSERT_NO_FATAL_FAILURE(measured("to the chat list while it streams", [&] { fromTheModelMenu(chats); }, 3s));
    ScreenBox deletedRow;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, chatRow(deletedQuestion), deletedRow));
    ASSERT_NO_FATAL_FAILURE(measured("Delete while it streams (548 KB)", [&] { deleteFromRowMenu(deletedRow); }, 10s));
    ASSERT_NO_FATAL_FAILURE(expectGone(studio, chatRow(deletedQuestion)));
    // Streamed once more, and the assistant's screen left for another 2.5 s in.
    ASSERT_NO_FATAL_FAILURE(click(back));
    ASSERT_NO_FATAL_FAILURE(fromTheModelMenu(newChat));
    ASSERT_NO_FATAL_FAILURE(ask(studio, "Every block streamed to be left"));
    std::this_thread::sleep_for(2500ms);
    ASSERT_NO_FATAL_FAILURE(measured("to Songs while it streams (548 KB)", [&] { click(songs); }, 5s));
    ASSERT_NO_FATAL_FAILURE(findControl(studio, "New Song\u2026", newSong));

    expectNoTurnLong();
    ASSERT_TRUE(pressKey("ctrl+q"));
    ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, studio.waitForEnd(windowLimit)));
}

TEST_F(ChatTurns, AnOldChatOfALongHistoryOpensAndGoesWithoutAWaitOfTheWindow)
{
    ASSERT_TRUE(server.listening());
    StudioProcess studio(fs::path(OXB_TEST_TMP) / "chat-history", {}, chatEnvironment(), chatSettings(),
                         {{"vorn.chats.json", longHistory()}});
    ASSERT_NO_FATAL_FAILURE(started(studio));

    const std::string question = oldQuestion(3, 1);
    ASSERT_NO_FATAL_FAILURE(fromTheModelMenu(chats));
    ScreenBox row;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, chatRow(question), row));
    ASSERT_NO_FATAL_FAILURE(measured("an old chat of 200 x 50", [&] { click(row); }, 10s));
    ASSERT_NO_FATAL_FAILURE(expectOpened(studio, question));
    ASSERT_NO_FATAL_FAILURE(measured("to the chat list (old chat shown)", [&] { fromTheModelMenu(chats); }, 5s));
    ASSERT_NO_FATAL_FAILURE(measured("back to the old chat", [&] { click(back); }, 10s));
    ASSERT_NO_FATAL_FAILURE(expectOpened(studio, question));
    ASSERT_NO_FATAL_FAILURE(measured("to Songs (old chat shown)", [&] { click(songs); }, 5s));
    ScreenBox newSong;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, "New Song\u2026", newSong));
    ASSERT_NO_FATAL_FAILURE(measured("back to Zorlo (old chat)", [&] { click(zorlo); }, 10s));
    ASSERT_NO_FATAL_FAILURE(expectOpened(studio, question));

    expectNoTurnLong();
    ASSERT_TRUE(pressKey("ctrl+q"));
    ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, studio.waitForEnd(windowLimit)));
}
