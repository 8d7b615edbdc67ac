// What a screen reader reads of a chat holding a megabyte's block-rich answer, in the real studio with
// the bridge on: a walk of everything the window shows answers within seconds (over a minute while every
// block of the answer read as showing), the answer's end is not among it until the transcript is
// dragged down there, and then the answer's start no longer is, yet can still be reached inside the
// transcript; dragged back up, the start shows again and the end no longer does.

#include "ChatDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace OxbaneStudioDesktop;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* readingQuestion = "A megabyte to read";
// The answer's first and last paragraphs: words no table of contents of the answer repeats, as it
// repeats a heading's.
constexpr const char* firstWords = "Before the blocks, the first take keeps the bass low.";
constexpr const char* lastWords = "After the blocks, the last take lets the room ring.";
// A name nothing in the studio holds: looking for it reads everything the window shows, once.
constexpr const char* nowhere = "No element holds this name";
// A minute and a half when every block read as showing; seconds now, more on a loaded machine.
constexpr auto readBound = 30s;

// One walk of everything process `pid` shows, timed from the reader's start and printed with `where`
// the transcript stands.
void expectQuickWalk(pid_t pid, const char* where)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(accessibleGone(pid, nowhere, readBound));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("One walk of what the window shows, %s: %lld ms\n", where, static_cast<long long>(took.count()));
    EXPECT_LE(took, readBound) << "one walk of what the window shows, " << where;
}

} // namespace

struct ChatReading : ChatDesktop {};

TEST_F(ChatReading, AMegabytesAnswerShowsOnlyWhatStandsInTheView)
{
    ASSERT_TRUE(server.listening());
    StudioProcess studio(fs::path(OXB_TEST_TMP) / "chat-reading", {}, chatEnvironment(), chatSettings());
    const auto main = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
    ASSERT_TRUE(main.has_value()) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n" << studio.standardError();
    ASSERT_TRUE(server.waitForModelList(windowLimit)) << "the studio never asked for the models; it said:\n" << studio.standardError();
    ASSERT_NO_FATAL_FAILURE(expectGone(studio, readingModels));

    // Just under the mebibyte the studio cuts an answer at, so that its end is the answer's own.
    const std::string answer = std::string(firstWords) + "\n\n" + blockRich(1000.0 * 1024) + "\n\n" + lastWords +
                               "\n\n";
    ASSERT_GE(answer.size(), 1000u * 1024);
    ASSERT_LT(answer.size(), 1024u * 1024);
    server.answerWith(answer);
    // Typed once the composer holds the keyboard and sent once it reads the question: a click on a
    // fixed pause before the typing left the keyboard nowhere on two busy cores, and the question with it.
    ASSERT_NO_FATAL_FAILURE(typeInto(studio, "@" + std::string(composerField), readingQuestion));
    ASSERT_TRUE(pressKey("Return"));
    ASSERT_TRUE(server.waitForChat(windowLimit)) << "the question never reached the model server; the studio said:\n"
                                                 << studio.standardError();
    // An answer given at once shows from its start; its end, a megabyte down, does not show.
    ASSERT_TRUE(accessibleBox(studio.pid(), firstWords, windowLimit).has_value())
        << "the answer's start never showed; the studio said:\n" << studio.standardError();
    EXPECT_TRUE(accessibleGone(studio.pid(), lastWords, readBound)) << "the answer's end reads as showing";

    // The transcript's scroll bar stands at its right edge: the middle button takes its thumb where it is
    // pressed, and the thumb follows it past the groove's end. The answer's last rows may still be being
    // drawn, the content growing under the thumb: dragged again, as a person would. Once the end shows,
    // every row is drawn, and the walks are timed on a window that is done drawing.
    ScreenBox transcript;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, "@Conversation", transcript));
    const int barX = transcript.x + transcript.width - 6;
    const int groove = transcript.y + transcript.height / 2;
    const auto draggedTo = [&](int y, const char* shown) {
        for (int drag = 0; drag < 10; ++drag) {
            if (!dragFrom(barX, groove, barX, y, 2)) return false;
            if (accessibleBox(studio.pid(), shown, 10s)) return true;
        }
        return false;
    };
    ASSERT_TRUE(draggedTo(transcript.y + transcript.height + 40, lastWords))
        << "the answer's end never showed once the transcript was dragged to its foot";
    expectQuickWalk(studio.pid(), "the answer's end in view");
    // The start, now a megabyte up: not showing, yet there for a reader that looks inside the transcript.
    EXPECT_TRUE(accessibleGone(studio.pid(), firstWords, readBound)) << "the answer's start still reads as showing";
    EXPECT_TRUE(accessibleBox(studio.pid(), std::string("Conversation::") + firstWords, readBound).has_value())
        << "the answer's start cannot be reached inside the transcript";

    ASSERT_TRUE(draggedTo(transcript.y - 40, firstWords))
        << "the answer's start never showed once the transcript was dragged to its top";
    expectQuickWalk(studio.pid(), "the answer's start in view");
    EXPECT_TRUE(accessibleGone(studio.pid(), lastWords, readBound)) << "the answer's end still reads as showing";

    ASSERT_TRUE(pressKey("ctrl+q"));
    ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, studio.waitForEnd(windowLimit)));
}
