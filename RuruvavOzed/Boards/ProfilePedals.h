#pragma once
// Every fitted model pedal plays as a unit of the studio's own: each design gets a component from
// its id, a process-wide table maps subtypes to designs, and the library is registered at start.
//
// Subtypes are a hash of the id into 36^3 values, so two ids can land on one subtype. A later
// design must never silently take over another's subtype (a captured pedal would then play a
// different pedal's model): a colliding id is moved to the next free subtype of a deterministic
// probe, and every id that does not collide keeps the subtype the hash gives.

#include "RuruvavOzed/Boards/EffectComponent.h"
#include "RuruvavOzed/Boards/PedalDesign.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Units {
class UnitRegistry;
}

namespace RuruvavOzed::ProfilePedals {

uint32_t manufacturer();   // "Oxbn"
// The subtype the hash gives an id: "P" and three characters of the FNV-1a hash.
uint32_t hashedSubtype(const std::string& id);
// The id's component: its assigned subtype once registered, else the hashed one.
EffectComponent component(const std::string& id);

std::optional<PedalDesign> design(uint32_t subtype);
std::optional<PedalDesign> design(const EffectComponent& component);
// design.json, else a single-voice design from profile.json; named by the pedal's current name.
std::optional<PedalDesign> design(const CaptureFolder& folder);
bool isRegistered(const EffectComponent& component);

// Stores the design and registers its unit with the shared unit registry (once per subtype).
EffectComponent registerDesign(const PedalDesign& design);
// The same for the design of a library folder, whose subtype is kept in the folder ("unit.json"):
// the stored one when no other design holds it, else the one probed, which is then stored. So a
// design keeps its subtype across runs, whatever the order designs register in. When that file
// could not be written, `failed` hears why (on the application's thread when called there).
EffectComponent registerDesign(const PedalDesign& design, const std::filesystem::path& folder,
                               std::function<void(const std::string& why)> failed = {});
// The same with the subtype the folder's unit file held as read before (storedSubtype), for a
// caller that read it off the application's thread.
EffectComponent registerDesign(const PedalDesign& design, const std::filesystem::path& folder,
                               std::optional<uint32_t> stored, std::function<void(const std::string& why)> failed);
// The subtype a library folder's unit file holds; none when there is none or it does not read.
std::optional<uint32_t> storedSubtype(const std::filesystem::path& folder);

// A design of a library folder as read from the disk, with the subtype its unit file holds.
struct LibraryDesign {
    std::filesystem::path folder;
    PedalDesign design;
    std::optional<uint32_t> stored;
};
// Every design of the library's folders, read: first those with a stored subtype, then the others in
// sorted name order. Reads only; registerRead registers them.
std::vector<LibraryDesign> readAll(const std::filesystem::path& library);
// Registers designs read by readAll, in their order, writing no unit file but through the queued
// writer on the application's thread; hands back the designs.
std::vector<PedalDesign> registerRead(const std::vector<LibraryDesign>& read);
// Every design of the library's folders registered (readAll, then registerRead).
std::vector<PedalDesign> registerAll(const std::filesystem::path& library);

// Adds the unit for every registered subtype to another registry (tests, a private host).
void registerUnitsInto(Platform::Units::UnitRegistry& registry);

} // namespace RuruvavOzed::ProfilePedals
