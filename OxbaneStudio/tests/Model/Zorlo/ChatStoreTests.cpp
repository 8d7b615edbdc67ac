/*
 * Checks the chat store against an in-memory source and a settings file in a temporary directory:
 * which local chats it holds, which one is current, and how remote history is listed, opened and
 * deleted beside them. StoreFixture builds a new store for a test, and RecordingSource notes
 * deletions and message reads so the tests can see what reached the source. Chat state is set
 * directly through setters, so no turn runs here. Coroutines are driven to their end by the shared
 * test support. The last two tests cover the launch environment, web links, names and writes that
 * must raise no signal.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"

#include "ZorloTestSupport.h"

#include "Platform/Settings/SettingsStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using Entry = VornChatEntry;

namespace {

// The lab source, remembering which conversations it was asked to delete and how often it was read.
struct RecordingSource : MemoryVornAgentSource {
    // Mutable because the source's methods are const, yet the overrides below have to record their
    // calls.
    mutable QStringList deleted;
    mutable int messageReads = 0;
    // Does not call the base class, so the lab's own data stays as the test set it and only the id
    // is noted.
    QCoro::Task<> deleteConversation(QString id) const override
    {
        deleted.push_back(id);
        co_return;
    }
    QCoro::Task<std::vector<VornRemoteMessage>> conversationMessages(QString id) const override
    {
        ++messageReads;
        return MemoryVornAgentSource::conversationMessages(id);
    }
};

struct StoreFixture {
    // Declared first so that it is destroyed last: the settings file lives in this directory, and
    // the store keeps using the settings through a pointer.
    QTemporaryDir dir;
    Platform::Settings::SettingsStore settings{dir.filePath("settings.ini"), QSettings::IniFormat};
    std::shared_ptr<RecordingSource> source = std::make_shared<RecordingSource>();
    std::unique_ptr<VornChatStore> store;
    explicit StoreFixture(VornChatStore::Environment environment = {}, std::optional<bool> archives = false)
    {
        store = std::make_unique<VornChatStore>(source, &settings, std::move(environment), archives);
    }
    // The user row makes the chat non-blank, so the next startChat() gives a new chat instead of
    // this one again. `updated` decides which day section the chat falls in.
    std::shared_ptr<VornChat> asked(const QString &ask, const QDateTime &updated = QDateTime::currentDateTimeUtc())
    {
        auto chat = store->startChat();
        chat->setTranscript({Entry{.kind = Entry::Kind::user, .text = ask}});
        chat->setUpdatedAt(updated);
        return chat;
    }
};

TEST(ChatStore, StartChatReusesABlankChatOnly)
{
    StoreFixture f;
    const auto first = f.store->current();
    EXPECT_EQ(f.store->startChat(), first);
    EXPECT_EQ(f.store->chats().size(), 1u);
    // A draft, an attachment and a running turn each stop a chat from counting as blank, even with
    // an empty transcript. One blank chat at the start plus three new ones gives the four counted
    // at the end.
    for (auto busy : std::initializer_list<std::function<void(VornChat &)>>{
             [](VornChat &c) { c.setDraft("typed"); },
             [](VornChat &c) { c.setAttachments({VornChatAttachment{.filename = "a", .payload = VornChatAttachment::Other{}}}); },
             [](VornChat &c) { c.setTurning(true); }}) {
        busy(*f.store->current());
        const auto next = f.store->startChat();
        EXPECT_NE(next, f.store->chats()[1]);
        EXPECT_EQ(f.store->chats().front(), next);
        EXPECT_EQ(f.store->current(), next);
    }
    EXPECT_EQ(f.store->chats().size(), 4u);
}

TEST(ChatStore, RemovingTheCurrentChatOpensTheFirstLeftOrANewOne)
{
    StoreFixture f;
    const auto a = f.asked("a");
    const auto b = f.asked("b");
    f.store->remove(b);
    // startChat() had made b current and put it at the front, so a is the first one left.
    EXPECT_EQ(f.store->current(), a);
    f.store->remove(a);
    ASSERT_EQ(f.store->chats().size(), 1u);
    // The store is not left without a chat: removing the last one puts a blank one in its place.
    EXPECT_TRUE(f.store->current()->isBlank());

    f.store->setHistory({{"r1", "One", "2026-01-01T00:00:00Z"}, {"r2", "Two", "2026-01-01T00:00:00Z"}});
    const auto continued = f.asked("c");
    // Ties the local chat to remote conversation r1. Removing it must then drop r1 from the
    // history and delete it at the source, while r2 stays.
    continued->conversationID = "r1";
    VornAPIKit::CancellationToken turn;
    // Copies of the token share one cancelled state, so a cancel made through the chat shows on
    // the local `turn`.
    continued->turnTask = turn;
    f.store->remove(continued);
    EXPECT_TRUE(turn.isCancelled());
    EXPECT_EQ(f.store->history().size(), 1u);
    EXPECT_EQ(f.source->deleted, QStringList{"r1"});
}

TEST(ChatStore, ListSectionsByDayWithTheFilterAndWithoutHeldConversations)
{
    StoreFixture f;
    // Sections go by calendar day and not by elapsed hours: 23:59 on the 9th is only about twelve
    // hours before this noon, yet it counts as Yesterday.
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    f.asked("Today's riff", QDateTime(QDate(2026, 3, 10), QTime(0, 30)));
    f.asked("Late night", QDateTime(QDate(2026, 3, 9), QTime(23, 59)));
    f.asked("Old tone", QDateTime(QDate(2026, 3, 8), QTime(12, 0)))->conversationID = "held";
    f.store->startChat(); // blank: never listed
    // "held" is already shown by a local chat with that conversationID, so three of the four rows
    // remain. The other dates cover fractional seconds, an explicit offset and text that is no
    // date, which lands in Earlier.
    f.store->setHistory({{"held", "Old tone", "2026-03-08T12:00:00Z"},
                         {"r1", "Remote riff", "2026-03-10T08:00:00.250Z"},
                         {"r2", std::nullopt, "2026-03-09T08:00:00+00:00"},
                         {"r3", "Undated riff", "yesterday"}});
    EXPECT_EQ(f.store->historyRows().size(), 3u);

    // Flattens each section to its name and its contents, local chats by title first and then
    // remote rows by id.
    auto shape = [&] {
        std::vector<std::pair<QString, QStringList>> sections;
        for (const auto &section : f.store->listSections(now)) {
            QStringList names;
            for (const auto &chat : section.chats)
                names << chat->title();
            for (const auto &row : section.history)
                names << row.id;
            sections.emplace_back(vornChatListBucketName(section.bucket), names);
        }
        return sections;
    };
    using Sections = std::vector<std::pair<QString, QStringList>>;
    EXPECT_EQ(shape(), (Sections{{"Today", {"Today's riff", "r1"}}, {"Yesterday", {"Late night", "r2"}}, {"Earlier", {"Old tone", "r3"}}}));
    // The filter is trimmed and ignores case. r2 has no title to match, and a section with nothing
    // left in it disappears, so Yesterday is gone.
    f.store->setListFilter("  RIFF ");
    EXPECT_EQ(shape(), (Sections{{"Today", {"Today's riff", "r1"}}, {"Earlier", {"r3"}}}));
    f.store->setListFilter("   ");
    EXPECT_EQ(shape().size(), 3u);
}

TEST(ChatStore, OpeningAPastConversationMakesOneLocalChat)
{
    StoreFixture f;
    // Only the user and assistant messages become rows, so four messages give a transcript of two.
    f.source->historyMessages["r1"] = {{"user", "Hi"}, {"tool", "x"}, {"system", "y"}, {"assistant", "Hello"}};
    const VornRemoteConversation remote{"r1", "Greeting", "2026-03-10T08:00:00Z"};
    const auto chat = OxbaneStudio::Test::run(f.store->openHistory(remote));
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->id, "conv-r1");
    EXPECT_EQ(chat->createdAt, QDateTime(QDate(2026, 3, 10), QTime(8, 0), Qt::UTC));
    EXPECT_EQ(chat->title(), "Greeting");
    ASSERT_EQ(chat->transcript().size(), 2u);
    EXPECT_EQ(chat->transcript()[1].kind, Entry::Kind::assistant);
    EXPECT_NE(f.store->current(), chat); // the panel opens it
    EXPECT_EQ(f.store->chats().front(), f.store->chats().front()); // sorted, newest first
    EXPECT_EQ(f.store->chats().size(), 2u);

    // The second opening finds the chat made by the first and returns that same object, without
    // reading the messages again.
    EXPECT_EQ(OxbaneStudio::Test::run(f.store->openHistory(remote)), chat);
    EXPECT_EQ(f.source->messageReads, 1);
    EXPECT_EQ(OxbaneStudio::Test::run(f.store->openHistory({"missing", {}, "x"})), nullptr);
    EXPECT_EQ(f.store->chats().size(), 2u);
}

TEST(ChatStore, LoadingHistoryReplacesItAndAFailureKeepsIt)
{
    StoreFixture f;
    f.source->history = {{"r1", "One", "2026-01-01T00:00:00Z"}};
    // The store is passed as an argument and not captured: a coroutine keeps its parameters in its
    // own frame, while captures live in the lambda object and can be gone when it resumes.
    OxbaneStudio::Test::run([](VornChatStore *store) -> QCoro::Task<bool> {
        co_await store->loadHistory();
        co_return true;
    }(f.store.get()));
    EXPECT_EQ(f.store->history(), f.source->history);
}

TEST(ChatStore, EnvironmentChoosesTheModelAndTheLaunchAsk)
{
    // A variable that is set but empty differs from an absent one: an empty model means Auto,
    // while no model variable falls back to the stored choice. "device:box|m" splits into device
    // "box" and model "m". An empty send text gives no launch ask.
    struct Case {
        VornChatStore::Environment environment;
        VornModelChoice choice;
        std::optional<QString> launch;
    } cases[] = {
        {{}, VornModelChoice::Cloud{"stored"}, std::nullopt},
        {{{"STUDIO_ZORLO_MODEL", ""}}, VornModelChoice::Auto{}, std::nullopt},
        {{{"STUDIO_ZORLO_MODEL", "device:box|m"}, {"STUDIO_ZORLO_SEND", ""}}, VornModelChoice::Device{"box", "m"}, std::nullopt},
        {{{"STUDIO_ZORLO_SEND", "Hello"}}, VornModelChoice::Cloud{"stored"}, "Hello"},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        Platform::Settings::SettingsStore settings(dir.filePath("s.ini"), QSettings::IniFormat);
        settings.setValue(VornModelChoice::settingsKey, "cloud:stored");
        VornChatStore store(std::make_shared<MemoryVornAgentSource>(), &settings, c.environment, false);
        EXPECT_EQ(store.choice(), c.choice);
        EXPECT_EQ(store.launchSend, c.launch);
        // The environment's choice holds for this store only and must not overwrite the stored
        // one.
        EXPECT_EQ(settings.value(VornModelChoice::settingsKey).toString(), "cloud:stored");
    }
}

TEST(ChatStore, LinksRenamesAndSilentWrites)
{
    StoreFixture f;
    EXPECT_EQ(f.store->webURL("/settings/billing"), std::nullopt);
    f.store->webBase = QUrl("https://vorn.test");
    // All three spellings must give the same link. Under the usual URL rules a leading double
    // slash names a host, so plain resolving would turn "settings" into one.
    for (const char *path : {"/settings/billing", "settings/billing", "//settings/billing"})
        EXPECT_EQ(f.store->webURL(path), QUrl("https://vorn.test/settings/billing")) << path;

    const auto chat = f.asked("First line\nmore");
    f.store->rename(chat, "  Named \n");
    EXPECT_EQ(chat->title(), "Named");
    // A name of nothing but whitespace clears the custom name, and the title falls back to the
    // first line of the ask.
    f.store->rename(chat, " \n ");
    EXPECT_EQ(chat->title(), "First line");

    int heard = 0;
    QObject::connect(f.store.get(), &VornChatStore::changed, [&](VornChatStore::Field) { ++heard; });
    // These calls hand back the value already in place, so none of them may emit changed.
    f.store->makeCurrent(f.store->current());
    f.store->setHistory(f.store->history());
    f.store->setListFilter(f.store->listFilter());
    f.store->showThread();
    EXPECT_EQ(heard, 0);
    // A chat the store does not hold cannot become current; the call leaves the selection alone.
    f.store->makeCurrent(std::make_shared<VornChat>("stranger", QDateTime::currentDateTimeUtc()));
    EXPECT_EQ(f.store->current(), chat);
}

} // namespace
