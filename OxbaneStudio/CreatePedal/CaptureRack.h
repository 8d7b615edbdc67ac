#pragma once
// What the capture session asks of the effects host. The host implements it; the session holds
// it weakly, so a window that outlives its host never reaches a dead one.

#include "RuruvavOzed/Boards/EffectsRegistry.h"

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
};

} // namespace OxbaneStudio
