/*
 * Checks that chats survive being written to the archive and read back by a later store, and what
 * becomes of a damaged, oversized, leftover or too widely readable file. The tests mostly follow
 * one path: a store over a temporary folder changes and saves chats, then the file is examined or
 * a second store is opened on the same folder. Others plant archive bytes by hand and look at what
 * a starting store restores, sets aside and reports. A store opens with a blank chat of its own in
 * front, so the counts of chats include that one.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"

#include "RuruvavOzed/Song/AtomicFile.h"

#include "Platform/Settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

using namespace OxbaneStudio;
using Entry = VornChatEntry;
using Row = VornChatArchive::Row;

namespace {

// A settings file in a fresh folder, and stores built over it with archiving on.
struct Folder {
    // Declared first and so destroyed last: the settings over it are gone before the folder is
    // deleted.
    QTemporaryDir dir;
    Platform::Settings::SettingsStore settings{dir.filePath("settings.ini"), QSettings::IniFormat};
    // The store is never handed this path. It gets the settings alone, and its archive appears
    // beside their file under this name.
    QString archivePath() const { return dir.filePath("vorn.chats.json"); }
    // True or false decides archiving outright, while nullopt leaves it to the store, which then
    // looks at the environment. The store points at this folder's settings and must not outlive
    // it.
    std::unique_ptr<VornChatStore> store(std::optional<bool> archives = true, VornChatStore::Environment environment = {})
    {
        return std::make_unique<VornChatStore>(std::make_shared<MemoryVornAgentSource>(), &settings, std::move(environment), archives);
    }
    // Goes around the store, so a test can plant bytes that no save would produce.
    void writeArchive(const QByteArray &bytes) const { RuruvavOzed::AtomicFile::write(archivePath().toStdString(), bytes.toStdString()); }
    QByteArray archive() const { return QByteArray::fromStdString(RuruvavOzed::AtomicFile::read(archivePath().toStdString())); }
    // Damaged archives that a start has set aside; the part of the name after "bad-" varies, hence
    // the pattern.
    QStringList asideFiles() const { return QDir(dir.path()).entryList({"vorn.chats.json.bad-*"}, QDir::Files); }
};

// The date is set last, so it is the given one whatever the earlier steps did to it. Tests rely on
// it for the order of chats, newest first.
std::shared_ptr<VornChat> chatWith(VornChatStore &store, const QString &ask, const QDateTime &updated)
{
    auto chat = store.startChat();
    chat->setTranscript({Entry{.kind = Entry::Kind::user, .text = ask}});
    chat->setUpdatedAt(updated);
    return chat;
}

// Clears the two fields that are not compared after a round trip: the row id, which is made anew
// on reading, and toolName.
Entry stripped(Entry entry)
{
    entry.id = QUuid();
    entry.toolName.reset();
    return entry;
}

TEST(ChatArchive, AChatComesBackAsItWasSavedWithNewRowIds)
{
    Folder folder;
    // The odd 123 milliseconds are deliberate: a date saved in whole seconds would come back
    // different.
    const QDateTime updated = QDateTime::fromMSecsSinceEpoch(1'765'000'000'123, Qt::UTC);
    // The rows cover the three kinds and, among tool rows, a failure without a call, a success
    // with one, a receipt and an app, so each optional part of a saved row is used at least once.
    std::vector<Entry> rows{
        {.kind = Entry::Kind::user, .text = "Make it louder", .attachmentNames = {"a.txt"}},
        {.kind = Entry::Kind::assistant, .text = "two", .title = "Quick", .versions = {"one", "two"}, .version = 1},
        {.kind = Entry::Kind::tool, .text = "", .title = "Set level", .outcome = Entry::Failed{"No such track."}},
        {.kind = Entry::Kind::tool, .text = "", .title = "Arm", .outcome = Entry::Done{}, .call = VornDeviceToolStep{"c1", "arm_track", "{}", "ok", true}},
        {.kind = Entry::Kind::tool, .text = "Zorlo · 3 in · 4 out", .role = Entry::Role::receipt},
        {.kind = Entry::Kind::tool, .text = "https://a.test", .role = Entry::Role::app, .app = VornChatAppRef{"a1", "App", {}, "https://a.test", {}}},
    };
    rows[1].thought = "hmm";
    rows[1].thoughtSeconds = 3;
    QString id;
    {
        // The store lives only within this block. persistChats is not called, so the file read
        // afterwards relies on the store having saved by itself by the time it is gone.
        auto store = folder.store();
        auto chat = store->current();
        id = chat->id;
        chat->setTranscript(rows);
        chat->setUpdatedAt(updated);
        chat->setThinks(true);
        chat->setApprovedTools({"set_knob", "arm_track"});
        chat->conversationID = "conv-9";
        store->rename(chat, "  Loud ");
    }
    const auto saved = nlohmann::json::parse(folder.archive().toStdString());
    // The tools were given in the other order; they are held in a sorted set, so the file lists
    // them alphabetically.
    EXPECT_EQ(saved["chats"][0]["approvedTools"], nlohmann::json({"arm_track", "set_knob"}));
    EXPECT_EQ(saved["chats"][0]["rows"][2]["failed"], "No such track.");
    // A row with the default role, step, is written without the field.
    EXPECT_FALSE(saved["chats"][0]["rows"][0].contains("role"));

    auto store = folder.store();
    // Index 0 is the new store's blank chat and index 1 the restored one.
    ASSERT_EQ(store->chats().size(), 2u);
    const auto back = store->chats()[1];
    EXPECT_EQ(back->id, id);
    EXPECT_EQ(back->updatedAt(), updated);
    EXPECT_EQ(back->storedTitle(), "Loud");
    EXPECT_EQ(back->conversationID, "conv-9");
    EXPECT_TRUE(back->thinks());
    EXPECT_EQ(back->approvedTools(), (std::set<QString>{"arm_track", "set_knob"}));
    ASSERT_EQ(back->transcript().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // The saved ids are not reused: a restored row must differ from the original in its id
        // and, once that is cleared, in nothing else compared.
        EXPECT_NE(back->transcript()[i].id, rows[i].id);
        EXPECT_EQ(stripped(back->transcript()[i]), stripped(rows[i])) << i;
    }
}

// The archive holds a person's chats: readable by its owner alone, after the first save and after
// every replace, also of a file that an older save left readable by all.
TEST(ChatArchive, TheArchiveIsForItsOwnerOnly)
{
    Folder folder;
    // Masks the mode to read and write for owner, group and others. Qt can also report the current
    // user's own rights as separate flags, which would spoil a direct comparison.
    const auto modeOf = [&] { return int(QFileInfo(folder.archivePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup | QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)); };
    const int ownerOnly = int(QFile::ReadOwner | QFile::WriteOwner);
    {
        auto store = folder.store();
        store->rename(chatWith(*store, "first", QDateTime::currentDateTimeUtc()), "First");
    }
    ASSERT_TRUE(QFileInfo::exists(folder.archivePath()));
    EXPECT_EQ(modeOf(), ownerOnly);

    // Opens the file to group and others, so the next save has to narrow the mode again and cannot
    // pass by keeping what it finds.
    ASSERT_TRUE(QFile::setPermissions(folder.archivePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    {
        auto store = folder.store();
        store->rename(chatWith(*store, "second", QDateTime::currentDateTimeUtc()), "Second");
    }
    // Shows that the second save really replaced the file, without which the mode below would
    // prove nothing about saving.
    EXPECT_TRUE(folder.archive().contains("Second"));
    EXPECT_EQ(modeOf(), ownerOnly);
}

TEST(ChatArchive, RowsRebuildTheirOutcomeRoleAndVersion)
{
    using O = std::optional<Entry::Outcome>;
    // Without a "failed" text, a call that went wrong supplies one from the first non-empty line
    // of its output: "\n\nFirst\nSecond" gives "First", and an empty output gives an empty
    // failure. A plain tool step with neither counts as done, while receipts and user or assistant
    // rows have no outcome. "Receipt" with a capital is not recognised and falls back to step.
    struct Case {
        const char *row;
        O outcome;
        Entry::Role role = Entry::Role::step;
        // The version is an index into the row's versions and is brought into range. With three of
        // them, 7 becomes 2 and -1 becomes 0; a missing index means the last, 2.
        int64_t version = 0;
    } cases[] = {
        {R"({"kind":"tool","text":""})", Entry::Done{}},
        {R"({"kind":"tool","text":"","failed":"Nope."})", Entry::Failed{"Nope."}},
        {R"({"kind":"tool","text":"","call":{"id":"1","name":"x","arguments":"{}","output":"","ok":false}})", Entry::Failed{""}},
        {R"({"kind":"tool","text":"","call":{"id":"1","name":"x","arguments":"{}","output":"\n\nFirst\nSecond","ok":false}})", Entry::Failed{"First"}},
        {R"({"kind":"tool","text":"","call":{"id":"1","name":"x","arguments":"{}","output":"fine","ok":true}})", Entry::Done{}},
        {R"({"kind":"tool","text":"r","role":"receipt"})", std::nullopt, Entry::Role::receipt},
        {R"({"kind":"tool","text":"r","role":"Receipt"})", Entry::Done{}, Entry::Role::step},
        {R"({"kind":"user","text":"u","role":"app","call":{"id":"1","name":"x","arguments":"","output":"","ok":true}})", std::nullopt},
        {R"({"kind":"assistant","text":"c","versions":["a","b","c"],"version":7})", std::nullopt, Entry::Role::step, 2},
        {R"({"kind":"assistant","text":"a","versions":["a","b","c"],"version":-1})", std::nullopt, Entry::Role::step, 0},
        {R"({"kind":"assistant","text":"c","versions":["a","b","c"]})", std::nullopt, Entry::Role::step, 2},
    };
    for (const auto &c : cases) {
        const auto entry = VornAPIKit::JSONDecoder::decode<Row>(c.row).entry();
        ASSERT_TRUE(entry) << c.row;
        EXPECT_EQ(entry->outcome, c.outcome) << c.row;
        EXPECT_EQ(entry->role, c.role) << c.row;
        EXPECT_EQ(entry->version, c.version) << c.row;
        // The user row in the table carries both a call and the role "app". Neither may survive,
        // since those belong to tool rows.
        EXPECT_FALSE(entry->kind == Entry::Kind::user && entry->call) << c.row;
    }
    // An unknown kind decodes without throwing and simply yields no entry, which lets a reader
    // skip one row and keep the chat around it.
    EXPECT_FALSE(VornAPIKit::JSONDecoder::decode<Row>(R"({"kind":"Tool","text":""})").entry());
}

TEST(ChatArchive, OnlyTheNewestTwoHundredChatsWithRowsAreKept)
{
    Folder folder;
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-1);
    {
        auto store = folder.store();
        // One chat more than the limit, dated a second apart, so exactly one has to go and it is
        // clear which.
        for (int i = 0; i < 201; ++i)
            chatWith(*store, QString::number(i), base.addSecs(i));
        // A draft and a title without any rows. Were this chat saved, it would take one of the 200
        // places.
        store->startChat()->setDraft("typed only");
        store->current()->setStoredTitle("titled only");
        store->persistChats();
    }
    auto store = folder.store();
    ASSERT_EQ(store->chats().size(), 201u); // the blank chat and 200 restored
    EXPECT_EQ(store->chats()[1]->firstAsk(), "200");
    // The restored chats run from "200" down to "1": "0" is the oldest and the one dropped.
    EXPECT_EQ(store->chats().back()->firstAsk(), "1");
}

TEST(ChatArchive, ABadChatCostsOnlyItselfAndTheFileIsKeptAside)
{
    Folder folder;
    // Four chats, of which A and C are readable. B is lost because its row has no text, which is a
    // decoding error. C has a row of unknown kind, which is skipped while its other row stays. D
    // holds nothing but such a row and so ends up empty and is not restored.
    const QByteArray bytes = R"({"chats":[
        {"id":"A","createdAt":1,"updatedAt":3,"rows":[{"kind":"user","text":"first"}]},
        {"id":"B","createdAt":1,"updatedAt":2,"rows":[{"kind":"user"}]},
        {"id":"C","createdAt":1,"updatedAt":1,"rows":[{"kind":"Tool","text":"x"},{"kind":"user","text":"third"}]},
        {"id":"D","createdAt":1,"updatedAt":0,"rows":[{"kind":"other","text":"x"}]}]})";
    folder.writeArchive(bytes);
    {
        auto store = folder.store();
        std::vector<QString> ids;
        for (const auto &chat : store->chats())
            ids.push_back(chat->id);
        EXPECT_EQ(ids, (std::vector<QString>{store->current()->id, "A", "C"}));
        EXPECT_EQ(store->chats()[2]->transcript().size(), 1u);
        ASSERT_TRUE(store->archiveNotice());
        const QStringList aside = folder.asideFiles();
        ASSERT_EQ(aside.size(), 1);
        // The notice has to name the file set aside, so that the user can find it.
        EXPECT_TRUE(store->archiveNotice()->contains(aside.first()));
        // The copy is compared byte for byte: it must still hold what could not be restored, B and
        // D included.
        EXPECT_EQ(RuruvavOzed::AtomicFile::read(folder.dir.filePath(aside.first()).toStdString()), bytes.toStdString());
    }
    // The readable chats were written back: the next start is clean and says nothing.
    auto again = folder.store();
    EXPECT_EQ(again->chats().size(), 3u);
    EXPECT_FALSE(again->archiveNotice());
    // Still one: the second start found a good archive and set nothing aside.
    EXPECT_EQ(folder.asideFiles().size(), 1);
}

TEST(ChatArchive, UnreadableDocumentsRestoreNothingButAreNeverOverwritten)
{
    // Three ways to be unreadable as a whole: not JSON, "chats" that is not a list, and no "chats"
    // at all.
    for (const QByteArray& bytes : {QByteArray("not json"), QByteArray(R"({"chats":{}})"), QByteArray(R"({"other":[]})")}) {
        Folder folder;
        folder.writeArchive(bytes);
        auto store = folder.store();
        EXPECT_EQ(store->chats().size(), 1u) << bytes.constData();
        EXPECT_TRUE(store->archiveNotice());
        ASSERT_EQ(folder.asideFiles().size(), 1);
        // A real save after the failed start. It goes to the archive's usual path, and the copy
        // set aside must keep the original bytes.
        chatWith(*store, "new", QDateTime::currentDateTimeUtc());
        store->persistChats();
        EXPECT_EQ(RuruvavOzed::AtomicFile::read(folder.dir.filePath(folder.asideFiles().first()).toStdString()), bytes.toStdString());
    }
}

// A save killed halfway leaves its hidden temporary file beside the archive; the next start
// removes it, and only it. A damaged archive kept aside stays as private as the archive.
TEST(ChatArchive, AStartRemovesWhatAKilledSaveLeftAndKeepsTheDamagedFilePrivate)
{
    Folder folder;
    // Writes JSON cut off in the middle, as an interrupted save would leave it. With old set, the
    // file's time is moved two hours back, since age is what separates a leftover from a save
    // still under way.
    const auto put = [&](const QString &name, bool old) {
        const std::string path = folder.dir.filePath(name).toStdString();
        RuruvavOzed::AtomicFile::write(path, "{\"chats\":[{\"id\":");
        if (old)
            std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    };
    put(".vorn.chats.json.k1lLed", true);
    put(".vorn.chats.json.n0wOn3", false); // a save running in another studio right now
    put(".settings.ini.k1lLed", true);    // not the archive's
    folder.writeArchive("not json");
    // Loosens the damaged archive before the start, so the private mode of the copy cannot simply
    // be carried over from the original.
    ASSERT_TRUE(QFile::setPermissions(folder.archivePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

    auto store = folder.store();
    EXPECT_FALSE(QFileInfo::exists(folder.dir.filePath(".vorn.chats.json.k1lLed")));
    EXPECT_TRUE(QFileInfo::exists(folder.dir.filePath(".vorn.chats.json.n0wOn3")));
    EXPECT_TRUE(QFileInfo::exists(folder.dir.filePath(".settings.ini.k1lLed")));
    ASSERT_EQ(folder.asideFiles().size(), 1);
    const QFileInfo aside(folder.dir.filePath(folder.asideFiles().first()));
    // No bit for group or others may remain, neither read nor write.
    EXPECT_EQ(int(aside.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)), 0);
    EXPECT_EQ(RuruvavOzed::AtomicFile::read(aside.filePath().toStdString()), "not json");
}

TEST(ChatArchive, UnderATestHarnessNothingIsReadOrWrittenUnlessAsked)
{
    Folder folder;
    const QByteArray bytes = R"({"chats":[{"id":"A","createdAt":1,"updatedAt":3,"rows":[{"kind":"user","text":"kept"}]}]})";
    folder.writeArchive(bytes);
    // With nullopt the store decides for itself, and this variable in its environment is what
    // turns archiving off.
    auto quiet = folder.store(std::nullopt, {{"XCTestBundlePath", "/x"}});
    EXPECT_FALSE(quiet->archives());
    // Only the blank chat: A is in the file but is not read.
    EXPECT_EQ(quiet->chats().size(), 1u);
    chatWith(*quiet, "not saved", QDateTime::currentDateTimeUtc());
    quiet->persistChats();
    // An explicit persistChats must not write either, so the planted bytes stay exactly as they
    // were.
    EXPECT_EQ(folder.archive(), bytes);
    // An explicit true outranks the same environment: the blank chat and A are there.
    auto told = folder.store(true, {{"XCTestBundlePath", "/x"}});
    EXPECT_EQ(told->chats().size(), 2u);
    // With nullopt again but an empty environment, archiving is on by default.
    EXPECT_TRUE(folder.store(std::nullopt, {})->archives());
}

} // namespace

// A save encodes only the chats that changed since the one before and keeps the others as they
// were encoded: whatever the change, the file reads back as the chats stand, in the compact form
// the archive always had.
TEST(ChatArchive, EachSaveHoldsEveryChangeSinceTheOneBefore)
{
    // What is synced does not matter here, and a save a change would wait for the disk.
    RuruvavOzed::AtomicFile::setSyncForTests([](int) { return 0; });
    Folder folder;
    auto store = folder.store();
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-1);
    // The dates make first the oldest and third the newest, an order that a later edit turns
    // around.
    const auto first = chatWith(*store, "first", base);
    const auto second = chatWith(*store, "second", base.addSecs(1));
    const auto third = chatWith(*store, "third", base.addSecs(2));
    store->persistChats();
    // persistChats may return before the file is complete, so the file must not be read until this
    // returns.
    store->waitForArchive();
    // Kept outside the edits because the stream edit goes on changing it after handing it to
    // followStream, and the following lasts until the next edit ends it.
    QString streamed = "an answer, streamed";
    struct Edit {
        const char *name;
        std::function<void()> apply;
    };
    // The edits run in this order and build on one another: the stream goes into the row appended
    // by the first, the next one ends it, and second is removed last because the earlier edits
    // still use it.
    const std::vector<Edit> edits{
        {"a row appended",
         [&] { second->editTranscript([](std::vector<Entry> &rows) { rows.push_back({.kind = Entry::Kind::assistant, .text = "an answer"}); }); }},
        {"a row edited in place", [&] { second->entry(second->transcript().front().id)->text = "second, edited"; }},
        {"a stream followed",
         [&] {
             second->followStream(second->transcript().back().id, streamed);
             streamed += " and streamed on";
             second->noteStreamed();
         }},
        {"the stream ended", [&] { second->stopFollowing(); }},
        {"renamed", [&] { store->rename(first, "Named"); }},
        {"a conversation joined", [&] { third->conversationID = "conversation-3"; }},
        {"tools approved", [&] { third->setApprovedTools({"read_song"}); }},
        {"thinking on", [&] { first->setThinks(true); }},
        {"the oldest newest now", [&] { first->setUpdatedAt(QDateTime::currentDateTimeUtc()); }},
        {"removed", [&] { store->remove(second); }},
    };
    // Saves after each single edit, so a change that fails to mark its chat as changed shows up in
    // that very step, with its name in the trace.
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.name);
        edit.apply();
        store->persistChats();
        store->waitForArchive();
        const QByteArray bytes = folder.archive();
        const VornChatArchive::Reading reading = VornChatArchive::read(bytes);
        EXPECT_FALSE(reading.damaged);
        // Compares the file with a fresh conversion of the chats as they stand now. A chat kept
        // from an earlier save although it had changed would differ here.
        EXPECT_EQ(reading.chats, VornChatArchive::of(store->chats()).chats);
        // Parsing and dumping again gives JSON without spaces and with sorted keys, so equality
        // holds the file to exactly that form, also where kept pieces are joined with new ones.
        EXPECT_EQ(nlohmann::json::parse(bytes.toStdString()).dump(), bytes.toStdString());
    }
    ASSERT_EQ(VornChatArchive::read(folder.archive()).chats.size(), 2u);
    // first was given the newest date and so moved to index 0, leaving third at index 1; second
    // was removed.
    EXPECT_EQ(VornChatArchive::read(folder.archive()).chats[1].conversationID, std::optional<QString>("conversation-3"));
    // The store goes before the sync function is put back, so a save made while it closes still
    // skips the disk. The replacement is not tied to this store and would otherwise stay in force
    // for later tests.
    store.reset();
    RuruvavOzed::AtomicFile::setSyncForTests(nullptr);
}
