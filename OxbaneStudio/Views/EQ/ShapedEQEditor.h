#pragma once
// The EQ editor wired to the studio's saved shapes: the presets of the registry's EQ pedal, one list
// for every track and board. Saving under an existing name (any case) replaces that shape's values.
#include "OxbaneStudio/Views/EQ/EQEditor.h"

namespace OxbaneStudio {

class EffectsRack;

class ShapedEQEditor : public EQEditor {
public:
    ShapedEQEditor(EffectsRack& rack, EQBinding binding, double sampleRate, QWidget* parent = nullptr);

    void save(const std::string& name);
    void rename(const RuruvavOzed::PedalPreset& preset, const std::string& name);
    void remove(const RuruvavOzed::PedalPreset& preset);

private:
    void followRegistry();
    // Registers the EQ pedal when there is none; its id.
    QUuid eqPedal();

    EffectsRack& rack_;
};

} // namespace OxbaneStudio
