#pragma once
// What the capture session asks of the effects host. The host implements it; the session holds
// it weakly, so a window that outlives its host never reaches a dead one.

#include "RuruvavOzed/Boards/EffectsRegistry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace RuruvavOzed {
struct PedalProfile;
} // namespace RuruvavOzed

namespace OxbaneStudio {

class CaptureRack {
public:
    virtual ~CaptureRack() = default;
    virtual bool isMonitoring() const = 0;
    virtual void stopMonitoring() = 0;
    // The host's registry, read and handed back; the host schedules its save.
    virtual RuruvavOzed::EffectsRegistry registry() const = 0;
    virtual void setRegistry(const RuruvavOzed::EffectsRegistry& registry) = 0;
    // Loads the current board into the host's chain.
    virtual void loadBoard() = 0;
    // Renames the pedal to a name unique among the host's pedals. A host that plays models also
    // renames the pedal's model; this one only renames the registry's pedal.
    virtual void renameCard(const QUuid& pedal, const std::string& name)
    {
        auto copy = registry();
        const std::string unique = copy.uniqueName(name, pedal);
        copy.update(pedal, [&unique](RuruvavOzed::Pedal& p) { p.name = unique; });
        setRegistry(copy);
    }
    // Makes the fitted model the pedal's sound; `stored`: the subtype the capture's unit file holds,
    // read off the window's thread. A host that plays no models has nothing to do.
    virtual void attachProfile(const QUuid& /*pedal*/, const RuruvavOzed::PedalProfile& /*profile*/,
                               std::optional<uint32_t> /*stored*/) {}
};

} // namespace OxbaneStudio
