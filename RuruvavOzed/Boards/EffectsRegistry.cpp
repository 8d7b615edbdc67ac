/*
 * Keeps the user's pedals and boards in memory and carries them to and from effects.json. Board
 * slots hold their own copies of a pedal's name and component, so edits to a pedal go through
 * operations that also rewrite the matching slots on all boards. Dialled values differ: they go to
 * the pedal and to the current board's slot alone. Loading reads the JSON, decodes it through
 * from_json and then brings the studio's own pedal names up to date. Changes stay in memory until
 * the owner calls save.
 */
#include "RuruvavOzed/Boards/EffectsRegistry.h"

#include "PedalKit/Look/PedalLooks.h"
#include "RuruvavOzed/Boards/EQShape.h"
#include "RuruvavOzed/Engine/SupportFile.h"
#include "RuruvavOzed/Song/JSONFields.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <set>

namespace RuruvavOzed {
namespace {

// Goes through QString so that letters beyond ASCII are lowered too, such as the first one in
// "Écho", which a byte-wise tolower would miss.
std::string lowered(const std::string& text) {
    return QString::fromStdString(text).toLower().toStdString();
}

// Names that differ only in case count as the same. `excluding` leaves out the entry being
// renamed, so its own present name does not block it. With "fuzz" and "Fuzz 2" taken, "Fuzz" comes
// back as "Fuzz 3".
template <typename Entry>
std::string unique(const std::vector<Entry>& entries, const std::string& name, const std::optional<QUuid>& excluding) {
    std::set<std::string> taken;
    for (const Entry& e : entries)
        if (!excluding || e.id != *excluding) taken.insert(lowered(e.name));
    if (!taken.count(lowered(name))) return name;
    for (int n = 2;; ++n) {
        std::string candidate = name + " " + std::to_string(n);
        if (!taken.count(lowered(candidate))) return candidate;
    }
}

// The studio's own maker code.
const uint32_t ourMaker = EffectComponent::code("Oxbn");

} // namespace

const std::array<std::string, 8>& EffectsRegistry::paints() {
    static const std::array<std::string, 8> list{"fuzz-green", "black", "cream", "orange",
                                                 "red",        "blue",  "purple", "silver"};
    return list;
}

std::filesystem::path EffectsRegistry::storeURL() { return SupportFile::url("effects.json"); }

EffectsRegistry EffectsRegistry::load(const std::filesystem::path& from, std::filesystem::path* movedAside) {
    // Cleared first, so a path left from an earlier call cannot be taken for a file moved by this
    // one.
    if (movedAside) movedAside->clear();
    std::error_code error;
    // With an error_code the check does not throw; a check that fails counts as no file.
    if (!std::filesystem::exists(from, error)) return {};
    const SupportFile::JSONRead read = SupportFile::readJSON(from);
    EffectsRegistry registry;
    bool decoded = false;
    if (read.json) {
        try {
            // from_json can throw after filling part of the data. The flag is set only after it
            // returns, so a half-read registry never leaves this method.
            registry = read.json->get<EffectsRegistry>();
            decoded = true;
        } catch (const std::exception&) {
            decoded = false;
        }
    }
    if (!decoded) {
        // An empty registry saved over this file would lose every pedal and board the user made:
        // keep the file beside its replacement instead.
        if (read.json || read.undecodable) {
            const auto moved = SupportFile::moveAside(from);
            if (movedAside) *movedAside = moved;
        }
        return {};
    }
    // Runs after decoding because it compares stored names with the look table. The new names
    // reach the file only with the next save.
    registry.adoptCurrentNames();
    return registry;
}

std::string EffectsRegistry::movedAsideMessage(const std::filesystem::path& movedTo) {
    return "Your pedals and boards could not be read. The file was kept as \"" + movedTo.filename().string() +
           "\" in the support folder, and the studio started with an empty collection.";
}

// The whole text is built before the file is touched, so a throw while encoding returns false with
// the old file as it was.
bool EffectsRegistry::save(const std::filesystem::path& to) const {
    std::string bytes;
    try {
        bytes = SupportFile::pretty(nlohmann::json(*this));
    } catch (const std::exception&) {
        return false;
    }
    return SupportFile::writeAtomically(to, bytes);
}

// A `current` that matches no board falls back to the first one, so the result is empty only when
// there are no boards. Other methods rely on that and index `boards` with it directly.
std::optional<size_t> EffectsRegistry::currentIndex() const {
    if (boards.empty()) return std::nullopt;
    if (current)
        for (size_t i = 0; i < boards.size(); ++i)
            if (boards[i].id == *current) return i;
    return 0;
}

// Returns a copy; changing it does not change the registry.
std::optional<Board> EffectsRegistry::currentBoard() const {
    const auto index = currentIndex();
    if (!index) return std::nullopt;
    return boards[*index];
}

std::string EffectsRegistry::uniqueName(const std::string& name, const std::optional<QUuid>& excluding) const {
    return unique(pedals, name, excluding);
}

std::string EffectsRegistry::uniqueBoardName(const std::string& name, const std::optional<QUuid>& excluding) const {
    return unique(boards, name, excluding);
}

std::optional<Pedal> EffectsRegistry::pedal(const QUuid& id) const {
    for (const Pedal& p : pedals)
        if (p.id == id) return p;
    return std::nullopt;
}

// Finds the EQ by its component, not its name, so a renamed EQ is still found and no second one is
// made. A new one starts from the flat shape's values.
Pedal EffectsRegistry::eqPedal() {
    for (const Pedal& p : pedals)
        if (p.component == EffectComponent::eq) return p;
    Pedal p(uniqueName("EQ"), EffectComponent::eq, "Apple: AUNBandEQ", "silver");
    p.lastValues = EQShape::flat().values();
    pedals.push_back(p);
    return p;
}

Pedal EffectsRegistry::registerComponent(const EffectComponent& component, const std::string& componentName,
                                         const std::string& name, bool ours) {
    // The studio's own pedals take paint 0. Others cycle through paints 1 to 7 by the number of
    // pedals already registered: with 9 pedals, 9 % 7 is 2, so the next gets paint 3, "orange".
    // The 7 must stay one less than the length of the list.
    const std::string& paint = ours ? paints()[0] : paints()[1 + pedals.size() % 7];
    Pedal p(uniqueName(name), component, componentName, paint);
    pedals.push_back(p);
    return p;
}

// A captured pedal has a default component, since no installed unit stands behind it; `capture` is
// what marks it.
Pedal EffectsRegistry::registerCapture(const std::string& name, const std::string& paint, const PedalCapture& capture) {
    const std::string componentName =
        std::string("Captured pedal \u00B7 ") + (capture.mode == "direct" ? "direct" : "reamp box");
    Pedal p(uniqueName(name), EffectComponent{}, componentName, paint);
    p.capture = capture;
    pedals.push_back(p);
    return p;
}

// The component is copied into slots, so those on all boards change with the pedal. Their names
// and values stay.
void EffectsRegistry::setComponent(const QUuid& id, const EffectComponent& component, const std::string& componentName) {
    for (Pedal& p : pedals)
        if (p.id == id) {
            p.component = component;
            p.componentName = componentName;
            for (Board& board : boards)
                for (BoardSlot& slot : board.slots_)
                    if (slot.pedal == id) slot.component = component;
            return;
        }
}

// `edit` works on the stored pedal through a reference, so it must not add or remove pedals, which
// could move the vector's elements under it. Uniqueness is not checked here: a caller that renames
// must get the name from uniqueName first. An unknown id does nothing, and `edit` is not called.
void EffectsRegistry::update(const QUuid& id, const std::function<void(Pedal&)>& edit) {
    for (Pedal& p : pedals)
        if (p.id == id) {
            edit(p);
            const std::string name = p.name;   // the edit may have renamed it
            for (Board& board : boards)
                for (BoardSlot& slot : board.slots_)
                    if (slot.pedal == id) slot.name = name;
            return;
        }
}

// Slots go together with the pedal on all boards, or they would be left naming a pedal that no
// longer exists.
void EffectsRegistry::remove(const QUuid& id) {
    std::erase_if(pedals, [&](const Pedal& p) { return p.id == id; });
    for (Board& board : boards) std::erase_if(board.slots_, [&](const BoardSlot& s) { return s.pedal == id; });
}

void EffectsRegistry::setValues(const QUuid& id, const ParameterValues& values) {
    for (Pedal& p : pedals)
        if (p.id == id) {
            p.lastValues = values;
            // Leaves only the loop, because the slot on the current board must take the values
            // too. Slots on other boards keep theirs, so one pedal can be dialled differently on
            // each board.
            break;
        }
    const auto index = currentIndex();
    if (!index) return;
    for (BoardSlot& slot : boards[*index].slots_)
        if (slot.pedal == id) {
            slot.values = values;
            return;
        }
}

// A preset whose name matches without regard to case is overwritten and keeps its stored spelling:
// saving "LEAD" over "Lead" leaves one preset, "Lead".
void EffectsRegistry::savePreset(const QUuid& id, const std::string& name, const ParameterValues& values) {
    update(id, [&](Pedal& p) {
        const std::string key = lowered(name);
        for (PedalPreset& preset : p.presets)
            if (lowered(preset.name) == key) {
                preset.values = values;
                // Returns from the lambda only; update still finishes its pass over the slots.
                return;
            }
        p.presets.emplace_back(name, values);
    });
}

void EffectsRegistry::adoptCurrentNames(const std::vector<std::pair<QString, QString>>& renames) {
    for (size_t i = 0; i < pedals.size(); ++i) {
        if (pedals[i].component.manufacturer != ourMaker) continue;
        const QString old = QString::fromStdString(pedals[i].name);
        const QString answer = PedalKit::PedalLooks::currentName(old, renames);
        if (answer == old) continue;
        // The new name may already belong to another pedal, so it can gain a number. The pedal's
        // own id is excluded so that it does not clash with itself.
        const std::string renamed = uniqueName(answer.toStdString(), pedals[i].id);
        update(pedals[i].id, [&](Pedal& p) {
            p.name = renamed;
            // The text on the pedal's face follows only if it still shows the old name; a face
            // with other text is kept. It takes the table's name without any number added for
            // uniqueness.
            if (p.look && p.look->name == PedalKit::PedalLook::lines(old))
                p.look->name = PedalKit::PedalLook::lines(answer);
        });
    }
}

void to_json(nlohmann::json& json, const EffectsRegistry& registry) {
    json = nlohmann::json{{"pedals", registry.pedals}, {"boards", registry.boards}};
    if (registry.current) json["current"] = JSONFields::uuidText(*registry.current);
}

void from_json(const nlohmann::json& json, EffectsRegistry& registry) {
    if (!json.is_object()) throw JSONFields::DecodingError("effects.json is not an object");
    // Starts from an empty registry, so nothing the target held before mixes with the file.
    registry = {};
    const auto pedals = json.find("pedals");
    if (pedals != json.end() && !pedals->is_null()) {
        if (!pedals->is_array()) throw JSONFields::DecodingError("\"pedals\" is not a list");
        for (const auto& p : *pedals) registry.pedals.push_back(p.get<Pedal>());
    }
    const auto boards = json.find("boards");
    // A "boards" list, even an empty one, decides the format: the older "board" key is then
    // ignored. "current" is read only in this branch.
    if (boards != json.end() && !boards->is_null()) {
        if (!boards->is_array()) throw JSONFields::DecodingError("\"boards\" is not a list");
        for (const auto& b : *boards) registry.boards.push_back(b.get<Board>());
        const auto current = json.find("current");
        if (current != json.end() && !current->is_null()) registry.current = JSONFields::uuid(*current);
        return;
    }
    // Older files held a single board as a list of pedal ids.
    const auto board = json.find("board");
    if (board == json.end() || board->is_null()) return;
    if (!board->is_array()) throw JSONFields::DecodingError("\"board\" is not a list");
    if (board->empty()) return;
    std::vector<BoardSlot> chain;
    for (const auto& idText : *board) {
        // Ids are looked up among the pedals read above, so "pedals" has to be decoded first. An
        // id with no pedal is skipped, and the rest keep their order.
        const QUuid id = JSONFields::uuid(idText);
        for (const Pedal& p : registry.pedals)
            if (p.id == id) {
                BoardSlot slot;
                slot.pedal = p.id;
                slot.name = p.name;
                slot.component = p.component;
                slot.values = p.lastValues;
                slot.on = true;
                chain.push_back(slot);
                break;
            }
    }
    registry.boards.emplace_back("Board 1", std::move(chain));
    registry.current = registry.boards.back().id;
}

} // namespace RuruvavOzed
