// Quitting while the assistant's answer streams, by Ctrl+Q and by SIGTERM: the question asked and
// the words of the answer that had come are in the chat archive the studio leaves, as they stood.

#include "DesktopTest.h"
#include "LoopbackModelServer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <functional>
#include <signal.h>

using namespace OxbaneStudioDesktop;
namespace fs = std::filesystem;

namespace {

constexpr const char* question = "Which fuzz for a dry lead";

} // namespace

struct QuitWhileAnswering : DesktopTest {
    LoopbackModelServer server;
};

TEST_F(QuitWhileAnswering, TheQuestionAndTheWordsThatCameAreKept)
{
    ASSERT_TRUE(server.listening());
    // Set before either studio starts, so that the answer is still unfinished when the quit comes.
    server.holdsAnswers = true;
    struct Way {
        const char* name;
        std::function<bool(StudioProcess&)> quit;
    };
    const Way ways[] = {
        {"Ctrl+Q", [](StudioProcess&) { return pressKey("ctrl+q"); }},
        {"SIGTERM", [](StudioProcess& studio) { return ::kill(studio.pid(), SIGTERM) == 0; }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The server's address and the chosen model are in the settings from the start, so the
        // test needs no clicks to pick a model.
        const std::string settings = "[General]\n"
                                     "zorlo.localModelServer=" + server.address() + "\n"
                                     "vorn.chat.modelChoice=\"device:" + server.address() + "|" +
                                     LoopbackModelServer::model + "\"\n";
        std::vector<std::string> environment = sessionEnvironment();
        environment.push_back("OXBANE_STUDIO_SECTION=zorlo");
        StudioProcess studio(fs::path(OXB_TEST_TMP) / "quit-while-answering", {}, environment, settings);
        const auto main = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(main.has_value()) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n"
                                      << studio.standardError();
        // The assistant's screen stands, its models listed, before the question is typed.
        ScreenBox model;
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "Model", model));
        // The server being asked for its models is not yet the studio having them: the reading
        // notice must also go before the question is typed.
        ASSERT_TRUE(server.waitForModelList(windowLimit)) << "the studio never asked for the models";
        ASSERT_NO_FATAL_FAILURE(expectGone(studio, readingModels));
        ASSERT_NO_FATAL_FAILURE(typeInto(studio, composerField, question));
        ASSERT_TRUE(pressKey("Return"));
        ASSERT_TRUE(server.waitForChat(controlLimit)) << "Return sent nothing; the studio said:\n" << studio.standardError();
        ScreenBox words;
        // The request reaching the server does not mean that words have come back. Quitting before
        // they show on the screen could leave an archive with no answer in it, and the comparison
        // below would fail.
        ASSERT_NO_FATAL_FAILURE(findControl(studio, LoopbackModelServer::heldWords, words));

        ASSERT_TRUE(way.quit(studio));
        // The archive is read once the process has ended, so a write made during the quit is
        // finished by then.
        const int status = studio.waitForEnd(windowLimit);
        ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, status));

        std::ifstream in(studio.settingsFile().parent_path() / "vorn.chats.json");
        // With exceptions turned off, a file that is absent, empty or cut short gives a discarded
        // value, which the next check reports as a plain failure.
        const auto archive = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(archive.is_discarded()) << "no chat archive reads back";
        std::vector<std::pair<std::string, std::string>> rows;
        // Rows of every chat go into one list, in archive order, so the question and its answer
        // are found whichever chat holds them.
        for (const auto& chat : archive["chats"])
            for (const auto& row : chat["rows"])
                rows.emplace_back(row["kind"].get<std::string>(), row["text"].get<std::string>());
        // The whole list must match: a question kept twice, a row left over from the run before in
        // the same home folder, or an answer with a notice added to its text fails as surely as a
        // lost one.
        const std::vector<std::pair<std::string, std::string>> kept = {{"user", question},
                                                                       {"assistant", LoopbackModelServer::heldWords}};
        EXPECT_EQ(rows, kept);
    }
}
