// The scan of installed effects, which registered pedal plays a component, and the shop's
// ready-made boards and bundles.

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"

#include "PedalKit/Look/PedalTypes.h"
#include "Platform/Process/HandedOver.h"
#include "Platform/Units/LV2Plugins.h"
#include "Platform/Units/UnitRegistry.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Shop/Shop.h"

#include <QPointer>
#include <QString>

#include <algorithm>
#include <atomic>
#include <thread>

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

// The manufacturer code that tells the studio's own units from scanned ones; scanFound keeps units
// bearing it out of available_.
const uint32_t ours = EffectComponent::code("Oxbn");

// A registered name reads "maker: name"; one without a maker is the studio's own, as is every unit
// under the studio's code.
AvailableComponent availableComponent(const Platform::Units::UnitRegistry::Component& c) {
    AvailableComponent out{{c.description.type, c.description.subType, c.description.manufacturer}, "Oxbane", c.name, true};
    // The first ": " splits the name, so "A: B: C" gives the maker "A" and the name "B: C".
    // Without one the defaults above stand.
    if (const auto colon = c.name.find(": "); colon != std::string::npos) {
        out.manufacturerName = c.name.substr(0, colon);
        out.name = c.name.substr(colon + 2);
        out.ours = c.description.manufacturer == ours;
    }
    return out;
}

// Both adoptPlayable and own name a built-in pedal's component this way, so it reads the same
// whichever of them registers it first.
std::string typeWordName(const std::string& name) {
    const auto word = PedalKit::PedalTypes::of(QString::fromStdString(name));
    return "Oxbane: " + (word ? word->toStdString() : std::string("Effect"));
}

std::string commaJoined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

} // namespace

// A scan on its own thread: the plug-ins it found come back to the rack's thread.
struct EffectsRack::ScanJob {
    // Lives in the job because the worker scans with it while the rack's thread sets its stop
    // flag; the worker's share of the job keeps it valid.
    Platform::Units::LV2ScanControl control;
    // Written by the progress callback and read by scanProgress on the rack's thread, hence
    // atomic.
    std::atomic<size_t> tried{0}, toTry{0};
    // Has to be joined before the job goes, since destroying a joinable std::thread ends the
    // program. Either the delivered result or endScan does it.
    std::thread thread;
};

std::filesystem::path EffectsRack::verdictsFile() const { return registryURL_.parent_path() / "lv2-probes.tsv"; }

// Must come before scanFound, which lists the effects from the registry filled here. The left-out
// sentences replace those of the previous scan.
void EffectsRack::plugInsFound(const Platform::Units::LV2ScanResult& result) {
    Platform::Units::LV2Plugins::registerInto(*unitRegistry_, result.effects);
    leftOut_.clear();
    for (const auto& out : result.leftOut) leftOut_.push_back(out.sentence);
    scanStopped_ = result.stopped;
}

// The blocking scan, on the caller's thread. While a background job runs it does nothing, as that
// job will deliver its own result.
void EffectsRack::scan() {
    if (scanJob_) return;
    if (scanLV2_) {
        // Each new or changed plug-in is tried once in a child process; the verdicts are
        // remembered beside effects.json until the plug-in's bundle changes.
        Platform::Units::LV2ScanControl control;
        // Without an interface, or with one whose rate is not known, the control keeps its own
        // default rate.
        if (device_ && device_->sampleRate > 0) control.sampleRate = device_->sampleRate;
        plugInsFound(Platform::Units::LV2Plugins::scan(probe_, verdictsFile(), &control));
    }
    scanFound(ProfilePedals::readAll(library_));
}

// Returns at once when a thread is needed; the result arrives later through the event loop.
// scanFinished is emitted on both paths, but scanEnded only when a thread ran.
void EffectsRack::startScan() {
    if (scanJob_) return;
    if (!scanLV2_) {
        scanFound(ProfilePedals::readAll(library_));
        emit scanFinished();
        return;
    }
    auto job = std::make_shared<ScanJob>();
    if (device_ && device_->sampleRate > 0) job->control.sampleRate = device_->sampleRate;
    // Turns null when the rack is destroyed, so calls still waiting in the queue find no rack and
    // do nothing.
    QPointer<EffectsRack> self(this);
    // The callback is stored inside the job itself, so it holds a bare pointer: a shared one would
    // make the job own itself and never be freed.
    job->control.progress = [raw = job.get(), self](size_t tried, size_t toTry) {
        raw->tried.store(tried);
        raw->toTry.store(toTry);
        QMetaObject::invokeMethod(self, Platform::Process::handedOver([self] { if (self) self->publish(); }), Qt::QueuedConnection);
    };
    // Set before publish, so the views already see a running scan, at 0 of 0.
    scanJob_ = job;
    publish();
    // The probe, the path and the library are copied in, so the worker reads none of the rack's
    // members while the rack's thread may be changing them.
    job->thread = std::thread([job, self, probe = probe_, verdicts = verdictsFile(), library = library_] {
        auto result = std::make_shared<Platform::Units::LV2ScanResult>(
            Platform::Units::LV2Plugins::scan(probe, verdicts, &job->control));
        // The library's designs, one design.json or profile.json and unit file each, are read here too.
        auto designs = std::make_shared<std::vector<ProfilePedals::LibraryDesign>>(ProfilePedals::readAll(library));
        // Registering units and changing the registry happen on the rack's thread, so the worker
        // only hands its two results over.
        QMetaObject::invokeMethod(self, Platform::Process::handedOver([self, job, result, designs] {
            // After endScan the rack holds no job, or a newer one, and this late result is
            // dropped.
            if (!self || self->scanJob_ != job) return;
            // The worker has nothing left to do but return after queuing this call, so the wait is
            // short.
            job->thread.join();
            // Cleared before the signals, so a slot that answers them by starting another scan is
            // not turned away.
            self->scanJob_.reset();
            self->scanStopped_ = result->stopped;
            emit self->scanEnded();
            // A slot of scanEnded may have destroyed the rack, so the pointer is tested again
            // before use.
            if (!self) return;
            self->plugInsFound(*result);
            self->scanFound(*designs);
            emit self->scanFinished();
        }), Qt::QueuedConnection);
    });
}

// Only asks. The job stays until the worker returns, and what it found by then is still delivered,
// with scanStopped_ taken from the result.
void EffectsRack::stopScan() {
    if (scanJob_) scanJob_->control.stop.store(true);
}

// Gives 0 of 0 both without a job and before the first progress call, so the pair alone does not
// tell whether a scan runs.
std::pair<size_t, size_t> EffectsRack::scanProgress() const {
    if (!scanJob_) return {0, 0};
    return {scanJob_->tried.load(), scanJob_->toTry.load()};
}

// Unlike stopScan this waits for the worker and throws its result away: the queued call finds that
// scanJob_ is no longer its job.
void EffectsRack::endScan() {
    if (!scanJob_) return;
    scanJob_->control.stop.store(true);
    if (scanJob_->thread.joinable()) scanJob_->thread.join();
    scanJob_.reset();
}

void EffectsRack::scanFound(const std::vector<ProfilePedals::LibraryDesign>& designs) {
    scanned_ = true;
    std::vector<AvailableComponent> found;
    const Platform::Units::ComponentDescription effects{EffectComponent::code("aufx"), 0, 0, 0, 0};
    for (const auto& component : unitRegistry_->components(effects))
        if (component.description.manufacturer != ours) found.push_back(availableComponent(component));
    // Ordered by maker, then name; two components alike in both keep the order in which the
    // registry lists them.
    std::stable_sort(found.begin(), found.end(), [](const AvailableComponent& a, const AvailableComponent& b) {
        if (a.manufacturerName != b.manufacturerName) return a.manufacturerName < b.manufacturerName;
        return a.name < b.name;
    });
    available_ = std::move(found);
    publish();

    // What the scan brings is announced once, as one change of the registry: each announcement
    // rebuilds the pedal picker and every view of the boards.
    EffectsRegistry next = registry_;
    if (next.pedals.empty()) {
        for (const AvailableComponent& component : available_) {
            if (component.component.manufacturer != ours) continue;
            const std::string name = component.name == "Generator" ? "Kessyl" : component.name;
            const Pedal pedal = next.registerComponent(component.component,
                                                       component.manufacturerName + ": " + component.name, name, true);
            next.addToBoard(pedal.id);
        }
    }
    // Designs are kept outside the registry, so a changed design can leave `next` equal to
    // registry_. The views are then told by the signal alone.
    const bool designsChanged = adoptPlayable(next, designs);
    if (next != registry_)
        setRegistry(std::move(next));
    else if (designsChanged)
        emit registryChanged();

    // A pedal left "not installed" that the scan now finds gets another chance.
    for (auto it = failed_.begin(); it != failed_.end();) {
        const auto pedal = registry_.pedal(it->first);
        const bool retry = it->second == "Not installed on this computer" && pedal && isInstalled(*pedal);
        it = retry ? failed_.erase(it) : std::next(it);
    }
    loadBoard();
}

// Adds the built-in pedals and the library's designs to `next`, leaving the announcement to the
// caller. The result speaks of designs_ alone; changes to the pedals show when `next` is compared.
bool EffectsRack::adoptPlayable(EffectsRegistry& next, const std::vector<ProfilePedals::LibraryDesign>& read) {
    // Looks at `next` as it grows, so a component added earlier in this call is not registered
    // twice.
    const auto knows = [&](const EffectComponent& component) {
        return std::any_of(next.pedals.begin(), next.pedals.end(), [&](const Pedal& p) { return p.component == component; });
    };
    for (SpacePedal builtIn : SpacePedals::allCases()) {
        const auto component = SpacePedals::component(builtIn);
        if (knows(component)) continue;
        const auto name = SpacePedals::name(builtIn);
        const Pedal pedal = next.registerComponent(component, typeWordName(name), name, true);
        // Only a pedal registered just now is painted; one already known was skipped above and
        // keeps the paint it has.
        next.update(pedal.id, [&](Pedal& p) { p.paint = SpacePedals::paint(builtIn); });
    }
    const std::vector<PedalDesign> before = designs_;
    for (const PedalDesign& design : ProfilePedals::registerRead(read)) {
        keepDesign(design);
        const EffectComponent component = ProfilePedals::component(design.id);
        // A capture that now has a modelled design keeps its pedal, and with it its place on
        // boards, and only changes component. Without a matching capture the design becomes a
        // pedal of its own, unless its component is known already.
        const auto captured = std::find_if(next.pedals.begin(), next.pedals.end(), [&](const Pedal& p) {
            return p.capture && p.capture->pedalID() == design.id;
        });
        if (captured == next.pedals.end()) {
            if (!knows(component)) next.registerComponent(component, "Oxbane: " + design.name, design.name, true);
        } else if (captured->component != component) {
            // Copied out because the iterator points into the list that setComponent works on.
            // Forgetting the failure lets loadBoard try the pedal with its new component.
            const QUuid id = captured->id;
            next.setComponent(id, component, "Oxbane: modelled from the capture");
            failed_.erase(id);
        }
    }
    // A rack may be given a unit registry other than the shared one; the designs' units have to be
    // in that one as well to be found.
    if (unitRegistry_ != &Platform::Units::UnitRegistry::shared()) ProfilePedals::registerUnitsInto(*unitRegistry_);
    return designs_ != before;
}

void EffectsRack::registerComponent(const AvailableComponent& component) {
    auto copy = registry_;
    const Pedal pedal = copy.registerComponent(component.component, component.manufacturerName + ": " + component.name,
                                               component.name, component.component.manufacturer == ours);
    setRegistry(copy);
    copy.addToBoard(pedal.id);
    setRegistry(std::move(copy));
    loadBoard();
}

// Finds the pedal for a component or registers one, trying in turn the registered pedals, the
// built-in and modelled ones, and the last scan. None of these gives nullopt, which callers report
// as missing. The paint reaches only a newly registered built-in or modelled pedal.
std::optional<QUuid> EffectsRack::own(const EffectComponent& component, const std::string& name,
                                      const std::optional<std::string>& paint) {
    for (const Pedal& pedal : registry_.pedals) {
        if (!(pedal.component == component)) continue;
        // A component of type 0 names no unit, so captures without a model can compare equal to
        // it; matching on it would return some unrelated capture.
        if (component.type == 0 && pedal.capture) continue;
        return pedal.id;
    }
    const auto builtIn = SpacePedals::of(component);
    if (builtIn || ProfilePedals::isRegistered(component)) {
        auto copy = registry_;
        const std::string componentName = builtIn ? typeWordName(SpacePedals::name(*builtIn)) : "Oxbane: " + name;
        const Pedal pedal = copy.registerComponent(component, componentName, name, true);
        setRegistry(copy);
        if (paint) {
            copy.update(pedal.id, [&](Pedal& p) { p.paint = *paint; });
            setRegistry(std::move(copy));
        }
        return pedal.id;
    }
    const auto scanned = std::find_if(available_.begin(), available_.end(),
                                      [&](const AvailableComponent& c) { return c.component == component; });
    if (scanned == available_.end()) return std::nullopt;
    auto copy = registry_;
    const Pedal pedal =
        copy.registerComponent(component, scanned->manufacturerName + ": " + scanned->name, name, true);
    setRegistry(std::move(copy));
    return pedal.id;
}

// Puts the bundle on the current board after what is there. A pedal that cannot be had is named in
// the message and the rest still go on.
void EffectsRack::add(const ShopBundle& bundle) {
    std::vector<std::string> missing;
    for (const auto& entry : bundle.pedals) {
        const std::string paint = entry.pedal.paint();
        const auto id = own(entry.pedal.component(), entry.name,
                            entry.pedal.isEffect() ? std::optional<std::string>(paint) : std::nullopt);
        if (!id) {
            missing.push_back(entry.name);
            continue;
        }
        // Copied only after own, which may have replaced registry_; a copy taken earlier would
        // write back a registry without the new pedal.
        auto copy = registry_;
        copy.addToBoard(*id);
        setRegistry(std::move(copy));
    }
    loadBoard();
    // A running graph still has the old chain, so it is rebuilt once the new units are loaded.
    if (isMonitoring_) restart();
    setMessage(missing.empty() ? std::string() : "Not in this studio's library: " + commaJoined(missing) + ".");
}

// Compares names without regard to case, the registered boards first. A shop board is loaded under
// its own name, so a second request finds that board instead of making another.
std::optional<Board> EffectsRack::board(const std::string& name) {
    const QString wanted = QString::fromStdString(name).toLower();
    for (const Board& board : registry_.boards)
        if (QString::fromStdString(board.name).toLower() == wanted) return board;
    for (const ShopBoard& shop : Shop::roleBoards())
        if (QString::fromStdString(shop.name).toLower() == wanted) return loadKeepingScreen(shop);
    return std::nullopt;
}

// Builds the shop's board as a new one, slot by slot. addToBoard is given no board, so newBoard
// has to come first to make the slots land on the new one; rememberAll comes before both, while
// the previous board is still current.
void EffectsRack::load(const ShopBoard& shop) {
    rememberAll();
    auto copy = registry_;
    const Board made = copy.newBoard();
    setRegistry(copy);
    copy.renameBoard(made.id, shop.name);
    setRegistry(copy);
    std::vector<std::string> missing;
    for (const auto& slot : shop.slots_) {
        std::optional<QUuid> id;
        // The EQ comes from the registry itself, which may have to add it, so the copy is stored
        // before the id is used.
        if (slot.pedal.kind == ShopRef::Kind::eq) {
            auto withEQ = registry_;
            id = withEQ.eqPedal().id;
            setRegistry(std::move(withEQ));
        } else {
            const std::string paint = slot.pedal.paint();
            id = own(slot.pedal.component(), slot.name,
                     slot.pedal.isEffect() ? std::optional<std::string>(paint) : std::nullopt);
        }
        if (!id) {
            missing.push_back(slot.name);
            continue;
        }
        auto withSlot = registry_;
        withSlot.addToBoard(*id, slot.values);
        setRegistry(std::move(withSlot));
    }
    showBoard();
    setMessage(missing.empty() ? std::string()
                               : "Not in this studio's library, left off the board: " + commaJoined(missing) + ".");
}

// Loading leaves the new board current. It is read before the previous one is selected again,
// since currentBoard would then return the previous board. If no board was current before, the new
// one stays.
std::optional<Board> EffectsRack::loadKeepingScreen(const ShopBoard& shop) {
    const auto before = registry_.currentBoard();
    load(shop);
    const auto result = registry_.currentBoard();
    if (before && result && result->id != before->id) selectBoard(before->id);
    return result;
}

} // namespace OxbaneStudio
