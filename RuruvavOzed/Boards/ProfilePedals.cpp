/*
 * Gives fitted designs a component identity and makes them available as units. A design's id is
 * hashed to a four-character subtype, and collisions are settled by probing; the result is kept in
 * a shared table and in unit.json beside the design, so that it can be taken up again in a later
 * run. Reading a library and registering what was read are separate steps, and the order of the
 * read list decides who gets a contested subtype. The table's mutex guards every access to its
 * maps and is released before any unit registry is called.
 */
#include "RuruvavOzed/Boards/ProfilePedals.h"

#include "PedalKit/Look/PedalLooks.h"
#include "Platform/Units/UnitRegistry.h"
#include "RuruvavOzed/Boards/ProfilePedalUnit.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/QueuedFiles.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <algorithm>
#include <map>
#include <mutex>

namespace RuruvavOzed::ProfilePedals {
namespace {

// The two maps agree: the subtype assigned to an id holds a design with that id. Entries are
// replaced but not removed, so a subtype stays with its id for the whole run.
struct Table {
    std::mutex mutex;
    std::map<uint32_t, PedalDesign> designs;       // subtype -> design
    std::map<std::string, uint32_t> assigned;      // design id -> its subtype
};

Table& table() {
    // Made on first use and deliberately not deleted, so it remains usable while other static
    // objects are being destroyed.
    static Table* t = new Table;
    return *t;
}

// The 32-bit FNV-1a hash, wrapping on overflow. Unlike std::hash it gives the same number in every
// build, which the subtypes rely on. Bytes are read as unsigned so that text beyond ASCII does not
// depend on the sign of char.
uint32_t fnv1a(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char byte : text) h = (h ^ byte) * 16777619u;
    return h;
}

// Three base-36 digits after a fixed 'P', lowest digit first: h = 40 gives 4, 1 and 0, so "Peba".
// Only 46656 codes exist, so different ids can collide and assign has to probe.
uint32_t subtypeOf(uint32_t h) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::string text{'P', alphabet[h % 36], alphabet[(h / 36) % 36], alphabet[(h / 1296) % 36]};
    return EffectComponent::code(text);
}

const char* const unitFile = "unit.json";

bool isOurSubtype(uint32_t subtype) { return (subtype >> 24) == uint32_t('P'); }

void storeSubtype(const std::filesystem::path& folder, uint32_t subtype, std::function<void(const std::string&)> failed) {
    // Kept in memory for this run should the write fail; the next run probes again.
    const auto write = [url = folder / unitFile, bytes = nlohmann::json{{"subtype", EffectComponent::text(subtype)}}.dump(2) + "\n"] {
        AtomicFile::write(url, bytes);
    };
    // The window's thread registers the designs as they are fitted: the file's sync is not its to wait for.
    if (QueuedFiles::onItsThread()) {
        // The write lambda owns copies of the path and the bytes, so it can run after this
        // function has returned.
        QueuedFiles::shared().start(folder / unitFile, write, std::move(failed));
        return;
    }
    // On any other thread the write happens before returning, and failed is called from here.
    try {
        write();
    } catch (const std::exception& error) {
        if (failed) failed(error.what());
    }
}


Platform::Units::UnitRegistry::Factory factory() {
    return [](const Platform::Units::ComponentDescription& d) {
        return std::unique_ptr<Platform::Units::EffectUnit>(new ProfilePedalUnit(d));
    };
}

} // namespace

// Any problem counts as nothing stored: no file, broken JSON, a missing field, a text that is not
// four bytes, or a code that does not begin with 'P'. The caller then has a subtype probed afresh.
std::optional<uint32_t> storedSubtype(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(folder / unitFile, error)) return std::nullopt;
    try {
        const auto json = nlohmann::json::parse(AtomicFile::read(folder / unitFile));
        const std::string text = json.at("subtype").get<std::string>();
        if (text.size() != 4) return std::nullopt;
        const uint32_t subtype = EffectComponent::code(text);
        if (!isOurSubtype(subtype)) return std::nullopt;
        return subtype;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

uint32_t manufacturer() { return EffectComponent::code("Oxbn"); }

uint32_t hashedSubtype(const std::string& id) { return subtypeOf(fnv1a(id)); }

// An id that is not registered yet gets its hashed subtype, which may differ from the one assign
// gives it later if another design holds that code. Once registered, the assigned subtype is
// returned.
EffectComponent component(const std::string& id) {
    uint32_t subtype = hashedSubtype(id);
    {
        std::lock_guard lock(table().mutex);
        const auto it = table().assigned.find(id);
        if (it != table().assigned.end()) subtype = it->second;
    }
    return {EffectComponent::code("aufx"), subtype, manufacturer()};
}

std::optional<PedalDesign> design(uint32_t subtype) {
    std::lock_guard lock(table().mutex);
    const auto it = table().designs.find(subtype);
    if (it == table().designs.end()) return std::nullopt;
    // A copy, made while the lock is held, so the caller's design is unaffected by a later
    // registration.
    return it->second;
}

std::optional<PedalDesign> design(const EffectComponent& c) {
    // A subtype means something only together with its type and manufacturer; another maker may
    // use the same code.
    if (c.type != EffectComponent::code("aufx") || c.manufacturer != manufacturer()) return std::nullopt;
    return design(c.subType);
}

bool isRegistered(const EffectComponent& c) { return design(c).has_value(); }

std::optional<PedalDesign> design(const CaptureFolder& folder) {
    std::optional<PedalDesign> found = PedalDesign::load(folder);
    if (!found) {
        // A folder with only a fitted profile becomes a design of one voice, under the profile's
        // id and name.
        if (auto profile = PedalProfile::load(folder.root))
            found = PedalDesign(profile->id, profile->name, {*profile}, "");
    }
    // Only the name is brought up to date. The id stays, and with it the subtype.
    if (found) found->name = PedalKit::PedalLooks::currentName(QString::fromStdString(found->name)).toStdString();
    return found;
}

namespace {

// Picks the subtype in three steps: the one this id already has in this run, then the wanted one
// if it is free, then a probe. The choice and the table entry are made under one lock, so two
// threads cannot give the same code to different ids.
EffectComponent assign(const PedalDesign& d, std::optional<uint32_t> wanted, uint32_t& given) {
    uint32_t subtype = 0;
    bool fresh = false;
    {
        std::lock_guard lock(table().mutex);
        auto& t = table();
        const auto known = t.assigned.find(d.id);
        // A subtype is free when nobody holds it or when this same id does.
        const auto freeFor = [&](uint32_t s) { return !t.designs.count(s) || t.designs.at(s).id == d.id; };
        if (known != t.assigned.end()) {
            subtype = known->second;
        } else if (wanted && freeFor(*wanted)) {
            subtype = *wanted;
            t.assigned[d.id] = subtype;
        } else {
            // Probe from the hashed subtype: the first one no other id holds.
            subtype = hashedSubtype(d.id);
            for (uint32_t attempt = 1; !freeFor(subtype); ++attempt)
                subtype = subtypeOf(fnv1a(d.id + "#" + std::to_string(attempt)));
            t.assigned[d.id] = subtype;
        }
        // Must be read before the next line fills the entry. Registering an id again only replaces
        // its design: units made from then on pick it up, while existing units keep their own
        // copy.
        fresh = !t.designs.count(subtype);
        t.designs[subtype] = d;
    }
    given = subtype;
    const EffectComponent c{EffectComponent::code("aufx"), subtype, manufacturer()};
    // Outside the lock, because making a unit looks up its design under the same mutex, which is
    // not recursive. The design is already in the table, so a unit made at once finds it.
    if (fresh)
        Platform::Units::UnitRegistry::shared().registerComponent({c.type, c.subType, c.manufacturer},
                                                                  "Oxbane: " + d.name, factory());
    return c;
}

} // namespace

// Nothing is written to disk here, so a probed subtype is remembered for this run only.
EffectComponent registerDesign(const PedalDesign& d) {
    uint32_t given = 0;
    return assign(d, std::nullopt, given);
}

EffectComponent registerDesign(const PedalDesign& d, const std::filesystem::path& folder,
                               std::function<void(const std::string&)> failed) {
    return registerDesign(d, folder, storedSubtype(folder), std::move(failed));
}

EffectComponent registerDesign(const PedalDesign& d, const std::filesystem::path& folder, std::optional<uint32_t> stored,
                               std::function<void(const std::string&)> failed) {
    uint32_t given = 0;
    const EffectComponent c = assign(d, stored, given);
    // Written only when the outcome differs from the file: nothing was stored, or the stored
    // subtype was held by another id or passed over for one assigned earlier in this run.
    if (stored != given) storeSubtype(folder, given, std::move(failed));
    return c;
}

std::vector<LibraryDesign> readAll(const std::filesystem::path& library) {
    std::vector<std::string> names;
    std::error_code error;
    // A missing or unreadable library ends the loop through the error code instead of throwing,
    // leaving the names gathered so far.
    for (std::filesystem::directory_iterator it(library, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    // Directory order is unspecified; sorting makes collisions between new designs resolve the
    // same way each time.
    std::sort(names.begin(), names.end());
    std::vector<LibraryDesign> found;
    for (const std::string& name : names) {
        const CaptureFolder folder = CaptureFolder::in(library, name);
        if (folder.root.empty()) continue;
        if (auto d = design(folder)) found.push_back({folder.root, std::move(*d), storedSubtype(folder.root)});
    }
    // Designs that hold a subtype from an earlier run take it back before any new one probes.
    std::stable_partition(found.begin(), found.end(), [](const LibraryDesign& entry) { return entry.stored.has_value(); });
    return found;
}

// Works in list order: if two different ids carry the same stored subtype, the first keeps it and
// the second is probed a new one.
std::vector<PedalDesign> registerRead(const std::vector<LibraryDesign>& read) {
    std::vector<PedalDesign> designs;
    for (const LibraryDesign& entry : read) {
        registerDesign(entry.design, entry.folder, entry.stored, {});
        designs.push_back(entry.design);
    }
    return designs;
}

std::vector<PedalDesign> registerAll(const std::filesystem::path& library) { return registerRead(readAll(library)); }

void registerUnitsInto(Platform::Units::UnitRegistry& registry) {
    // Subtypes and names are copied out under the lock and registered after it is released, as in
    // assign.
    std::vector<std::pair<uint32_t, std::string>> entries;
    {
        std::lock_guard lock(table().mutex);
        for (const auto& [subtype, d] : table().designs) entries.emplace_back(subtype, d.name);
    }
    for (const auto& [subtype, name] : entries)
        registry.registerComponent({EffectComponent::code("aufx"), subtype, manufacturer()}, "Oxbane: " + name, factory());
}

} // namespace RuruvavOzed::ProfilePedals
