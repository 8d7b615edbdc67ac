#pragma once
// The hardware on a pedal: knobs of six styles, the LED, the footswitch, the toggle and the jacks.
// Each part stands on y = 0 in its own frame with its axis along +y; a knob points along −z at
// rest. Centimetres.
#include "PedalKit/Look/LookKinds.h"
#include "PedalKit/Mesh/Mesh.h"
#include "PedalKit/Scene/SceneModel.h"

namespace PedalKit::Parts {

// Shared by every pedal; made once.
MaterialRef chrome();
MaterialRef aluminium();
MaterialRef blackPlastic();
MaterialRef backPanel();

// The line colour on a knob of this colour: dark on light knobs (luminance above 128), else light.
std::uint32_t lineColour(std::uint32_t knobColour);

NodeRef knob(KnobStyle style, std::uint32_t colour);

struct LED {
    NodeRef node;
    MaterialRef lens;
    NodeRef glow; // holds the omni light
};
LED led(bool jewel);

NodeRef footswitch();
NodeRef toggle();
NodeRef jack(MaterialRef sleeve, double bore);

// A node showing one mesh in one material (a material per group when the mesh has several).
NodeRef solid(const Mesh& mesh, std::vector<MaterialRef> materials, QString name = {});

} // namespace PedalKit::Parts
