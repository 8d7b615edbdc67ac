/*
 * Turns the editor's save, rename and delete into changes of the rack's registry, and fills its
 * list of presets from there. Each handler makes sure an EQ pedal exists, changes a copy of the
 * registry and hands the copy back with setRegistry. The handlers leave the list alone: it is set
 * again when registryChanged arrives.
 */
#include "OxbaneStudio/Views/EQ/ShapedEQEditor.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "RuruvavOzed/Boards/EffectComponent.h"

#include <algorithm>

namespace OxbaneStudio {

using RuruvavOzed::EffectComponent;
using RuruvavOzed::Pedal;
using RuruvavOzed::PedalPreset;

ShapedEQEditor::ShapedEQEditor(EffectsRack& rack, EQBinding binding, double sampleRate, QWidget* parent)
    : EQEditor(std::move(binding), sampleRate, parent), rack_(rack) {
    setActions({[this](const std::string& name) { save(name); },
                [this](const PedalPreset& preset, const std::string& name) { rename(preset, name); },
                [this](const PedalPreset& preset) { remove(preset); }});
    connect(&rack_, &EffectsRack::registryChanged, this, &ShapedEQEditor::followRegistry);
    followRegistry();
}

// Takes the presets of the first EQ pedal in the registry; with no such pedal the list is emptied,
// so no shapes of a removed pedal linger.
void ShapedEQEditor::followRegistry() {
    for (const Pedal& pedal : rack_.registry().pedals)
        if (pedal.component == EffectComponent::eq) {
            setPresets(pedal.presets);
            return;
        }
    setPresets({});
}

QUuid ShapedEQEditor::eqPedal() {
    auto registry = rack_.registry();
    const QUuid id = registry.eqPedal().id;
    // Handed back at once, so that a pedal just added to the copy is in the rack before its id is
    // used.
    rack_.setRegistry(std::move(registry));
    return id;
}

void ShapedEQEditor::save(const std::string& name) {
    const QUuid pedal = eqPedal();
    // Copied after eqPedal(), which may have replaced the rack's registry: an earlier copy would
    // lack the new pedal and drop it again.
    auto registry = rack_.registry();
    registry.savePreset(pedal, name, binding().shape().values());
    rack_.setRegistry(std::move(registry));
}

void ShapedEQEditor::rename(const PedalPreset& preset, const std::string& name) {
    const QUuid pedal = eqPedal();
    auto registry = rack_.registry();
    registry.update(pedal, [&](Pedal& p) {
        const auto found = std::find_if(p.presets.begin(), p.presets.end(),
                                        [&](const PedalPreset& saved) { return saved.id == preset.id; });
        // Found by id, as `preset` is the caller's copy. One that is gone by now renames nothing.
        if (found != p.presets.end()) found->name = name;
    });
    rack_.setRegistry(std::move(registry));
}

void ShapedEQEditor::remove(const PedalPreset& preset) {
    const QUuid pedal = eqPedal();
    auto registry = rack_.registry();
    registry.update(pedal, [&](Pedal& p) {
        std::erase_if(p.presets, [&](const PedalPreset& saved) { return saved.id == preset.id; });
    });
    rack_.setRegistry(std::move(registry));
}

} // namespace OxbaneStudio
