/*
 * Loads the registry once at construction, then replaces it or the chosen pedal page and signals
 * the change.
 */
#include "OxbaneStudio/EffectsHost/EffectsRack.h"

namespace OxbaneStudio {

EffectsRack::EffectsRack(std::filesystem::path registryURL, QObject* parent)
    : QObject(parent), registryURL_(std::move(registryURL))
{
    std::filesystem::path movedAside;
    registry_ = RuruvavOzed::EffectsRegistry::load(registryURL_, &movedAside);
    // The path is filled only when the file was moved aside; otherwise loadMessage_ stays empty.
    if (!movedAside.empty())
        loadMessage_ = RuruvavOzed::EffectsRegistry::movedAsideMessage(movedAside);
}

void EffectsRack::setRegistry(RuruvavOzed::EffectsRegistry registry)
{
    registry_ = std::move(registry);
    emit registryChanged();
}

void EffectsRack::setDetails(std::optional<PedalDetailsSubject> subject)
{
    // Choosing the same subject again emits nothing, unlike setRegistry.
    if (details_ == subject)
        return;
    details_ = std::move(subject);
    emit detailsChanged();
}

} // namespace OxbaneStudio
