// A chat left while its long block-rich answer streams in, every way a person leaves it, in the real
// studio with the screen reader's bridge on: to the chat list, to another chat, a new chat, Stop,
// Delete from the list, Settings, and the quit. The answer streams in 8 KB pieces a tenth of a second
// apart and is left 2.5 s in, while its face goes and new blocks keep coming; the studio must live
// on (or, for the quit, end cleanly). The table of crashes is printed. OXB_CHAT_LEAVING_RUNS sets the
// runs of each way (1 unless set; 10 for the table by hand), OXB_RUN_STUDIO the studio's build.

#include "ChatDesktop.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

using namespace OxbaneStudioDesktop;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* earlierQuestion = "A short chat to go back to";

int runsOfEachWay()
{
    const char* value = std::getenv("OXB_CHAT_LEAVING_RUNS");
    return value && std::atoi(value) > 0 ? std::atoi(value) : 1;
}

} // namespace

struct ChatLeaving : ChatDesktop {
    std::unique_ptr<StudioProcess> studio;
    int starts = 0;

    // A studio on the assistant's screen with one short chat, its places found.
    void start()
    {
        // A profile of this run's own: the table is also run by hand beside another run of it.
        const std::string home = "chat-leaving-" + std::to_string(::getpid()) + "-" + std::to_string(starts++);
        studio = std::make_unique<StudioProcess>(fs::path(OXB_TEST_TMP) / home,
                                                 std::vector<std::string>{}, chatEnvironment(), chatSettings());
        const auto main = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio->pidfd());
        ASSERT_TRUE(main.has_value()) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n"
                                      << studio->standardError();
        server.answerWith({});
        ASSERT_NO_FATAL_FAILURE(findThePlaces(*studio));
        ASSERT_NO_FATAL_FAILURE(fromTheModelMenu(newChat));
        ASSERT_NO_FATAL_FAILURE(ask(*studio, earlierQuestion));
        std::this_thread::sleep_for(1s);
    }

    void openAndCloseSettings()
    {
        ASSERT_NO_FATAL_FAILURE(click(settings));
        const auto window = watch.waitForMappedWindow("Settings — Oxbane Studio", windowLimit, studio->pidfd());
        ASSERT_TRUE(window.has_value()) << "Settings never opened";
        // Escape closes the window that holds the keyboard.
        ASSERT_TRUE(watch.waitForFocus(*window, windowLimit)) << "Settings never had the keyboard";
        ASSERT_TRUE(pressKey("Escape"));
    }

    // The chat's row in the list, opened or given its menu's last command (Delete Chat).
    void openRow(const std::string& title)
    {
        // A row built again under the click (its chat's answer ended meanwhile) does not take it:
        // clicked again until the chat shows.
        for (int attempt = 0; attempt < 3; ++attempt) {
            ScreenBox row;
            ASSERT_NO_FATAL_FAILURE(findControl(*studio, chatRow(title), row));
            ASSERT_NO_FATAL_FAILURE(click(row));
            if (accessibleBox(studio->pid(), openedChat(title), 15s)) return;
            std::fprintf(stderr, "the row of \"%s\" at %d,%d %dx%d did not open its chat\n", title.c_str(), row.x, row.y,
                         row.width, row.height);
        }
        FAIL() << "a click on the row of \"" << title << "\" never opened its chat; the studio said:\n"
               << studio->standardError();
    }
    void deleteRow(const std::string& title)
    {
        ScreenBox row;
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, chatRow(title), row));
        ASSERT_NO_FATAL_FAILURE(deleteFromRowMenu(row));
    }
};

TEST_F(ChatLeaving, LeavingAStreamingBlockRichAnswerAnyWayNeverCrashes)
{
    ASSERT_TRUE(server.listening());
    struct Size {
        const char* name;
        std::string answer;
    };
    const Size sizes[] = {{"1.1 MB", blockRich(1.1 * 1024 * 1024)}, {"548 KB", blockRich(548.0 * 1024, 3000)}};
    for (const Size& size : sizes)
        ASSERT_GT(size.answer.size(), 500u * 1024) << size.name;

    struct Way {
        const char* name;
        // Given the question of the chat to leave, and that of the chat asked before it.
        std::function<void(ChatLeaving&, const std::string& question, const std::string& before)> leave;
        // Where the way leaves the user: in a chat, on the list, on the list with the chat deleted, or
        // with the studio gone.
        enum class After { thread, list, deleted, quit } after = After::thread;
    };
    const Way ways[] = {
        {"to the chat list", [](ChatLeaving& t, const std::string&, const std::string&) { t.fromTheModelMenu(t.chats); }, Way::After::list},
        {"to another chat",
         [](ChatLeaving& t, const std::string&, const std::string& before) {
             ASSERT_NO_FATAL_FAILURE(t.fromTheModelMenu(t.chats));
             ASSERT_NO_FATAL_FAILURE(t.openRow(before));
         }},
        {"a new chat", [](ChatLeaving& t, const std::string&, const std::string&) { t.fromTheModelMenu(t.newChat); }},
        {"Stop", [](ChatLeaving& t, const std::string&, const std::string&) { t.click(t.stop); }},
        {"Delete from the list",
         [](ChatLeaving& t, const std::string& question, const std::string&) {
             ASSERT_NO_FATAL_FAILURE(t.fromTheModelMenu(t.chats));
             ASSERT_NO_FATAL_FAILURE(t.deleteRow(question));
         },
         Way::After::deleted},
        {"Settings",
         [](ChatLeaving& t, const std::string&, const std::string&) {
             ASSERT_NO_FATAL_FAILURE(t.openAndCloseSettings());
         }},
        {"quit (Ctrl+Q)", [](ChatLeaving&, const std::string&, const std::string&) { ASSERT_TRUE(pressKey("ctrl+q")); }, Way::After::quit},
    };

    const int runs = runsOfEachWay();
    struct Row {
        std::string what;
        int crashes = 0;
        int runs = 0;
    };
    std::vector<Row> table;
    int asked = 0;
    // The chat asked before, near the top of the list (a long list's last rows are out of its view).
    std::string last;
    for (const Size& size : sizes) {
        for (const Way& way : ways) {
            Row row{std::string(size.name) + ", " + way.name};
            SCOPED_TRACE(row.what);
            for (int run = 0; run < runs; ++run) {
                if (!studio) {
                    ASSERT_NO_FATAL_FAILURE(start());
                    last = earlierQuestion;
                }
                server.answerWith(size.answer, 8 * 1024, 100);
                const std::string question = "Every block streamed, run " + std::to_string(++asked);
                const size_t before = server.chats().size();
                ASSERT_NO_FATAL_FAILURE(fromTheModelMenu(newChat));
                ASSERT_NO_FATAL_FAILURE(ask(*studio, question));
                if (!server.waitForChats(before + 1, controlLimit)) {
                    // Whether the question stands typed and unsent in the composer in the window, or
                    // was never typed there, tells a lost key from a send the studio held back.
                    const bool typed = accessibleFocused(studio->pid(), std::string("@").append(composerField), question, 20s);
                    FAIL() << question << " was never asked (" << server.chats().size() << " chats came in all, "
                           << before << " before it); the composer "
                           << (typed ? "holds it, typed and unsent" : "does not hold it") << "; the studio "
                           << (studio->running() ? "runs" : "ended") << " and said:\n" << studio->standardError();
                }
                std::this_thread::sleep_for(2500ms);
                // A studio that crashed meanwhile is what the row counts; the way's own steps may fail
                // for it.
                if (studio->running())
                    way.leave(*this, question, last);
                if (way.after != Way::After::deleted) last = question;
                // The face goes over the next turns while the blocks keep coming.
                std::this_thread::sleep_for(3s);
                ++row.runs;
                if (way.after == Way::After::quit) {
                    const int status = studio->waitForEnd(windowLimit);
                    const bool crashed = status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
                    row.crashes += crashed ? 1 : 0;
                    EXPECT_FALSE(crashed) << "the quit ended with status " << status << "; the studio said:\n"
                                          << studio->standardError();
                    studio.reset();
                } else if (!studio->running()) {
                    ++row.crashes;
                    const int status = studio->waitForEnd(1s);
                    ADD_FAILURE() << "the studio ended (" << (WIFSIGNALED(status) ? "signal " : "status ")
                                  << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status)) << "); it said:\n"
                                  << studio->standardError();
                    studio.reset();
                } else if (way.after == Way::After::list || way.after == Way::After::deleted) {
                    // The model menu stands in a chat's head: back to the chat shown before.
                    ASSERT_NO_FATAL_FAILURE(click(back));
                    std::this_thread::sleep_for(1s);
                }
                std::fprintf(stderr, "%s: run %d of %d, %d crashes\n", row.what.c_str(), row.runs, runs, row.crashes);
            }
            table.push_back(row);
        }
    }
    if (studio) {
        ASSERT_TRUE(pressKey("ctrl+q"));
        ASSERT_NO_FATAL_FAILURE(expectCleanExit(*studio, studio->waitForEnd(windowLimit)));
    }
    std::printf("Crashes while a block-rich answer streams, by the way it was left\n");
    for (const Row& row : table)
        std::printf("  %-36s %d of %d\n", row.what.c_str(), row.crashes, row.runs);
}
