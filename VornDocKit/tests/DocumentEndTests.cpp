// The application's end with long parses queued behind one under way: the end waits for that one
// only, and the queued ones never run. The application is this test program started again, so that
// its application object can go as an application's does.

#include "KitTestApp.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "VornDocKit/VornDocPools.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

using namespace VornDocKit;
using namespace std::chrono_literals;

namespace {

constexpr const char* endingVariable = "OXB_DOCUMENT_END";
// As long as a long answer's parse on a loaded machine.
constexpr auto parseTakes = 300ms;

// A parser whose every parse takes `parseTakes`, counting the parses begun.
class LongParses final : public VornDocParsing {
public:
    std::vector<VorndocRender::NativeBlock> parseVornDoc(const QString&) override
    {
        ++begun;
        std::this_thread::sleep_for(parseTakes);
        return {};
    }
    std::atomic<int> begun{0};
};

} // namespace

// The application of the test below, in a process of its own: four parses asked for, the first under
// way, then the application's end. Says how long the end took and how many parses had begun.
TEST(DocumentEnd, DISABLED_AnApplicationEndsWithParsesQueued)
{
    if (!std::getenv(endingVariable))
        GTEST_SKIP() << "started by the test of the application's end";
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "document-end";
    static char* argv[] = {name, nullptr};
    auto parser = std::make_shared<LongParses>();
    std::optional<std::chrono::steady_clock::duration> took;
    {
        auto app = std::make_unique<QApplication>(argc, argv);
        auto models = std::make_unique<std::vector<std::unique_ptr<VornDocViewModel>>>();
        for (int i = 0; i < 4; ++i) {
            models->push_back(std::make_unique<VornDocViewModel>(parser));
            models->back()->parse(QStringLiteral("answer %1").arg(i));
        }
        while (parser->begun == 0)
            std::this_thread::sleep_for(1ms);
        models.reset();
        const auto began = std::chrono::steady_clock::now();
        app.reset();
        took = std::chrono::steady_clock::now() - began;
    }
    std::printf("ended in %lld ms, %d parses begun\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(*took).count()),
                parser->begun.load());
    std::fflush(stdout);
    ::_exit(0);
}

TEST(DocumentEnd, TheApplicationsEndWaitsOnlyForTheParseUnderWay)
{
    kitTestApp();
    QProcess ending;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(endingVariable, QStringLiteral("1"));
    ending.setProcessEnvironment(environment);
    ending.setProcessChannelMode(QProcess::MergedChannels);
    ending.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=DocumentEnd.DISABLED_AnApplicationEndsWithParsesQueued", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(ending.waitForFinished(60000));
    const std::string said = ending.readAll().toStdString();
    ASSERT_EQ(ending.exitCode(), 0) << said;
    long long endedMs = -1;
    int begun = -1;
    const auto line = said.find("ended in ");
    ASSERT_NE(line, std::string::npos) << said;
    ASSERT_EQ(std::sscanf(said.c_str() + line, "ended in %lld ms, %d parses begun", &endedMs, &begun), 2) << said;
    std::printf("the end took %lld ms with %d of 4 parses begun\n", endedMs, begun);
    EXPECT_EQ(begun, 1) << "a queued parse ran at the end";
    // One parse's remainder at most, well inside the end's bound.
    EXPECT_LE(endedMs, std::chrono::duration_cast<std::chrono::milliseconds>(endWaitLimit).count())
        << "the end waited for the queued parses";
}
