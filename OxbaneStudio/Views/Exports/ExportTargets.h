#pragma once
// The loudness target picker's options, shared by the export sheet and the Exports screen.

#include "OxbaneStudio/Views/Controls/StudioMenu.h"

namespace OxbaneStudio {

// "No loudness target" for the empty id, then every delivery target by its title.
QList<StudioPicker::Option> loudnessTargetOptions();

} // namespace OxbaneStudio
