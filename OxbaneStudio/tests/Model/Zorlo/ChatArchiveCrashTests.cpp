// A process killed while it saves the chats leaves the old archive or the new one, never none.
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"

#include "OxbaneStudio/tests/support/ChildOffThisThread.h"
#include "Platform/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

using namespace OxbaneStudio;

namespace {

constexpr const char *childSwitch = "OXB_CHAT_ARCHIVE_CHILD";
constexpr int chatCount = 200;

std::unique_ptr<VornChatStore> storeIn(const QString &folder, Platform::Settings::SettingsStore &settings)
{
    Q_UNUSED(folder);
    return std::make_unique<VornChatStore>(std::make_shared<MemoryVornAgentSource>(), &settings, VornChatStore::Environment{}, true);
}

// Every restored chat's ask; each save generation writes its number into all of them.
QStringList asks(const VornChatStore &store)
{
    QStringList out;
    for (const auto &chat : store.chats()) {
        if (const auto ask = chat->firstAsk())
            out << *ask;
    }
    return out;
}

TEST(ChatArchiveCrash, AKilledSaveLeavesTheOldOrTheNewArchive)
{
    QTemporaryDir folder(QStringLiteral(OXB_TEST_TMP "/chat-archive-crash-XXXXXX"));
    {
        Platform::Settings::SettingsStore settings(folder.filePath("settings.ini"), QSettings::IniFormat);
        auto store = storeIn(folder.path(), settings);
        const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-1);
        for (int i = 0; i < chatCount; ++i) {
            auto chat = store->startChat();
            chat->setTranscript({VornChatEntry{.kind = VornChatEntry::Kind::user, .text = "generation 0"},
                                 VornChatEntry{.kind = VornChatEntry::Kind::assistant, .text = QString(2000, u'a')}});
            chat->setUpdatedAt(base.addSecs(i));
        }
        store->persistChats();
    }
    for (int round = 0; round < 5; ++round) {
        childOffThisThread([&] {
            SCOPED_TRACE(round); // a trace is the thread's own
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(childSwitch, folder.path());
            QProcess child;
            child.setProcessEnvironment(environment);
            child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ChatArchiveCrashChild.*"});
            ASSERT_TRUE(child.waitForStarted(-1));
            // Kill somewhere inside the child's stream of saves: after a random number of finished
            // saves, and then at once, so the kill lands anywhere within the next one.
            const int saves = 1 + QRandomGenerator::global()->bounded(4);
            int seen = 0;
            while (seen < saves) {
                ASSERT_TRUE(child.waitForReadyRead(-1)) << "the child stopped saving";
                seen += QString::fromUtf8(child.readAll()).count(QStringLiteral("saved"));
            }
            child.kill();
            ASSERT_TRUE(child.waitForFinished(-1));
        });
        ASSERT_FALSE(testing::Test::HasFatalFailure()) << "round " << round;

        Platform::Settings::SettingsStore settings(folder.filePath("settings.ini"), QSettings::IniFormat);
        auto store = storeIn(folder.path(), settings);
        const QStringList restored = asks(*store);
        ASSERT_EQ(restored.size(), chatCount) << "round " << round;
        // One save writes one generation into every chat: a mixture would be a torn file.
        EXPECT_EQ(restored.count(restored.first()), chatCount) << "round " << round;
        EXPECT_FALSE(store->archiveNotice());
    }
}

TEST(ChatArchiveCrashChild, SavesUntilKilled)
{
    const QByteArray folder = qgetenv(childSwitch);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of ChatArchiveCrash";
    Platform::Settings::SettingsStore settings(QString::fromUtf8(folder) + "/settings.ini", QSettings::IniFormat);
    auto store = storeIn(QString::fromUtf8(folder), settings);
    for (int generation = 1;; ++generation) {
        for (const auto &chat : store->chats()) {
            if (chat->transcript().empty())
                continue;
            chat->editTranscript([&](auto &rows) { rows[0].text = QStringLiteral("generation %1").arg(generation); });
        }
        store->persistChats();
        std::cout << "saved " << generation << std::endl;
    }
}

} // namespace
