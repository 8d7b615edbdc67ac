#pragma once
// The effects host as the capture session sees it: a finished capture goes onto the host's current
// board through this adapter. The host itself stays as it is; the adapter only forwards.
#include "OxbaneStudio/Model/CreatePedal/CaptureRack.h"

#include <QPointer>

namespace OxbaneStudio {

class EffectsRack;

class EffectsCaptureRack : public CaptureRack {
public:
    explicit EffectsCaptureRack(EffectsRack& host);
    EffectsRack* host() const { return host_; }

    bool isMonitoring() const override;
    void stopMonitoring() override;
    RuruvavOzed::EffectsRegistry registry() const override;
    void setRegistry(const RuruvavOzed::EffectsRegistry& registry) override;
    void loadBoard() override;
    // The host plays models: a sitting's card renamed or fitted reaches the pedal's unit too.
    void renameCard(const QUuid& pedal, const std::string& name) override;
    void attachProfile(const QUuid& pedal, const RuruvavOzed::PedalProfile& profile, std::optional<uint32_t> stored) override;

private:
    // A host closed before the window leaves the session talking to nothing.
    QPointer<EffectsRack> host_;
};

} // namespace OxbaneStudio
