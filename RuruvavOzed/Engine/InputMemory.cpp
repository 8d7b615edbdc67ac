/*
 * Converts between the in-memory maps and their JSON text, and loads and saves that text through
 * SupportFile. Reading is all or nothing: fromJSON() turns down the whole document at the first
 * entry of the wrong shape, and load() then moves the file aside and starts empty. The setters
 * change memory only, so nothing reaches the disk until save().
 */
#include "RuruvavOzed/Engine/InputMemory.h"

#include "RuruvavOzed/Engine/SupportFile.h"
#include "RuruvavOzed/Song/JSONFields.h"

#include <algorithm>

namespace RuruvavOzed {

namespace {

// Absent optional values are left out, not written as null; fromJSON() accepts both forms.
nlohmann::json toJSON(const InputMemory& memory)
{
    nlohmann::json units = nlohmann::json::object();
    for (const auto& [uid, unit] : memory.units) {
        nlohmann::json inputs = nlohmann::json::object();
        for (const auto& [index, entry] : unit.inputs) {
            nlohmann::json e = {{"name", entry.name}};
            if (entry.icon)
                e["icon"] = *entry.icon;
            inputs[index] = e;
        }
        nlohmann::json u = {{"inputs", inputs}};
        if (unit.noiseFloor) {
            nlohmann::json floor = nlohmann::json::array();
            for (float f : *unit.noiseFloor)
                floor.push_back(JSONFields::floatValue(f));
            u["noiseFloor"] = floor;
        }
        units[uid] = u;
    }
    return nlohmann::json{{"units", units}};
}

// Fills a local and returns it only at the end, so a caller never gets half a document. Unknown
// keys are ignored and are not written back by a later save.
std::optional<InputMemory> fromJSON(const nlohmann::json& json)
{
    if (!json.is_object() || !json.contains("units") || !json["units"].is_object())
        return std::nullopt;
    InputMemory memory;
    for (const auto& [uid, u] : json["units"].items()) {
        if (!u.is_object() || !u.contains("inputs") || !u["inputs"].is_object())
            return std::nullopt;
        InputMemory::Unit unit;
        // Index keys are taken as they stand, but entry() looks them up in the form std::to_string
        // gives: "3" is found, "03" is not.
        for (const auto& [index, e] : u["inputs"].items()) {
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
                return std::nullopt;
            InputMemory::Entry entry{e["name"].get<std::string>(), std::nullopt};
            if (e.contains("icon") && !e["icon"].is_null()) {
                if (!e["icon"].is_string())
                    return std::nullopt;
                entry.icon = e["icon"].get<std::string>();
            }
            unit.inputs[index] = entry;
        }
        if (u.contains("noiseFloor") && !u["noiseFloor"].is_null()) {
            if (!u["noiseFloor"].is_array())
                return std::nullopt;
            std::vector<float> floor;
            for (const auto& v : u["noiseFloor"]) {
                if (!v.is_number())
                    return std::nullopt;
                floor.push_back(v.get<float>());
            }
            unit.noiseFloor = floor;
        }
        memory.units[uid] = unit;
    }
    return memory;
}

} // namespace

std::optional<InputMemory::Entry> InputMemory::entry(const std::string& uid, int64_t input) const
{
    auto unit = units.find(uid);
    if (unit == units.end())
        return std::nullopt;
    auto e = unit->second.inputs.find(std::to_string(input));
    if (e == unit->second.inputs.end())
        return std::nullopt;
    return e->second;
}

// Replaces the whole entry, so passing no icon drops one remembered earlier. A unit not seen
// before is created, without a noise floor.
void InputMemory::remember(const std::string& uid, int64_t input, const std::string& name,
                           std::optional<std::string> icon)
{
    if (uid.empty())
        return;
    units[uid].inputs[std::to_string(input)] = Entry{name, std::move(icon)};
}

void InputMemory::setNoiseFloor(const std::string& uid, std::vector<float> peaks)
{
    if (uid.empty())
        return;
    units[uid].noiseFloor = std::move(peaks);
}

// Each limit keeps the position of the peak it came from: 0.001 becomes about 0.00316. A floor of
// 0 is raised to 0.00001, because InputActivity tests with >= and a limit of 0 would count silence
// as live.
std::optional<std::vector<float>> InputMemory::thresholds(const std::string& uid) const
{
    auto unit = units.find(uid);
    if (unit == units.end() || !unit->second.noiseFloor)
        return std::nullopt;
    std::vector<float> result;
    for (float f : *unit->second.noiseFloor)
        result.push_back(std::max(f * 3.1623f, 0.00001f)); // 10 dB above the floor, at least -100 dBFS
    return result;
}

std::filesystem::path InputMemory::storeURL()
{
    return SupportFile::url("inputs.json");
}

std::string InputMemory::encoded() const
{
    return SupportFile::pretty(toJSON(*this));
}

std::optional<InputMemory> InputMemory::decoded(const std::string& text)
{
    // The false turns parse exceptions off, so bad text comes back as a discarded value.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        return std::nullopt;
    return fromJSON(json);
}

InputMemory InputMemory::load(const std::filesystem::path& from, std::filesystem::path* movedAside)
{
    // Cleared first, so a path left from an earlier call is not taken for a file moved by this
    // one.
    if (movedAside)
        movedAside->clear();
    auto read = SupportFile::readJSON(from);
    std::optional<InputMemory> memory;
    if (read.json)
        memory = fromJSON(*read.json);
    if (read.undecodable || (read.json && !memory)) {
        auto moved = SupportFile::moveAside(from);
        if (movedAside)
            *movedAside = moved;
    }
    return memory.value_or(InputMemory{});
}

void InputMemory::save(const std::filesystem::path& to) const
{
    SupportFile::writeAtomically(to, encoded());
}

} // namespace RuruvavOzed
