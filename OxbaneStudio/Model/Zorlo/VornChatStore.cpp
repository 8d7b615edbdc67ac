/*
 * Keeps the assistant's chats in memory with one of them open, and ties them to two outside
 * stores: an archive file beside the settings, and the past conversations held by a
 * VornAgentSource. Construction restores the archive and puts a fresh blank chat in front. Later
 * edits build a new list, hand it to setChats so that observers hear of it, and then call
 * persistChats. A chat's conversationID links it to its remote row: historyRows hides rows that
 * are already open, and openHistory turns a row into a local chat. Coroutines look at the store's
 * state again after each wait for history or messages, because it may have changed meanwhile.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"

#include "Platform/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <set>

namespace OxbaneStudio {

namespace {

// An upper-case UUID cannot collide with the "conv-" ids that openHistory gives to chats made from
// remote conversations.
QString newChatID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// Chats with the same updatedAt keep their relative order, so sorting again does not shuffle the
// list.
void sortNewestFirst(std::vector<std::shared_ptr<VornChat>> &chats)
{
    std::stable_sort(chats.begin(), chats.end(), [](const auto &a, const auto &b) { return a->updatedAt() > b->updatedAt(); });
}

} // namespace

VornChatStore::Environment VornChatStore::processEnvironment()
{
    Environment environment;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString &name : system.keys())
        environment[name] = system.value(name);
    return environment;
}

// The initialisers run in the order the members are declared: defaults_ has to be set before
// archiveFile_ takes its folder from it. Fields are written directly in the body, without
// changed(), since nobody can be connected to the signal yet.
VornChatStore::VornChatStore(std::shared_ptr<VornAgentSource> source, Platform::Settings::SettingsStore *defaults, Environment environment,
                             std::optional<bool> archives, VornMonotonicClock clock)
    : source(std::move(source)),
      defaults_(defaults ? defaults : &Platform::Settings::SettingsStore::shared()),
      archives_(archives.value_or(!HarnessLaunch::isActive(environment))),
      archiveFile_(QFileInfo(defaults_->fileName()).absolutePath() + QStringLiteral("/vorn.chats.json")),
      clock_(std::move(clock))
{
    std::vector<std::shared_ptr<VornChat>> restored;
    if (archives_) {
        // Leftovers go before the archive is read and before this store queues its first write.
        archiveFile_.removeLeftovers();
        restored = restore();
    }
    // A blank chat is made even when others were restored, so current_ is not null once the
    // constructor is done and code such as remove() can read current_->id without a check.
    auto blank = newChat(newChatID(), QDateTime::currentDateTimeUtc());
    chats_.push_back(blank);
    chats_.insert(chats_.end(), restored.begin(), restored.end());
    current_ = blank;

    // The environment wins over the stored setting for this run, and the value it gives is not
    // written back to the settings here. The variable counts as soon as it exists, even when
    // empty, unlike STUDIO_ZORLO_SEND below.
    if (const auto model = environment.find(QStringLiteral("STUDIO_ZORLO_MODEL")); model != environment.end())
        choice_ = VornModelChoice::fromRawValue(model->second);
    else if (defaults_->contains(VornModelChoice::settingsKey))
        choice_ = VornModelChoice::fromRawValue(defaults_->value(VornModelChoice::settingsKey).toString());
    if (const auto send = environment.find(QStringLiteral("STUDIO_ZORLO_SEND")); send != environment.end() && !send->second.isEmpty())
        launchSend = send->second;

    // A damaged archive was moved aside: what could be read goes back under the archive's name now.
    if (archiveNotice_)
        persistChats();
    // A quit ends the process without resuming the turns still running.
    if (archives_ && QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &VornChatStore::keepTurnsAsTheyStand);
}

VornChatStore::~VornChatStore()
{
    // Turns still running stop here: their streams close and waiting cards are declined, so no
    // tool runs for a store that is gone; what resumes afterwards finds the store gone and ends.
    alive_.reset();
    // Aborts the catalogue and history reads still under way. Turns are not covered by this token;
    // each chat's turnTask is cancelled in the loop.
    connectionReads_.cancel();
    for (const auto &chat : chats_) {
        if (chat->turnTask)
            chat->turnTask->cancel();
        answerApproval(VornDeviceApprovalAnswer::deny, chat);
    }
}

VornChatStore &VornChatStore::shared()
{
    // Allocated once and never deleted, so the destructor does not run for this instance at exit.
    // What has to happen at the end of the process hangs on aboutToQuit, connected in the
    // constructor.
    static VornChatStore *store = [] {
        auto lab = std::make_shared<MemoryVornAgentSource>();
        lab->cadence = 0.04;
        return new VornChatStore(lab, nullptr, processEnvironment());
    }();
    return *store;
}

// Only builds the chat with the store's clock. The caller puts it into chats_, and until then no
// observer knows of it.
std::shared_ptr<VornChat> VornChatStore::newChat(QString id, const QDateTime &createdAt) const
{
    return std::make_shared<VornChat>(std::move(id), createdAt, clock_);
}

// Announces every write without comparing, because the vector holds pointers and an equal list
// says nothing about changes inside the chats. It leaves current_ alone, so a caller that drops
// the open chat must choose another one.
void VornChatStore::setChats(std::vector<std::shared_ptr<VornChat>> chats)
{
    chats_ = std::move(chats);
    emit changed(Field::chats);
}

void VornChatStore::setCurrent(std::shared_ptr<VornChat> chat)
{
    if (current_ == chat)
        return;
    current_ = std::move(chat);
    emit changed(Field::current);
}

VornDeviceCatalogState VornChatStore::deviceCatalog(const QString &deviceID) const
{
    const auto found = deviceCatalogs_.find(deviceID);
    return found == deviceCatalogs_.end() ? VornDeviceCatalogState(VornCatalogIdle{}) : found->second;
}

std::shared_ptr<VornChat> VornChatStore::startChat()
{
    // Reusing a blank chat keeps repeated calls from piling up empty ones.
    for (const auto &chat : chats_) {
        if (chat->isBlank()) {
            setCurrent(chat);
            return chat;
        }
    }
    auto chat = newChat(newChatID(), QDateTime::currentDateTimeUtc());
    auto chats = chats_;
    chats.insert(chats.begin(), chat);
    // The list is set before the current chat, so an observer told of the new current chat already
    // finds it in chats().
    setChats(std::move(chats));
    setCurrent(chat);
    return chat;
}

void VornChatStore::makeCurrent(const std::shared_ptr<VornChat> &chat)
{
    // Compares ids rather than pointers. A chat that has been removed in the meantime is ignored
    // without a word. The pointer itself must not be null.
    const bool held = std::any_of(chats_.begin(), chats_.end(), [&](const auto &c) { return c->id == chat->id; });
    if (held)
        setCurrent(chat);
}

void VornChatStore::showThread() { assign(Field::leftFace, leftFace_, LeftFace::thread); }

void VornChatStore::showChats() { assign(Field::leftFace, leftFace_, LeftFace::chats); }

// With a webBase whose path is "/app", the path "//chats/7" loses both leading slashes and becomes
// "/app/chats/7". Scheme, host and port come from webBase; without a webBase there is no link.
std::optional<QUrl> VornChatStore::webURL(const QString &path) const
{
    if (!webBase)
        return std::nullopt;
    qsizetype start = 0;
    while (start < path.size() && path.at(start) == u'/')
        ++start;
    QUrl url = *webBase;
    QString base = url.path();
    if (!base.endsWith(u'/'))
        base += u'/';
    url.setPath(base + path.mid(start));
    return url;
}

std::optional<QUrl> VornChatStore::linkURL(const QString &text) const
{
    // Strict parsing makes malformed text invalid, and it then falls through to webURL. A plain
    // path such as "chats/7" parses but has no scheme, so it goes the same way.
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty())
        return url;
    return webURL(text);
}

std::vector<VornRemoteConversation> VornChatStore::historyRows() const
{
    // Collecting the ids first keeps this to one pass over each list. The rows stay in the order
    // of history_.
    std::set<QString> held;
    for (const auto &chat : chats_) {
        if (chat->conversationID)
            held.insert(*chat->conversationID);
    }
    std::vector<VornRemoteConversation> rows;
    for (const auto &conversation : history_) {
        if (!held.contains(conversation.id))
            rows.push_back(conversation);
    }
    return rows;
}

std::optional<QDateTime> VornChatStore::remoteDate(const QString &text)
{
    // Internet date and time: a full date, a time and a zone, with or without a fraction.
    static const QRegularExpression shape(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})$"),
        QRegularExpression::CaseInsensitiveOption);
    // The shape is checked first because Qt's ISO parser is more lenient: it also takes a bare
    // "2024-05-01", or a time without a zone, which it reads as local time.
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    // The pattern only counts digits, so "2024-13-01T10:00:00Z" gets this far and is refused here
    // for its month.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::vector<VornChatListSection> VornChatStore::listSections(const QDateTime &now) const
{
    std::vector<std::shared_ptr<VornChat>> local;
    for (const auto &chat : chats_) {
        // Chats without rows stay out of the list unless a turn is running in them, which hides
        // the blank chat that is normally waiting in front.
        if ((!chat->transcript().empty() || chat->isTurning()) && vornChatListMatches(chat->title(), chat->firstAsk(), listFilter_))
            local.push_back(chat);
    }
    // Remote rows are matched against the trimmed filter, so a filter of spaces lets all of them
    // through. They are searched by title alone, an absent title counting as empty text.
    const QString filter = VornModelChoiceCopy::trimmedHorizontally(listFilter_);
    std::vector<VornRemoteConversation> remote;
    for (const auto &row : historyRows()) {
        if (filter.isEmpty() || vornChatListContains(row.title.value_or(QString()), filter))
            remote.push_back(row);
    }
    std::vector<VornChatListSection> sections;
    // The order of the buckets here is the order of the sections on screen. Within a section,
    // local chats and remote rows keep the order of chats_ and history_, and a day with neither
    // gets no section.
    for (auto bucket : {VornChatListBucket::today, VornChatListBucket::yesterday, VornChatListBucket::earlier}) {
        VornChatListSection section{bucket, {}, {}};
        for (const auto &chat : local) {
            if (vornChatListBucket(chat->updatedAt(), now) == bucket)
                section.chats.push_back(chat);
        }
        for (const auto &row : remote) {
            if (vornChatListBucket(remoteDate(row.updatedAt), now) == bucket)
                section.history.push_back(row);
        }
        if (!section.chats.empty() || !section.history.empty())
            sections.push_back(std::move(section));
    }
    return sections;
}

void VornChatStore::rename(const std::shared_ptr<VornChat> &chat, const QString &title)
{
    const QString trimmed = title.trimmed();
    // "  Plan  " is stored as "Plan". Text of spaces alone stores nothing, which is different from
    // storing an empty title.
    chat->setStoredTitle(trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
    persistChats();
}

void VornChatStore::remove(const std::shared_ptr<VornChat> &chat)
{
    if (chat->turnTask)
        chat->turnTask->cancel();
    const QString id = chat->id;
    auto chats = chats_;
    std::erase_if(chats, [&](const auto &c) { return c->id == id; });
    setChats(std::move(chats));
    // The open chat must be one the list still holds: the first remaining chat takes over, or
    // startChat makes one when the list is empty.
    if (current_->id == id) {
        if (!chats_.empty())
            setCurrent(chats_.front());
        else
            startChat();
    }
    persistChats();
    if (chat->conversationID)
        deleteHistory(*chat->conversationID);
}

QCoro::Task<> VornChatStore::loadHistory()
{
    // One listing at a time: a call made while another runs returns at once and does not wait for
    // that one's result.
    if (isLoadingHistory_)
        co_return;
    isLoadingHistory_ = true;
    // The source, the signature and a guarded pointer are taken before the wait. Afterwards the
    // store may be gone or on another connection, so the pointer is tested before any member is
    // touched.
    const auto from = source;
    const auto signature = connectionSignature;
    QPointer<VornChatStore> store(this);
    std::optional<std::vector<VornRemoteConversation>> listed;
    try {
        auto listing = from->conversations(connectionReads_);
        listed = co_await listing;
    } catch (const std::exception &) {
        // A failed listing keeps what the list showed.
    }
    // The listing of a connection replaced meanwhile belongs to nobody; the new one reads its own.
    if (!store || store->connectionSignature != signature)
        co_return;
    // An empty listing is still an answer and clears the rows; only a failed one leaves the
    // optional unset.
    if (listed)
        setHistory(std::move(*listed));
    isLoadingHistory_ = false;
}

std::shared_ptr<VornChat> VornChatStore::chatWithConversation(const QString &conversationID) const
{
    for (const auto &chat : chats_) {
        // A chat without a conversationID holds no value and so matches no id, not even an empty
        // one.
        if (chat->conversationID == conversationID)
            return chat;
    }
    return nullptr;
}

// The conversation is taken by value because the coroutine still needs it after the wait, when the
// caller's object may be gone. The new chat is added to the list but not opened; that is left to
// the caller.
QCoro::Task<std::shared_ptr<VornChat>> VornChatStore::openHistory(VornRemoteConversation conversation)
{
    if (auto held = chatWithConversation(conversation.id))
        co_return held;
    const auto from = source;
    std::vector<VornRemoteMessage> messages;
    try {
        auto reading = from->conversationMessages(conversation.id);
        messages = co_await reading;
    } catch (const std::exception &) {
        co_return std::shared_ptr<VornChat>();
    }
    // A turn or a second open may have taken the conversation while the messages came.
    if (auto held = chatWithConversation(conversation.id))
        co_return held;
    // A date that cannot be read counts as now, which dates the chat to the moment it was opened.
    const QDateTime date = remoteDate(conversation.updatedAt).value_or(QDateTime::currentDateTimeUtc());
    auto chat = newChat(QStringLiteral("conv-") + conversation.id, date);
    chat->conversationID = conversation.id;
    chat->setStoredTitle(conversation.title);
    std::vector<VornChatEntry> transcript;
    // Messages with other roles, such as "system", are left out of the transcript.
    for (const VornRemoteMessage &message : messages) {
        if (message.role == u"user")
            transcript.push_back({.kind = VornChatEntry::Kind::user, .text = message.content});
        else if (message.role == u"assistant")
            transcript.push_back({.kind = VornChatEntry::Kind::assistant, .text = message.content});
    }
    chat->setTranscript(std::move(transcript));
    auto chats = chats_;
    chats.push_back(chat);
    sortNewestFirst(chats);
    setChats(std::move(chats));
    persistChats();
    co_return chat;
}

// The row disappears at once, before the source has answered. A failed delete is not reported, and
// the next loadHistory shows the conversation again if the source still lists it.
void VornChatStore::deleteHistory(const QString &id)
{
    auto history = history_;
    std::erase_if(history, [&](const auto &row) { return row.id == id; });
    setHistory(std::move(history));
    // The source of this moment: a connection applied meanwhile does not redirect the delete.
    [](std::shared_ptr<VornAgentSource> from, QString id) -> QCoro::Task<> {
        // Source and id are parameters rather than captures: parameters live in the coroutine's
        // frame, while captures would die with the temporary lambda as soon as the coroutine first
        // waits.
        try {
            auto deleting = from->deleteConversation(id);
            co_await deleting;
        } catch (const std::exception &) {
        }
    }(source, id);
}

std::vector<std::shared_ptr<VornChat>> VornChatStore::restore()
{
    std::optional<QByteArray> bytes;
    VornChatArchive::Reading reading;
    try {
        bytes = archiveFile_.read();
        // No file is the ordinary first start, not damage: no notice is set.
        if (!bytes)
            return {};
        reading = VornChatArchive::read(*bytes);
    } catch (const std::filesystem::filesystem_error &) {
        // A file that could not be read at all is handled like a damaged one, only with no chats
        // to bring back.
        reading.damaged = true;
    }
    if (reading.damaged) {
        // Whatever could not be read is kept as it was, never overwritten by the next save.
        try {
            const QString aside = archiveFile_.moveAside();
            archiveNotice_ = QStringLiteral("Some saved chats could not be read; the others are back. The saved file as it was is "
                                            "kept as \u201C%1\u201D.")
                                 .arg(QFileInfo(aside).fileName());
        } catch (const std::filesystem::filesystem_error &) {
            archiveNotice_ = QStringLiteral("Some saved chats could not be read, and the saved file could not be set aside: chats "
                                            "are not saved until it is moved away.");
            // Turning archiving off makes persistChats return at once, so the file that is still
            // in place is not overwritten. It stays off for the life of this store.
            archives_ = false;
        }
    }
    std::vector<std::shared_ptr<VornChat>> chats;
    for (const auto &record : reading.chats) {
        auto chat = record.chat(clock_);
        if (!chat->transcript().empty())
            chats.push_back(std::move(chat));
    }
    sortNewestFirst(chats);
    return chats;
}

void VornChatStore::persistChats()
{
    if (!archives_)
        return;
    // Only the chats that changed are encoded here; the document is joined by the writer.
    archiveWrites_->start([file = archiveFile_, parts = archiveParts_.of(chats_)] {
        try {
            file.write(VornChatArchive::join(parts));
            return true;
        } catch (const std::filesystem::filesystem_error &) {
            // The previous archive stays whole; the next change tries again.
            return false;
        }
    });
}

} // namespace OxbaneStudio
