/*
 * Works out which model the user has picked and whether it can be used, and reads the model lists
 * of devices. The pick holds only ids; the pickedX methods look them up in the current devices and
 * catalogues each time, so they give nothing while a list is missing. loadDeviceCatalog moves a
 * device's state from loading to loaded or failed. A failure leads to a delayed new read, but only
 * while a view holds the token from wantDeviceModels.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"

#include "Platform/Settings/SettingsStore.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace OxbaneStudio {

void VornChatStore::select(VornModelChoice choice)
{
    setChoice(choice);
    // Stored in the settings as well, where the constructor of the next store finds it.
    choice.persist(*defaults_);
    for (const auto &chat : chats_) {
        const auto &fault = chat->fault();
        // Other faults stay, since a new pick does not answer them.
        if (fault && fault->action && std::holds_alternative<VornChatFault::PickAnotherModel>(*fault->action))
            chat->setFault(std::nullopt);
    }
    // Without force, a list that is already loaded is kept, while one that failed or was never
    // read is fetched.
    if (const auto *device = choice.as<VornModelChoice::Device>())
        loadDeviceCatalog(device->deviceID, false); // not awaited: the menu follows `deviceCatalogs`
}

std::optional<VornUIConfig> VornChatStore::loadedConfig() const
{
    if (const auto *loaded = std::get_if<VornCatalogLoaded<VornUIConfig>>(&catalog_))
        return loaded->value;
    return std::nullopt;
}

std::vector<VornModelMenuEntry> VornChatStore::menuEntries() const
{
    const auto config = loadedConfig();
    return VornModelMenuEntry::entries(devices_, config ? config->otherRows() : std::vector<VornModelRow>{});
}

// Nothing for a pick that is not a device, and also for a device that has left the list;
// refusalReason depends on the second case.
std::optional<VornInferenceDevice> VornChatStore::pickedDevice() const
{
    const auto *device = choice_.as<VornModelChoice::Device>();
    if (!device)
        return std::nullopt;
    for (const auto &candidate : devices_) {
        if (candidate.id == device->deviceID)
            return candidate;
    }
    return std::nullopt;
}

std::optional<VornDeviceModel> VornChatStore::pickedDeviceModel() const
{
    const auto *device = choice_.as<VornModelChoice::Device>();
    if (!device)
        return std::nullopt;
    // A list that is idle, loading or failed gives nothing, just like a loaded list that no longer
    // holds the model.
    const auto catalog = deviceCatalog(device->deviceID);
    if (const auto *loaded = std::get_if<VornCatalogLoaded<std::vector<VornDeviceModel>>>(&catalog)) {
        for (const auto &model : loaded->value) {
            if (model.id == device->modelID)
                return model;
        }
    }
    return std::nullopt;
}

std::optional<VornModelRow> VornChatStore::pickedCloudRow() const
{
    const auto *cloud = choice_.as<VornModelChoice::Cloud>();
    const auto config = loadedConfig();
    if (!cloud || !config)
        return std::nullopt;
    return config->pinnableRow(cloud->rowID);
}

QString VornChatStore::composerName() const
{
    const auto model = pickedDeviceModel();
    // While the device's list is not loaded the picked model is known only by its id, so a name is
    // made from that instead of showing "Zorlo" for a device's model.
    if (const auto *device = choice_.as<VornModelChoice::Device>(); device && !model)
        return VornDeviceModel{device->modelID, std::nullopt, std::nullopt}.displayName();
    return VornModelChoiceCopy::composerName(choice_, model, pickedCloudRow()).value_or(QStringLiteral("Zorlo"));
}

QString VornChatStore::headerLabel() const
{
    const QString cloud = QStringLiteral("Zorlo \u00B7 Cloud");
    if (const auto *device = choice_.as<VornModelChoice::Device>()) {
        const auto model = pickedDeviceModel();
        return model ? model->displayName() : VornDeviceModel{device->modelID, std::nullopt, std::nullopt}.displayName();
    }
    if (choice_.as<VornModelChoice::Cloud>()) {
        const auto row = pickedCloudRow();
        return row ? row->label : cloud;
    }
    return cloud;
}

std::optional<QString> VornChatStore::refusalReason() const
{
    const auto *device = choice_.as<VornModelChoice::Device>();
    if (!device)
        return std::nullopt;
    const auto picked = pickedDevice();
    // Until the devices have been read, a missing one may still turn up, so this says to wait.
    // Once hasRoster is set, a missing device goes to deviceRefusal as an empty optional.
    if (!hasRoster && !picked)
        return QStringLiteral("Reading this server's models\u2026");
    return VornModelChoiceCopy::deviceRefusal(picked, deviceCatalog(device->deviceID), device->modelID);
}

QCoro::Task<> VornChatStore::loadDeviceCatalog(QString deviceID, bool force)
{
    const auto state = deviceCatalog(deviceID);
    // The loading state doubles as the lock: even a forced call returns while a read is running.
    if (std::holds_alternative<VornCatalogLoading>(state) ||
        (!force && std::holds_alternative<VornCatalogLoaded<std::vector<VornDeviceModel>>>(state)))
        co_return;
    // Changes a copy of the map and goes through the setter, so that observers hear of it. It uses
    // this, so after the wait it may only be called once the store pointer has been checked.
    auto writeState = [this, deviceID](VornDeviceCatalogState next) {
        auto catalogs = deviceCatalogs_;
        catalogs[deviceID] = std::move(next);
        setDeviceCatalogs(std::move(catalogs));
    };
    // Set before the first wait, so a second call made meanwhile already sees the loading state.
    writeState(VornCatalogLoading{});
    const auto from = source;
    const auto signature = connectionSignature;
    QPointer<VornChatStore> store(this);
    std::optional<std::vector<VornDeviceModel>> models;
    std::exception_ptr failure;
    try {
        auto reading = from->deviceCatalog(deviceID, connectionReads_);
        models = co_await reading;
    } catch (...) {
        // The exception is kept so that the failure's sentence can be made from it below, after
        // the check that this connection still stands.
        failure = std::current_exception();
    }
    // A list read from a connection that has been replaced meanwhile is not this connection's.
    if (!store || store->connectionSignature != signature)
        co_return;
    if (models) {
        // Forgets the count of failures, so a later failure starts again with the shortest pause.
        catalogRetries_.erase(deviceID);
        writeState(VornCatalogLoaded<std::vector<VornDeviceModel>>{std::move(*models)});
    } else {
        writeState(VornCatalogFailed{VornModelChoiceCopy::deviceCatalogFailure(deviceName(deviceID), failure)});
        retryDeviceCatalogLater(deviceID);
    }
}

std::shared_ptr<void> VornChatStore::wantDeviceModels()
{
    // The count goes up before the retries start, so a read that fails straight away already finds
    // a view waiting and plans its next attempt. Further views only add to the count.
    if (deviceModelWants_++ == 0)
        retryFailedDeviceCatalogs();
    // The pointer is null and exists for its deleter, which still runs once, when the last copy
    // goes. Holders must therefore not test it for truth: it converts to false. The guarded
    // pointer lets a view outlive the store.
    return std::shared_ptr<void>(nullptr, [store = QPointer<VornChatStore>(this)](void *) {
        if (store)
            --store->deviceModelWants_;
    });
}

void VornChatStore::retryFailedDeviceCatalogs()
{
    for (const auto &device : devices_) {
        if (device.isOnline && std::holds_alternative<VornCatalogFailed>(deviceCatalog(device.id))) {
            // Only the round moves on; the number of failures stays, so showing a view again does
            // not shorten the later pauses.
            ++catalogRetries_[device.id].round; // a pause still running for it is void now
            loadDeviceCatalog(device.id, true);
        }
    }
}

void VornChatStore::retryDeviceCatalogLater(const QString &deviceID)
{
    if (deviceModelWants_ == 0)
        return; // read again once a view shows it
    CatalogRetry &retry = catalogRetries_[deviceID];
    // The pauses run 1, 2, 4, 8 and 16 s. From the sixth failure on, five doublings give 32 s,
    // which the limit cuts to 30 s. Capping the doublings also keeps the shift small however often
    // the read fails.
    const int doublings = std::min(retry.failures++, 5);
    const auto pause = std::min(firstCatalogRetry * (1 << doublings), longestCatalogRetry);
    const std::uint64_t round = ++retry.round;
    const auto signature = connectionSignature;
    // With this as its context, the timer does not fire once the store is destroyed.
    QTimer::singleShot(pause, this, [this, deviceID, round, signature] {
        const auto it = catalogRetries_.find(deviceID);
        // The pause counts only if nothing newer replaced it, the connection is the same and a
        // view still wants the list. If no view does, the failed state stays and wantDeviceModels
        // picks it up later.
        if (it == catalogRetries_.end() || it->second.round != round || connectionSignature != signature || deviceModelWants_ == 0)
            return;
        // The device may have left the list or gone offline during the pause, or another read may
        // have succeeded, so all three are checked now and not when the timer was set.
        const auto device = std::find_if(devices_.begin(), devices_.end(), [&](const auto &listed) { return listed.id == deviceID; });
        if (device != devices_.end() && device->isOnline && std::holds_alternative<VornCatalogFailed>(deviceCatalog(deviceID)))
            loadDeviceCatalog(deviceID, true);
    });
}

// Nothing for a device that is not listed; the failure's sentence is then made without a name.
std::optional<QString> VornChatStore::deviceName(const QString &deviceID) const
{
    for (const auto &device : devices_) {
        if (device.id == deviceID)
            return device.name;
    }
    return std::nullopt;
}

} // namespace OxbaneStudio
