#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Model/EffectsHost/PluginWindow.h"

#include "Platform/Settings/SettingsStore.h"
#include "Platform/Units/EffectUnit.h"
#include "Platform/Units/LiveGraph.h"
#include "Platform/Units/UnitRegistry.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Song/QueuedWrites.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

EffectsRack::AskPresenter& askPresenter() {
    static EffectsRack::AskPresenter presenter;
    return presenter;
}

std::string trimmedOfBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

EffectsRack::EffectsRack(std::filesystem::path registryURL, QObject* parent)
    : EffectsRack(Options{std::move(registryURL), {}, nullptr, true, {}}, parent) {}

EffectsRack::EffectsRack(Options options, QObject* parent)
    : QObject(parent), registryURL_(std::move(options.registryURL)),
      library_(options.library.empty() ? CaptureFolder::libraryURL() : options.library),
      unitRegistry_(options.units ? options.units : &Platform::Units::UnitRegistry::shared()),
      scanLV2_(options.scanLV2), probe_(std::move(options.probe)) {
#ifdef OXB_LV2_PROBE
    if (probe_.empty()) probe_ = OXB_LV2_PROBE;
#endif
    std::filesystem::path movedAside;
    registry_ = EffectsRegistry::load(registryURL_, &movedAside);
    if (!movedAside.empty()) {
        loadMessage_ = EffectsRegistry::movedAsideMessage(movedAside);
        message_ = loadMessage_;
    }

    const Platform::Settings::SettingsStore& defaults = Platform::Settings::SettingsStore::shared();
    inputChannel_ = defaults.value(QStringLiteral("effectsInputChannel"), 0).toLongLong();
    bool isNumber = false;
    const double level = defaults.value(QStringLiteral("effectsMonitorLevel")).toDouble(&isNumber);
    volume_ = isNumber ? level : 0.0;

    loads_ = new QThreadPool(this);
    saveTimer_ = new QTimer(this);
    saveTimer_->setSingleShot(true);
    saveTimer_->setInterval(600);
    connect(saveTimer_, &QTimer::timeout, this, &EffectsRack::saveLater);
    saves_ = std::make_unique<QueuedWrites>([this](bool ok) { saveWritten(ok); });
    meterTimer_ = new QTimer(this);
    meterTimer_->setInterval(80);
    connect(meterTimer_, &QTimer::timeout, this, &EffectsRack::meterStep);
    settledAt_ = QDateTime::fromMSecsSinceEpoch(0);

    // The studio's own pedals play in-process: the fitted designs of the library and the built-ins.
    designs_ = ProfilePedals::registerAll(library_);
    SpacePedals::registerAll();
    if (unitRegistry_ != &Platform::Units::UnitRegistry::shared()) {
        ProfilePedals::registerUnitsInto(*unitRegistry_);
        SpacePedals::registerInto(*unitRegistry_);
    }

    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &EffectsRack::onQuit);
}

EffectsRack::~EffectsRack() {
    loads_->waitForDone();
    endScan();
    // The graphs play the units: they stop before the units go.
    if (graph_) stopGraph();
    if (demoGraph_) demoGraph_->stop();
    if (saveTimer_->isActive()) saveNow();
}

void EffectsRack::onQuit() {
    if (graph_) stopGraph();
    if (demoGraph_) demoGraph_->stop();
    // Every change was saved when it came, waits on the timer, or failed to save; a registry saved
    // as it stands is not written again. What is unsaved is renamed into place before the process
    // ends; the disk's sync of it is left to the kernel.
    if (savePending() || unsaved_) saveNow();
    saves_->finishWithin(quitWriteLimit);
}

void EffectsRack::publish() { emit changed(); }

void EffectsRack::setMessage(std::string text) {
    message_ = std::move(text);
    publish();
}

void EffectsRack::setRegistry(EffectsRegistry registry) {
    const bool same = registry == registry_;
    registry_ = std::move(registry);
    emit registryChanged();
    if (!same) scheduleSave();
}

void EffectsRack::scheduleSave() { saveTimer_->start(); }

bool EffectsRack::savePending() const { return saveTimer_->isActive() || saves_->pending(); }

void EffectsRack::saveLater() {
    written_ = registry_;
    saves_->start([registry = registry_, url = registryURL_] { return registry.save(url); });
}

void EffectsRack::saveWritten(bool ok) {
    unsaved_ = !ok;
    if (ok) {
        emit saved();
        return;
    }
    // The registry stays in memory; the next change tries again.
    setMessage("Your pedals and boards could not be saved to " + registryURL_.string() + ".");
}

void EffectsRack::saveNow() {
    saveTimer_->stop();
    // A write on its way that holds the registry as it stands is the last one; should it fail, it
    // says so when it ends, as a burst's save does.
    if (!unsaved_ && written_ == registry_) return;
    saveLater();
}

void EffectsRack::waitForSaves() { saves_->finish(); }

void EffectsRack::setDetails(std::optional<PedalDetailsSubject> subject) {
    if (details_ == subject) return;
    details_ = std::move(subject);
    // Another pedal on the page starts switched in.
    if (!demoOn_) setDemoOn(true);
    emit detailsChanged();
}

void EffectsRack::setDevice(std::optional<AudioDeviceInfo> device) {
    const bool other = !device || !device_ || device->id != device_->id;
    // A demo plays on the interface it started on; another one stops it, and says so.
    if (other && playingDemo_) stopDemo();
    device_ = std::move(device);
    publish();
}

void EffectsRack::setAskPresenter(AskPresenter presenter) { askPresenter() = std::move(presenter); }

std::optional<std::string> EffectsRack::ask(const std::string& title, const std::string& detail,
                                            const std::string& initial) {
    if (!askPresenter()) return std::nullopt;
    const auto answer = askPresenter()(title, detail, initial);
    if (!answer) return std::nullopt;
    auto trimmed = trimmedOfBlanks(*answer);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

// ---- knob values of loaded units

std::vector<Platform::Units::UnitParameter> EffectsRack::parameters(const QUuid& pedal) const {
    std::vector<Platform::Units::UnitParameter> out;
    const auto found = units_.find(pedal);
    if (found == units_.end()) return out;
    for (const auto& parameter : found->second->parameters())
        if (parameter.isWritable()) out.push_back(parameter);
    return out;
}

ParameterValues EffectsRack::values(const QUuid& pedal) const {
    ParameterValues out;
    const auto found = units_.find(pedal);
    if (found == units_.end()) return out;
    for (const auto& parameter : parameters(pedal))
        out.emplace(std::to_string(parameter.address), found->second->value(parameter.address));
    return out;
}

void EffectsRack::apply(const ParameterValues& values, const QUuid& pedal) {
    if (const auto found = units_.find(pedal); found != units_.end()) {
        for (const auto& parameter : parameters(pedal)) {
            const auto value = values.find(std::to_string(parameter.address));
            if (value != values.end()) found->second->setValue(parameter.address, parameter.clamped(value->second));
        }
    }
    ++revision_;
    publish();
}

void EffectsRack::noteTurned() {
    ++revision_;
    publish();
}

void EffectsRack::applySlot(const QUuid& pedal) {
    const auto slot = registry_.slot(pedal);
    const auto found = units_.find(pedal);
    if (!slot || found == units_.end()) return;
    if (!slot->values.empty()) apply(slot->values, pedal);
    found->second->setShouldBypassEffect(!slot->on);
}

void EffectsRack::remember(const QUuid& pedal) {
    if (!units_.count(pedal)) return;
    auto copy = registry_;
    copy.setValues(pedal, values(pedal));
    setRegistry(std::move(copy));
}

void EffectsRack::rememberAll() {
    for (const QUuid& pedal : registry_.board()) remember(pedal);
}

} // namespace OxbaneStudio
