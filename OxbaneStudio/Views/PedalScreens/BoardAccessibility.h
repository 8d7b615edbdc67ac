#pragma once
// The 3D board as assistive technology reads it: not one picture but its pedals side by side in board
// order, as the flat faces would stand, each with its knobs as adjustable values (turned through the
// value or the increase and decrease actions, and kept as a drag's release keeps them) and its
// footswitch as a toggle that bypasses the pedal.

namespace OxbaneStudio {

class BoardSceneView;

// Installs the reader for every 3D board view, once; the view calls it when it is made.
void installBoardAccessibility();

}  // namespace OxbaneStudio
