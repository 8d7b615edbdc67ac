// The board being edited and the registry's pedals, as the assistant lists and changes them. These
// change the effects host, not the song: no undo step.
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"
#include "OxbaneStudio/Model/Zorlo/ZorloToolSteps.h"

#include "RuruvavOzed/Boards/PedalShelf.h"

#include <algorithm>
#include <charconv>
#include <set>

using namespace RuruvavOzed;
using VornAPIKit::JSONValue;

namespace OxbaneStudio {

namespace {

using ZorloSteps::text;

// The shortest decimal that reads back as the same float, with a digit after the point.
QString boundText(float value)
{
    // The shortest form of a float needs far fewer than 32 characters, so the result of to_chars
    // is used without an error check.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string written(buffer, end);
    // 0 is written as "0" and becomes "0.0", while 0.5 stays as it is. The e keeps an exponent
    // form such as 1e+05 whole, and the n does the same for inf and nan.
    if (written.find_first_of(".eEn") == std::string::npos)
        written += ".0";
    return text(written);
}

// Keeps the order and length of the items, duplicates included, so an index that nameMatch finds
// among the names is also the index of the item.
template<typename Item>
std::vector<std::string> namesOf(const std::vector<Item> &items)
{
    std::vector<std::string> names;
    for (const Item &item : items)
        names.push_back(item.name);
    return names;
}

QString nameList(const std::vector<std::string> &names)
{
    QStringList all;
    for (const std::string &name : names)
        all.append(text(name));
    return all.join(QStringLiteral(", "));
}

// No board gives an empty set, so every pedal then counts as off the board. Two slots with the
// same pedal give one id.
std::set<QUuid> onBoard(const std::optional<Board> &board)
{
    std::set<QUuid> ids;
    if (board)
        for (const BoardSlot &slot : board->slots_)
            ids.insert(slot.pedal);
    return ids;
}

} // namespace

// Goes over the list twice without regard to case: first for the whole name, then for a part of
// it. The result is an index into names, so the caller must use it on the list the names came
// from, in the same order.
std::optional<size_t> ZorloStudioTools::nameMatch(const QString &given, const std::vector<std::string> &names)
{
    const QString key = ZorloSteps::blankTrimmed(given).toLower();
    // Every name holds the empty text: a blank name matches nothing rather than the first.
    if (key.isEmpty())
        return std::nullopt;
    // A full match has to win over an earlier partial one. With "Drive Deluxe" and "Drive", the
    // key "drive" gives index 1 here; the second loop alone would stop at index 0. Among equal
    // names the first wins.
    for (size_t i = 0; i < names.size(); ++i)
        if (text(names[i]).toLower() == key)
            return i;
    for (size_t i = 0; i < names.size(); ++i)
        if (text(names[i]).toLower().contains(key))
            return i;
    return std::nullopt;
}

// A filter of true searches the pedals on the current board, false those off it, and an empty
// filter all of them. The cut is made before names are matched, so a pedal on the other side
// cannot take the match. Without a board, true finds nothing and false searches the whole list.
std::optional<Pedal> ZorloStudioTools::pedal(const QString &name, std::optional<bool> filter) const
{
    const std::set<QUuid> ids = onBoard(surface->currentBoard());
    std::vector<Pedal> candidates;
    for (Pedal &each : surface->pedals())
        if (!filter || *filter == bool(ids.count(each.id)))
            candidates.push_back(std::move(each));
    if (const std::optional<size_t> found = nameMatch(name, namesOf(candidates)))
        return candidates[*found];
    return std::nullopt;
}

JSONValue::Object ZorloStudioTools::boardJSON(const Board &board, bool withKnobs) const
{
    const std::vector<Pedal> pedals = surface->pedals();
    JSONValue::Array chain;
    for (const BoardSlot &slot : board.slots_) {
        JSONValue::Object object{{"pedal", text(slot.name)}, {"on", slot.on}};
        const auto pedal = std::find_if(pedals.begin(), pedals.end(), [&](const Pedal &each) { return each.id == slot.pedal; });
        // A slot whose id matches no pedal in the registry is still listed, with the name and
        // switch state the slot itself holds, but without kind and knobs.
        if (pedal != pedals.end()) {
            object["kind"] = text(PedalShelf::kind(*pedal).title());
            if (withKnobs) {
                JSONValue::Array knobs;
                for (const ZorloKnob &knob : surface->knobs(*pedal))
                    knobs.push_back(JSONValue::object(
                        {{"knob", text(knob.name)}, {"value", double(knob.value)}, {"min", double(knob.min)}, {"max", double(knob.max)}}));
                object["knobs"] = JSONValue(std::move(knobs));
            }
        }
        chain.emplace_back(std::move(object));
    }
    return {{"board", text(board.name)}, {"pedals", JSONValue(std::move(chain))}};
}

VornDeviceToolResult ZorloStudioTools::listBoard() const
{
    const std::optional<Board> current = surface->currentBoard();
    // Having no board is answered as a success with a null board, so the advice in the note
    // reaches the model as a result and not as a failure.
    if (!current) {
        const JSONValue none = JSONValue::object(
            {{"board", nullptr},
             {"boards", JSONValue::Array{}},
             {"note", QString::fromUtf8("No board yet \u2014 put a pedal on the board on the FX screen, or add one with set_pedal.")}});
        return VornDeviceToolResult::success(ZorloFormat::compact(none), QStringLiteral("no board"));
    }
    JSONValue::Object object = boardJSON(*current, true);
    QStringList others;
    // Boards are told apart by id, so another board that shares the current one's name is still
    // listed.
    for (const Board &board : surface->boards())
        if (board.id != current->id)
            others.append(text(board.name));
    object["other_boards"] = JSONValue(others);
    return VornDeviceToolResult::success(ZorloFormat::compact(JSONValue(std::move(object))),
                                         text(current->name) + QString::fromUtf8(" \u00b7 ") + ZorloSteps::count(current->slots_.size(), "pedal", "pedals"));
}

VornDeviceToolResult ZorloStudioTools::swapBoard(const QString &name) const
{
    // This local list is what the index refers to and what the reply is built from, so the
    // reference to the board stays valid across selectBoard.
    const std::vector<Board> boards = surface->boards();
    const std::optional<size_t> found = nameMatch(name, namesOf(boards));
    if (!found)
        return VornDeviceToolResult::failure("No board named '" + ZorloSteps::echoed(name) + "'. The boards: " + nameList(namesOf(boards)) + ".");
    const Board &board = boards[*found];
    surface->selectBoard(board.id);
    return VornDeviceToolResult::success(ZorloFormat::compact(JSONValue(boardJSON(board, false))), text(board.name));
}

// Both names go through nameMatch, so a part of a name is enough. Nothing is sent to the effect
// until pedal and knob are both found.
VornDeviceToolResult ZorloStudioTools::setKnob(const QString &pedalName, const QString &knobName, float value) const
{
    const std::optional<Pedal> found = pedal(pedalName, true);
    if (!found)
        return VornDeviceToolResult::failure("No pedal named '" + ZorloSteps::echoed(pedalName) + "' is on the board being edited.");
    const std::vector<ZorloKnob> knobs = surface->knobs(*found);
    const std::optional<size_t> which = nameMatch(knobName, namesOf(knobs));
    if (!which)
        return VornDeviceToolResult::failure(text(found->name) + " has no knob named '" + ZorloSteps::echoed(knobName) + "'. Its knobs: " + nameList(namesOf(knobs)) + ".");
    const ZorloKnob &knob = knobs[*which];
    // NaN is no value: it goes to the bottom of the range like a value under it.
    const float clamped = std::isnan(value) ? knob.min : std::min(std::max(value, knob.min), knob.max);
    // The value sent is the clamped one, and the reply repeats that value rather than reading it
    // back from the effect.
    if (!surface->setKnob(found->id, knob.address, clamped))
        return VornDeviceToolResult::failure(text(found->name) +
                                             "'s effect unit is not loaded, so its knobs cannot be turned (make_playable first if it is a capture).");
    JSONValue::Object object{{"pedal", text(found->name)}, {"knob", text(knob.name)}, {"value", double(clamped)}};
    // With a range of 0 to 10, a request for 12 sends 10 and gets the note with 0.0 and 10.0. NaN
    // compares unequal to every number, so it gets the note too.
    if (clamped != value)
        object["note"] = "Clamped to the knob's range " + boundText(knob.min) + QString::fromUtf8("\u2013") + boundText(knob.max) + ".";
    return VornDeviceToolResult::success(ZorloFormat::compact(JSONValue(std::move(object))),
                                         text(knob.name) + QLatin1Char(' ') + ZorloFormat::trimmed(clamped));
}

VornDeviceToolResult ZorloStudioTools::setPedal(const QString &name, const QString &action) const
{
    if (action == QLatin1String("add")) {
        // Pedals off the board are searched first, so a partial name that fits one on the board
        // and one off it adds the one off it. The second lookup only chooses the failure text.
        const std::optional<Pedal> shelf = pedal(name, false);
        if (!shelf) {
            if (pedal(name, true))
                return VornDeviceToolResult::failure(ZorloSteps::echoed(name) + " is already on the board.");
            return VornDeviceToolResult::failure("No pedal named '" + ZorloSteps::echoed(name) + "' on the shelf.");
        }
        surface->addToBoard(shelf->id);
        return VornDeviceToolResult::success(ZorloFormat::compact(JSONValue::object({{"pedal", text(shelf->name)}, {"on_board", true}})),
                                             QStringLiteral("added"));
    }
    const std::optional<Pedal> on = pedal(name, true);
    if (!on)
        return VornDeviceToolResult::failure("No pedal named '" + ZorloSteps::echoed(name) + "' is on the board.");
    if (action == QLatin1String("remove")) {
        surface->removeFromBoard(on->id);
        return VornDeviceToolResult::success(ZorloFormat::compact(JSONValue::object({{"pedal", text(on->name)}, {"on_board", false}})),
                                             QStringLiteral("removed"));
    }
    // Add and remove have returned by now. The pedal keeps its place on the board; "on" switches
    // it on and other text switches it off.
    const bool switched = action == QLatin1String("on");
    surface->setFootswitch(on->id, switched);
    return VornDeviceToolResult::success(ZorloFormat::compact(JSONValue::object({{"pedal", text(on->name)}, {"on", switched}})),
                                         switched ? QStringLiteral("on") : QStringLiteral("off"));
}

VornDeviceToolResult ZorloStudioTools::listPedals() const
{
    const std::vector<Pedal> pedals = surface->pedals();
    const std::set<QUuid> ids = onBoard(surface->currentBoard());
    JSONValue::Array kinds;
    for (const PedalShelf::Group &group : PedalShelf::groups(pedals, "", PedalSort::kind)) {
        JSONValue::Array listed;
        for (const Pedal &pedal : group.pedals) {
            JSONValue::Object object{{"pedal", text(pedal.name)}, {"on_board", bool(ids.count(pedal.id))}};
            // These three keys are written for captures only. A capture counts as playable when
            // the surface gives at least one knob for it.
            if (pedal.capture) {
                object["captured"] = true;
                object["report"] = surface->reportURL(pedal).has_value();
                object["playable"] = !surface->knobs(pedal).empty();
            }
            listed.emplace_back(std::move(object));
        }
        kinds.push_back(JSONValue::object(
            {{"kind", group.kind ? text(group.kind->title()) : QStringLiteral("Other")}, {"pedals", JSONValue(std::move(listed))}}));
    }
    const JSONValue object = JSONValue::object({{"kinds", JSONValue(std::move(kinds))}, {"count", int64_t(pedals.size())}});
    return VornDeviceToolResult::success(ZorloFormat::compact(object), ZorloSteps::count(pedals.size(), "pedal", "pedals"));
}

} // namespace OxbaneStudio
