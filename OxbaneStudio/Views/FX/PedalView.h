#pragma once
// A pedal of the current board as a flat face: its picture and name, its knobs with their values, and
// a chip that switches it on and off. The FX screen's flat row is made of these; the 3D board shows
// them for pedals it cannot draw in 3D and hands them to accessibility for the rest.
#include "OxbaneStudio/Views/Interface/InterfacePieces.h"
#include "RuruvavOzed/Boards/Pedal.h"

namespace OxbaneStudio {

class EffectsRack;

class PedalView : public InterfacePanel {
public:
    PedalView(EffectsRack& rack, const RuruvavOzed::Pedal& pedal, bool on, QWidget* parent = nullptr);
};

}  // namespace OxbaneStudio
