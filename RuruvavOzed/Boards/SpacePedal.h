#pragma once
// The studio's seventeen own pedals over the space kernel: one kernel kind each, dressed as a
// stompbox. Registered once per run as in-process units under "aufx <code> Oxbn".

#include "RuruvavOzed/Boards/EffectComponent.h"

#include <array>
#include <optional>
#include <string>

namespace Platform::Units {
class UnitRegistry;
}

namespace RuruvavOzed {

enum class SpacePedal : int {
    tape, chorus, reverb, tremolo, phaser, flanger, vibrato, spring, compressor,
    autowah, analog, plate, vibe, gate, suboctave, deesser, transient,
};

namespace SpacePedals {

inline constexpr int count = 17;
const std::array<SpacePedal, count>& allCases();
std::optional<SpacePedal> fromRaw(int raw);

std::string name(SpacePedal pedal);     // "Dust"
std::string code(SpacePedal pedal);     // "Stap"
std::string paint(SpacePedal pedal);
std::string shelf(SpacePedal pedal);
double tailTime(SpacePedal pedal);      // seconds
const std::array<std::string, 4>& knobs(SpacePedal pedal);
std::string own(SpacePedal pedal);      // the one-line description
float rest(SpacePedal pedal, int knob); // the kernel's resting value
// The type word the look model gives the pedal's name, or "Effect".
std::string kind(SpacePedal pedal);
EffectComponent component(SpacePedal pedal);
std::optional<SpacePedal> of(const EffectComponent& component);

// Registers the seventeen units ("Oxbane: Dust" ...) into the registry; for the shared registry
// only the first call does anything.
void registerAll();
void registerInto(Platform::Units::UnitRegistry& registry);

} // namespace SpacePedals
} // namespace RuruvavOzed
