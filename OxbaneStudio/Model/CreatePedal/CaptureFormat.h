#pragma once
// Durations and sample rates as the capture screens write them.

#include <string>

namespace OxbaneStudio::CaptureFormat {

// "45 s", "2 min", "1 h 30 min".
std::string time(double seconds);
// "48 kHz", "44.1 kHz".
std::string hz(int sampleRate);

} // namespace OxbaneStudio::CaptureFormat
