// A quit while an answer streams keeps the turn as it stood: a child process asks, quits its event
// loop at a point of the answer and ends there, without its turns resuming, as the studio's process
// ends; the next store restores the ask and what came of the answer, as after a stream that ended
// before its done marker.
#include "OxbaneStudio/Model/Zorlo/VornAgentLiveSource.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"

#include "ScriptedServer.h"

#include "VornAPIKit/Core/URLSessionTransport.h"

#include "OxbaneStudio/tests/support/ChildOffThisThread.h"
#include "Platform/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;

namespace {

constexpr const char *folderSwitch = "OXB_CHAT_QUIT_CHILD";
constexpr const char *caseSwitch = "OXB_CHAT_QUIT_CASE";
constexpr const char *ask = "Which pedal for a dry lead?";

QByteArray sseEvent(const char *json) { return QByteArray("data: ") + json + "\n\n"; }

// Where the answer stands when the child quits: what the server has sent by then, after which it
// sends nothing more for a minute.
struct Point {
    const char *name;
    QByteArray sent;
};
const Point quitPoints[] = {
    {"before any of the answer", {}},
    {"after some of its text", sseEvent(R"({"type":"delta","text":"Try the Kessyl "})") + sseEvent(R"({"type":"delta","text":"at noon."})")},
    {"while a step runs",
     sseEvent(R"({"type":"delta","text":"Looking at your board."})") + sseEvent(R"({"type":"tool_call","id":"t1","name":"search"})")},
};

TEST(ChatQuit, AQuitWhileAnAnswerStreamsKeepsTheTurnAsItStood)
{
    for (const Point &point : quitPoints) {
        SCOPED_TRACE(point.name);
        QTemporaryDir folder(QStringLiteral(OXB_TEST_TMP "/chat-quit-XXXXXX"));
        childOffThisThread([&] {
            SCOPED_TRACE(point.name); // a trace is the thread's own
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(folderSwitch, folder.path());
            environment.insert(caseSwitch, point.name);
            QProcess child;
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ChatQuitChild.*"});
            ASSERT_TRUE(child.waitForFinished(60'000)) << "the child never quit";
            const QString said = QString::fromUtf8(child.readAllStandardOutput());
            ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
            ASSERT_EQ(child.exitCode(), 0) << said.toStdString();
            ASSERT_TRUE(said.contains("quitting")) << said.toStdString();
        });
        ASSERT_FALSE(testing::Test::HasFatalFailure());

        Platform::Settings::SettingsStore settings(folder.filePath("settings.ini"), QSettings::IniFormat);
        VornChatStore store(std::make_shared<MemoryVornAgentSource>(), &settings, VornChatStore::Environment{}, true);
        // The blank chat, then the one asked in.
        ASSERT_EQ(store.chats().size(), 2u) << "the chat is not in the archive";
        const std::vector<VornChatEntry> rows = store.chats()[1]->transcript();
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].kind, VornChatEntry::Kind::user);
        EXPECT_EQ(rows[0].text, ask);
        QStringList kept;
        for (const VornChatEntry &row : rows)
            kept << (row.kind == VornChatEntry::Kind::tool ? "step " + row.title.value_or(QString()) : row.text);
        const QString cut = "The connection closed before " + store.composerName() + " finished.";
        if (point.sent.isEmpty()) {
            EXPECT_EQ(kept, QStringList{ask}) << "the archive holds more than the ask: an answer that had shown nothing was kept";
        } else if (!point.sent.contains("tool_call")) {
            EXPECT_EQ(kept, (QStringList{ask, "Try the Kessyl at noon."}));
        } else {
            ASSERT_EQ(rows.size(), 3u) << kept.join(" | ").toStdString();
            EXPECT_EQ(rows[1].text, "Looking at your board.");
            ASSERT_EQ(rows[2].kind, VornChatEntry::Kind::tool);
            ASSERT_TRUE(rows[2].outcome.has_value());
            const auto *failed = std::get_if<VornChatEntry::Failed>(&*rows[2].outcome);
            ASSERT_NE(failed, nullptr) << "a step still running at the quit reads as done";
            EXPECT_EQ(failed->message, cut);
        }
    }
}

// Asks, and quits the event loop once the answer has reached the case's point.
TEST(ChatQuitChild, AsksAndQuitsMidAnswer)
{
    const QString folder = qEnvironmentVariable(folderSwitch);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of ChatQuit";
    const QString name = qEnvironmentVariable(caseSwitch);
    const Point *point = nullptr;
    for (const Point &candidate : quitPoints)
        if (name == candidate.name)
            point = &candidate;
    ASSERT_NE(point, nullptr);

    ScriptedServer server;
    server.script = [point](const ScriptedRequest &) {
        ScriptedAnswer answer{200, {}, "text/event-stream"};
        if (point->sent.isEmpty()) {
            answer.hold = true;
        } else {
            answer.body = point->sent + sseEvent(R"({"type":"delta","text":" never sent"})");
            answer.chunk = point->sent.size();
            answer.pauseMs = 60'000;
        }
        return answer;
    };
    Platform::Settings::SettingsStore settings(folder + "/settings.ini", QSettings::IniFormat);
    VornChatStore store(std::make_shared<LiveVornAgentSource>(server.url(), QString("key-1"),
                                                              std::make_shared<VornAPIKit::URLSessionTransport>()),
                        &settings, VornChatStore::Environment{}, true);
    const auto chat = store.current();
    chat->setDraft(ask);
    ASSERT_TRUE(store.send(chat));

    const auto reached = [&] {
        if (point->sent.isEmpty())
            return !server.requests.empty();
        const auto &rows = chat->transcript();
        if (point->sent.contains("tool_call"))
            return std::any_of(rows.begin(), rows.end(), [](const VornChatEntry &row) { return row.kind == VornChatEntry::Kind::tool; });
        return std::any_of(rows.begin(), rows.end(), [](const VornChatEntry &row) { return row.text.endsWith("noon."); });
    };
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!reached())
            return;
        watch.stop();
        std::printf("quitting\n");
        QCoreApplication::quit();
    });
    watch.start(10);
    const int status = QCoreApplication::exec();
    // The studio's process ends here: nothing that runs after the loop (its turns' ends, the
    // store's destruction) may be what keeps the turn.
    std::fflush(nullptr);
    ::_exit(status);
}

} // namespace
