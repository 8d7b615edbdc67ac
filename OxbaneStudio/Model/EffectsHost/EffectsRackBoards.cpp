// Boards on the host: the current board's units loaded in the background and kept in step with the
// registry, the board operations, and the pedal slots (knobs, presets, EQ, bypass).

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Model/EffectsHost/PluginWindow.h"

#include "Platform/Process/HandedOver.h"
#include "Platform/Units/EffectUnit.h"
#include "Platform/Units/UnitRegistry.h"
#include "RuruvavOzed/Boards/ProfilePedalUnit.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Boards/SpacePedalUnit.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

// Holds the loaded units, the failure notes and the registry together for the current board. Edits
// share one pattern: copy registry_, change the copy, pass it to setRegistry, then load, apply or
// restart whatever the change affects. loadBoard starts the loads on loads_ and instantiated takes
// each answer on the main thread; meanwhile the pedal's id sits in loading_, and afterwards the
// pedal has an entry in units_ or failed_ if it is still on the board. Knob and EQ changes go to
// the registry, so a unit that loads later can be given them through applySlot.
Platform::Units::ComponentDescription description(const EffectComponent& component) {
    return {component.type, component.subType, component.manufacturer, 0, 0};
}

bool captureOnly(const Pedal& pedal) { return pedal.capture && pedal.component.type == 0; }

} // namespace

// The studio's own profile and space pedals are checked first, so they count as installed even
// when available_ does not list them.
bool EffectsRack::isInstalled(const Pedal& pedal) const {
    if (ProfilePedals::isRegistered(pedal.component) || SpacePedals::of(pedal.component)) return true;
    return std::any_of(available_.begin(), available_.end(),
                       [&](const AvailableComponent& c) { return c.component == pedal.component; });
}

void EffectsRack::loadBoard() {
    for (const Pedal& pedal : registry_.boardPedals()) {
        // Makes repeated calls harmless: a pedal that is loaded, failed or still loading is passed
        // over. A failure is therefore not tried again until its entry in failed_ is erased, as
        // unload does.
        if (units_.count(pedal.id) || failed_.count(pedal.id) || loading_.count(pedal.id)) continue;
        if (captureOnly(pedal)) {
            failed_[pedal.id] = "Captures only — no sound of its own";
            continue;
        }
        if (!isInstalled(pedal)) {
            failed_[pedal.id] = "Not installed on this computer";
            continue;
        }
        // Marked before the job starts, so another loadBoard before the answer arrives does not
        // instantiate the pedal twice.
        loading_.insert(pedal.id);
        // Instantiated off the main thread, so a slow plug-in never holds the screen; the answer
        // comes back on the main thread and is dropped when the host has gone.
        QPointer<EffectsRack> self(this);
        // The worker gets the registry pointer by value because it must not reach through the
        // rack, which may go while the job runs.
        auto* registry = unitRegistry_;
        const auto component = description(pedal.component);
        const QUuid id = pedal.id;
        loads_->start(Platform::Process::handedOver([self, registry, component, id]() mutable {
            Unit unit;
            std::string error;
            try {
                unit = registry->instantiate(component);
            } catch (const std::exception& e) {
                // An exception must not leave the pool's job; its text travels back with an empty
                // unit and becomes the pedal's failure note.
                error = e.what();
            }
            // Posted to the application object, not to the rack: self is only tested once the call
            // runs on the main thread.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                Platform::Process::handedOver(
                    [self = std::move(self), id, unit = std::move(unit), error = std::move(error)]() mutable {
                        if (self) self->instantiated(id, std::move(unit), error);
                    }),
                Qt::QueuedConnection);
        }));
    }
    publish();
}

void EffectsRack::instantiated(const QUuid& pedal, Unit unit, const std::string& error) {
    loading_.erase(pedal);
    const auto ids = registry_.board();
    // The pedal may have left the board, or the board been switched, while the unit loaded. The
    // unit is then dropped and no failure is noted.
    if (std::find(ids.begin(), ids.end(), pedal) == ids.end()) return;
    if (unit) {
        units_[pedal] = std::move(unit);
        // The slot is applied before monitoring restarts, so the unit does not enter the chain
        // ahead of its stored settings.
        applySlot(pedal);
        publish();
        if (isMonitoring_) restart();
        return;
    }
    // An empty unit without an exception text still needs a reason to show.
    failed_[pedal] = error.empty() ? "The plug-in did not load" : error;
    publish();
}

void EffectsRack::showBoard() {
    const auto ids = registry_.board();
    const std::set<QUuid> onBoard(ids.begin(), ids.end());
    for (auto it = units_.begin(); it != units_.end();) {
        if (onBoard.count(it->first)) { ++it; continue; }
        // erase returns the next entry, which keeps the loop valid while entries go.
        it = units_.erase(it);
    }
    for (auto it = failed_.begin(); it != failed_.end();)
        it = onBoard.count(it->first) ? std::next(it) : failed_.erase(it);
    // A pedal on both the old and the new board keeps its unit, so that unit has to take this
    // board's settings. Units that loadBoard starts next get theirs in instantiated.
    for (const QUuid& id : ids) applySlot(id);
    loadBoard();
    if (isMonitoring_) restart();
}

// Also clears the way for a fresh load: attachProfile calls this before it changes a pedal's
// component, since loadBoard would otherwise skip the id. Monitoring is left to the caller.
void EffectsRack::unload(const QUuid& pedal) {
    // Its window goes with the unit.
    editors_.erase(pedal);
    units_.erase(pedal);
    failed_.erase(pedal);
    publish();
}

void EffectsRack::selectBoard(const QUuid& board) {
    if (registry_.currentBoard() && registry_.currentBoard()->id == board) return;
    // Comes before the copy is taken; anything stored in registry_ after that would be overwritten
    // by setRegistry.
    rememberAll();
    auto copy = registry_;
    copy.selectBoard(board);
    setRegistry(std::move(copy));
    showBoard();
}

void EffectsRack::saveBoardAs() {
    const auto current = registry_.currentBoard();
    if (!current) return;
    const auto name = ask("Save FX Board as", "A name for this set of pedals and their knob positions.", "");
    if (!name) return;
    // Runs after the name is given, so a cancelled prompt changes nothing, and before the copy, so
    // the duplicate starts from the remembered positions.
    rememberAll();
    auto copy = registry_;
    copy.duplicateBoard(current->id, *name);
    setRegistry(std::move(copy));
    showBoard();
}

void EffectsRack::deleteBoard(const QUuid& board) {
    // Read before the deletion, because afterwards the current board can no longer be this one.
    const bool wasCurrent = registry_.currentBoard() && registry_.currentBoard()->id == board;
    auto copy = registry_;
    copy.deleteBoard(board);
    setRegistry(std::move(copy));
    if (wasCurrent) showBoard();
}

void EffectsRack::renameBoard(const QUuid& board, const std::string& name) {
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string::npos) return;
    // For "  Lead " the first letter is at 2 and the last at 5, so 5 - 2 + 1 = 4 characters
    // remain: "Lead". A name of only spaces and tabs has already returned.
    const std::string trimmed = name.substr(first, name.find_last_not_of(" \t") - first + 1);
    if (const auto existing = registry_.board(board); existing && existing->name == trimmed) return;
    auto copy = registry_;
    copy.renameBoard(board, trimmed);
    setRegistry(std::move(copy));
}

void EffectsRack::place(const QUuid& pedal, int64_t index) {
    const auto ids = registry_.board();
    const auto at = std::find(ids.begin(), ids.end(), pedal);
    // index counts from 0. A pedal dropped where it already stands must not restart the sound; a
    // change of order does, further down.
    if (at != ids.end() && at - ids.begin() == index) return;
    auto copy = registry_;
    copy.moveOnBoardTo(pedal, index);
    setRegistry(std::move(copy));
    if (isMonitoring_) restart();
}

Board EffectsRack::fork(const Board& board, const std::string& name) {
    Board made(registry_.uniqueBoardName(board.name + " · " + name), board.slots_);
    // The copy needs an id of its own, or it would share the identity of the board it was made
    // from.
    made.id = QUuid::createUuid();
    auto copy = registry_;
    copy.adopt(made);
    setRegistry(std::move(copy));
    // Answers with the board as the registry holds it, and with the local one only if it cannot be
    // found there.
    return registry_.board(made.id).value_or(made);
}

void EffectsRack::replaceBoard(const Board& board) {
    auto copy = registry_;
    copy.replaceBoard(board);
    setRegistry(std::move(copy));
    // Units follow the current board only, so replacing another board touches nothing that is
    // loaded.
    if (registry_.currentBoard() && registry_.currentBoard()->id == board.id) showBoard();
}

// Compares components, not pedal ids: a different pedal with the same component counts too.
bool EffectsRack::isOnBoard(const EffectComponent& component) const {
    const auto pedals = registry_.boardPedals();
    return std::any_of(pedals.begin(), pedals.end(), [&](const Pedal& p) { return p.component == component; });
}

// ---- pedal slots

namespace {

// The pedal's chosen knobs out of a unit's writable parameters; the first ones when it chose none.
std::vector<Platform::Units::UnitParameter> chosenKnobs(const Pedal& pedal, const std::vector<Platform::Units::UnitParameter>& all) {
    if (pedal.knobs.empty()) return {all.begin(), all.begin() + std::min<size_t>(all.size(), Pedal::maxKnobs)};
    std::vector<Platform::Units::UnitParameter> out;
    // Walks the pedal's list, so the pedal's order wins over the unit's: knobs 7, 3, 9 on a unit
    // with 3 and 7 give 7, 3. An address the unit lacks is left out.
    for (uint64_t address : pedal.knobs) {
        const auto found = std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.address == address; });
        if (found != all.end()) out.push_back(*found);
    }
    return out;
}

}  // namespace

std::vector<Platform::Units::UnitParameter> EffectsRack::knobs(const Pedal& pedal) const {
    return chosenKnobs(pedal, parameters(pedal.id));
}

// Lets a pedal show its knobs before its unit is loaded. The studio's own pedals can list their
// parameters from the design; for others the list stays empty until then.
std::vector<Platform::Units::UnitParameter> EffectsRack::shownKnobs(const Pedal& pedal) const {
    if (units_.count(pedal.id)) return knobs(pedal);
    if (const auto space = SpacePedals::of(pedal.component)) return chosenKnobs(pedal, SpacePedalUnit::knobParameters(*space));
    if (const auto design = ProfilePedals::design(pedal.component)) return chosenKnobs(pedal, ProfilePedalUnit::knobParameters(*design));
    return {};
}

void EffectsRack::toggleKnob(const Pedal& pedal, uint64_t address) {
    std::vector<uint64_t> list;
    // Starts from the knobs in effect, not from pedal.knobs, so the first toggle on a pedal
    // without a choice turns its default knobs into an explicit list.
    for (const auto& knob : knobs(pedal)) list.push_back(knob.address);
    if (const auto at = std::find(list.begin(), list.end(), address); at != list.end()) {
        list.erase(at);
    } else if (list.size() < Pedal::maxKnobs) {
        list.push_back(address);
    } else {
        setMessage("A pedal has " + std::to_string(Pedal::maxKnobs) + " knobs at most.");
        return;
    }
    auto copy = registry_;
    copy.update(pedal.id, [&](Pedal& p) { p.knobs = list; });
    setRegistry(std::move(copy));
}

void EffectsRack::savePreset(const Pedal& pedal) {
    const auto name = ask("Save preset", "A name for these knob positions on " + pedal.name + ".",
                          pedal.presets.empty() ? "Preset 1" : "");
    if (!name) return;
    auto copy = registry_;
    copy.savePreset(pedal.id, *name, values(pedal.id));
    setRegistry(std::move(copy));
}

void EffectsRack::rename(const Pedal& pedal) {
    const auto name = ask("Rename pedal", "The name on the pedal's face.", pedal.name);
    if (!name) return;
    auto copy = registry_;
    const auto unique = copy.uniqueName(*name, pedal.id);
    copy.update(pedal.id, [&](Pedal& p) { p.name = unique; });
    setRegistry(std::move(copy));
}

void EffectsRack::addEQ() {
    auto copy = registry_;
    const Pedal eq = copy.eqPedal();
    // Stored before the check, so whatever eqPedal did to the copy is kept even when the board
    // already has the EQ.
    setRegistry(copy);
    const auto ids = registry_.board();
    if (std::find(ids.begin(), ids.end(), eq.id) != ids.end() && registry_.currentBoard()) {
        setMessage("This FX Board already has the EQ.");
        return;
    }
    copy.addToBoard(eq.id);
    setRegistry(copy);
    // The values follow addToBoard because they belong to the pedal's slot; the EQ starts flat.
    copy.setValues(eq.id, EQShape::flat().values());
    setRegistry(std::move(copy));
    if (units_.count(eq.id)) applySlot(eq.id);
    else loadBoard();
    if (isMonitoring_) restart();
}

EQShape EffectsRack::eqShape(const QUuid& pedal) const {
    const auto slot = registry_.slot(pedal);
    if (!slot) return EQShape::flat();
    return slot->eq().value_or(EQShape::flat());
}

void EffectsRack::setEQ(const QUuid& pedal, const EQShape& shape) {
    const auto values = shape.values();
    auto copy = registry_;
    copy.setValues(pedal, values);
    setRegistry(std::move(copy));
    // The registry already has the shape, so an EQ that is not loaded yet misses nothing.
    if (units_.count(pedal)) apply(values, pedal);
}

std::set<QUuid> EffectsRack::bypassed() const {
    std::set<QUuid> out;
    if (const auto board = registry_.currentBoard())
        for (const BoardSlot& slot : board->slots_)
            if (!slot.on) out.insert(slot.pedal);
    return out;
}

void EffectsRack::toggleBypass(const QUuid& pedal) {
    const auto found = units_.find(pedal);
    if (found == units_.end()) return;
    // The registry stores "on", the unit takes "bypass", hence the opposite signs: a bypassed
    // pedal gets setShouldBypassEffect(false) and setOn(true). The unit stays in the chain, so no
    // restart is needed.
    const bool wasBypassed = bypassed().count(pedal) > 0;
    found->second->setShouldBypassEffect(!wasBypassed);
    auto copy = registry_;
    copy.setOn(pedal, wasBypassed);
    setRegistry(std::move(copy));
}

void EffectsRack::removeFromBoard(const QUuid& pedal) {
    // Has to come first: after this the slot is gone from the board and the unit is unloaded.
    remember(pedal);
    auto copy = registry_;
    copy.removeFromBoard(pedal);
    setRegistry(std::move(copy));
    unload(pedal);
    if (isMonitoring_) restart();
}

// Takes the pedal out of the registry itself, not just off the board, so its positions are not
// remembered first.
void EffectsRack::remove(const QUuid& pedal) {
    auto copy = registry_;
    copy.remove(pedal);
    setRegistry(std::move(copy));
    unload(pedal);
    if (isMonitoring_) restart();
}

} // namespace OxbaneStudio
