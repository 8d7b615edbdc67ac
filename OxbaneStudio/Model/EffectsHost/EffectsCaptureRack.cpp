/*
 * Passes each call on to the effects rack it was built with, for as long as that rack exists. The
 * guarded pointer turns null when the rack is destroyed; from then on queries answer false or an
 * empty registry and commands do nothing. The registry is handed out as a copy, so changes reach
 * the rack only through setRegistry().
 */
#include "OxbaneStudio/Model/EffectsHost/EffectsCaptureRack.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"

namespace OxbaneStudio {

EffectsCaptureRack::EffectsCaptureRack(EffectsRack& host) : host_(&host) {}

bool EffectsCaptureRack::isMonitoring() const { return host_ && host_->isMonitoring(); }

void EffectsCaptureRack::stopMonitoring()
{
    if (host_)
        host_->stopMonitoring();
}

RuruvavOzed::EffectsRegistry EffectsCaptureRack::registry() const { return host_ ? host_->registry() : RuruvavOzed::EffectsRegistry{}; }

void EffectsCaptureRack::setRegistry(const RuruvavOzed::EffectsRegistry& registry)
{
    if (host_)
        host_->setRegistry(registry);
}

void EffectsCaptureRack::loadBoard()
{
    if (host_)
        host_->loadBoard();
}

void EffectsCaptureRack::renameCard(const QUuid& pedal, const std::string& name)
{
    if (host_)
        host_->renameCard(pedal, name);
}

void EffectsCaptureRack::attachProfile(const QUuid& pedal, const RuruvavOzed::PedalProfile& profile,
                                       std::optional<uint32_t> stored)
{
    if (host_)
        host_->attachProfile(pedal, profile, stored);
}

} // namespace OxbaneStudio
