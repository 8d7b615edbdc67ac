#pragma once
// A guitar made of software that plays a capture passage section by section: riffs, chords,
// single notes, palm mutes, a volume swell and the four dynamics, silence where the passage rests.

#include "RuruvavOzed/Capture/CapturePassage.h"

#include <cstdint>
#include <vector>

namespace OxbaneTestSupport {

// The whole passage at the rate, about -6 dBFS at its loudest.
std::vector<float> syntheticGuitar(const RuruvavOzed::CapturePassage& passage, int sampleRate);

} // namespace OxbaneTestSupport
