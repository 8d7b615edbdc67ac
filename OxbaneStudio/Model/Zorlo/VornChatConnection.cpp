/*
 * Points the store at a connection and reads from it. applyConnection chooses the source, drops
 * what the previous connection loaded, lists the local model server as a device and starts
 * afterConnection, which loads the catalog, then the history, then sends a waiting launch ask.
 * connectionSignature identifies the connection: the catalog read notes it before waiting and
 * discards its answer if it has changed since. Coroutines hold the store through a QPointer,
 * because it may be destroyed while they are suspended.
 */
#include "OxbaneStudio/Model/Zorlo/VornAgentLiveSource.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Model/Zorlo/ZorloConnection.h"

#include "VornAPIKit/Core/URLSessionTransport.h"
#include "VornAPIKit/Core/VornError.h"

#include <QPointer>

namespace OxbaneStudio {

namespace {

MemoryVornAgentSource lab()
{
    MemoryVornAgentSource lab;
    lab.cadence = 0.04;
    return lab;
}

} // namespace

void VornChatStore::applyConnection(const ZorloConnection &connection)
{
    setDisplayName(std::nullopt);
    const auto base = VornModelChoiceCopy::normalizedBase(connection.localModelServer());
    const QString baseText = base ? base->toString() : QString();
    setLocalDeviceID(base && VornModelChoiceCopy::isLocalOnly(base->host()) ? std::optional<QString>(baseText) : std::nullopt);
    QPointer<VornChatStore> weak(this);
    rosterReader = [weak]() -> QCoro::Task<> {
        if (!weak)
            co_return;
        // A copy, so a device list replaced during an await does not disturb the loop; the store
        // itself is checked again before each device.
        const auto devices = weak->devices();
        for (const auto &device : devices) {
            if (!weak)
                co_return;
            auto loading = weak->loadDeviceCatalog(device.id, true);
            co_await loading;
        }
    };

    const std::optional<QString> token = connection.platformToken();
    // Names the mode and the addresses; with neither token nor model server it is "lab|". An equal
    // signature returns below, so the loaded data and running turns survive, while the display
    // name, local device and roster reader above are renewed on each call.
    const QString signature = (token ? QStringLiteral("live|") + connection.apiBaseURL().toString() : QStringLiteral("lab")) + u'|' + baseText;
    if (connectionSignature == signature)
        return;
    // False for the first connection, which therefore leaves the existing chats alone.
    const bool changed = connectionSignature.has_value();
    // Set before the cancel, so a catalog read that ends because of it finds a signature other
    // than its own and drops its answer.
    connectionSignature = signature;
    // What the old connection still reads is for nobody: abort it rather than leave it in flight.
    connectionReads_.cancel();
    connectionReads_ = VornAPIKit::CancellationToken();
    isLoadingHistory_ = false;

    // A token decides for the live source even when a model server is set too; that server is then
    // still listed as a device further down.
    if (token) {
        source = std::make_shared<LiveVornAgentSource>(connection.apiBaseURL(), token, std::make_shared<VornAPIKit::URLSessionTransport>());
        webBase = connection.apiBaseURL();
    } else {
        if (base)
            source = std::make_shared<LocalModelVornAgentSource>(lab(), std::make_shared<VornAPIKit::URLSessionTransport>());
        else
            source = std::make_shared<MemoryVornAgentSource>(lab());
        webBase.reset();
    }
    // Idle is needed, not just tidy: loadCatalog returns at once while the state is Loading, even
    // when forced, so a read of the old connection would block the new one.
    setCatalog(VornCatalogIdle{});
    setDeviceCatalogs({});
    catalogRetries_.clear();
    hasRoster = false;
    setHistory({});
    // Comes after the device catalogs and hasRoster are reset: it sets hasRoster again and loads
    // models for devices that have no catalog entry.
    applyLocalModelServer(base);
    if (changed) {
        for (const auto &chat : chats_) {
            if (chat->turnTask)
                chat->turnTask->cancel();
            chat->conversationID.reset();
        }
        startChat();
    }
    // The task is not kept. A QCoro coroutine starts at once and runs on after its Task is
    // dropped, up to its end.
    afterConnection();
}

QCoro::Task<> VornChatStore::afterConnection()
{
    QPointer<VornChatStore> store(this);
    const auto signature = connectionSignature;
    auto catalogLoad = loadCatalog(true);
    co_await catalogLoad;
    // A connection that replaced this one meanwhile does its own reading.
    if (!store || store->connectionSignature != signature)
        co_return;
    auto historyLoad = loadHistory();
    co_await historyLoad;
    if (!store || !launchSend)
        co_return;
    // Emptied before the waiting starts, so the ask is sent once even if another connection runs
    // this coroutine meanwhile.
    const QString ask = *std::exchange(launchSend, std::nullopt);
    // A device turn waits a little for the roster and the device's models before it is sent.
    for (int check = 0; check < launchChecks && store; ++check) {
        const auto *device = store->choice_.as<VornModelChoice::Device>();
        if (!device)
            break;
        if (store->hasRoster && store->pickedDeviceModel())
            break;
        auto pause = store->sleeper(0.1, VornAPIKit::CancellationToken());
        try {
            co_await pause;
        } catch (const std::exception &) {
        }
    }
    if (!store)
        co_return;
    auto chat = store->newChat(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), QDateTime::currentDateTimeUtc());
    auto chats = store->chats_;
    chats.insert(chats.begin(), chat);
    store->setChats(std::move(chats));
    store->setCurrent(chat);
    chat->setDraft(ask);
    store->send(chat);
}

void VornChatStore::applyLocalModelServer(const std::optional<QUrl> &base)
{
    // Holds without a server too: an empty list is then the complete roster.
    hasRoster = true;
    std::vector<VornInferenceDevice> listed;
    if (base) {
        const QString address = base->toString();
        listed.push_back({.id = address,
                          .name = base->host().isEmpty() ? address : base->host(),
                          .baseURL = address,
                          .isOnline = true,
                          .isThisMachine = VornModelChoiceCopy::isLocalOnly(base->host()),
                          .beatIsFresh = true});
    }
    if (listed != devices_) {
        setDevices(listed);
        auto catalogs = deviceCatalogs_;
        // Drops the catalogs of devices no longer listed and keeps those of the ones that remain.
        std::erase_if(catalogs, [&](const auto &entry) {
            return std::none_of(listed.begin(), listed.end(), [&](const auto &device) { return device.id == entry.first; });
        });
        setDeviceCatalogs(std::move(catalogs));
    }
    // Also when the server is the one listed before: the new connection dropped its models and
    // aborted their read, and nothing else asks for them again.
    for (const auto &device : listed) {
        const auto state = deviceCatalog(device.id);
        const bool absent = !deviceCatalogs_.contains(device.id);
        // Reads only where there is no entry or the last read failed; a catalog that is loading or
        // loaded is left alone.
        if (device.isOnline && (absent || std::holds_alternative<VornCatalogFailed>(state)))
            loadDeviceCatalog(device.id, true);
    }
}

QCoro::Task<> VornChatStore::loadCatalog(bool force)
{
    // force reloads a loaded catalog but never starts a second read beside a running one.
    if (std::holds_alternative<VornCatalogLoading>(catalog_) || (!force && std::holds_alternative<VornCatalogLoaded<VornUIConfig>>(catalog_)))
        co_return;
    setCatalog(VornCatalogLoading{});
    const auto from = source;
    const auto signature = connectionSignature;
    QPointer<VornChatStore> store(this);
    VornCloudCatalogState answer = VornCatalogIdle{};
    try {
        auto reading = from->uiConfig(connectionReads_);
        VornUIConfig config = co_await reading;
        answer = VornCatalogLoaded<VornUIConfig>{std::move(config)};
    } catch (const std::exception &error) {
        answer = VornCatalogFailed{QStringLiteral("Zorlo's model list did not load: ") + VornAPIKit::VornError::from(error).errorDescription()};
    }
    // The answer of a connection that has been replaced meanwhile belongs to nobody.
    if (!store || store->connectionSignature != signature)
        co_return;
    setCatalog(std::move(answer));
}

// Gives nothing without a reader, or when an unforced call comes within the gap since the last
// start. While a refresh runs, every caller gets that same task, forced or not.
std::optional<std::shared_ptr<QCoro::Task<>>> VornChatStore::refreshRoster(bool force)
{
    if (!rosterReader)
        return std::nullopt;
    if (rosterRefreshTask_)
        return rosterRefreshTask_;
    const auto now = clock_();
    if (!force && lastRosterRefresh_ && now - *lastRosterRefresh_ < rosterRefreshGap_)
        return std::nullopt;
    lastRosterRefresh_ = now;
    QPointer<VornChatStore> store(this);
    auto reader = rosterReader;
    // The lambda captures nothing and takes its values as parameters, because parameters are
    // copied into the coroutine frame while captures would die with the temporary lambda at the
    // first suspension.
    auto task = std::make_shared<QCoro::Task<>>([](QPointer<VornChatStore> store, std::function<QCoro::Task<>()> reader) -> QCoro::Task<> {
        auto reading = reader();
        co_await reading;
        if (store)
            store->rosterRefreshTask_.reset();
    }(store, reader));
    // A reader that finished at once has already cleared the field; keep the task only while it runs.
    if (!task->isReady())
        rosterRefreshTask_ = task;
    return task;
}

} // namespace OxbaneStudio
