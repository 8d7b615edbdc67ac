/*
 * Gives the capture tests a common start with fixed names, settings and creation time, which they
 * then adjust.
 */
#pragma once
// A fresh pedal library under the test's scratch folder, and the capture state the capture tests
// start from.

#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CaptureState.h"
#include "RuruvavOzed/tests/TestFiles.h"

#include <filesystem>
#include <string>

namespace CaptureFixture {

// Empties the folder on each call, so two captures alive at once need different test names.
inline std::filesystem::path library(const std::string& test)
{
    const auto dir = TestFiles::scratch("capture-" + test);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Knob values follow the order of the names: Drive at 7, Level at 10.
inline RuruvavOzed::CapturePedal pedal(std::string id = "my-fuzz")
{
    return RuruvavOzed::CapturePedal::make(std::move(id), "My Fuzz", RuruvavOzed::CaptureFamily::fuzz,
                                           {"Drive", "Level"}, {0}, {7, 10}, "red",
                                           RuruvavOzed::CaptureMode::reampBox);
}

inline RuruvavOzed::CaptureState state(std::string id = "my-fuzz",
                                       RuruvavOzed::CaptureGridSize size = RuruvavOzed::CaptureGridSize::quick)
{
    return RuruvavOzed::CaptureState(pedal(std::move(id)), size, "2025-03-14T21:07:45Z");
}

} // namespace CaptureFixture
