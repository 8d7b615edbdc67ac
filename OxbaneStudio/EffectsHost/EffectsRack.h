#pragma once
// The live effects host: the studio's one registry of pedals and boards (effects.json) and the
// pedal page chosen for display. One per process, made by the application entry.

#include "OxbaneStudio/EffectsHost/PedalDetailsSubject.h"
#include "RuruvavOzed/Boards/EffectsRegistry.h"

#include <QObject>

#include <filesystem>
#include <optional>
#include <string>

namespace OxbaneStudio {

class EffectsRack : public QObject {
    Q_OBJECT
public:
    // Loads the registry from `registryURL` (by default effects.json in the support folder).
    explicit EffectsRack(std::filesystem::path registryURL = RuruvavOzed::EffectsRegistry::storeURL(),
                         QObject* parent = nullptr);

    const RuruvavOzed::EffectsRegistry& registry() const { return registry_; }
    void setRegistry(RuruvavOzed::EffectsRegistry registry);

    const std::optional<PedalDetailsSubject>& details() const { return details_; }
    void setDetails(std::optional<PedalDetailsSubject> subject);

    // The sentence for the user when the registry file did not decode and was moved aside.
    const std::string& loadMessage() const { return loadMessage_; }

signals:
    void registryChanged();
    void detailsChanged();

private:
    std::filesystem::path registryURL_;
    RuruvavOzed::EffectsRegistry registry_;
    std::optional<PedalDetailsSubject> details_;
    std::string loadMessage_;
};

} // namespace OxbaneStudio
