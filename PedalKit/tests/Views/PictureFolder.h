#pragma once
// Where the 3D tests leave their pictures to be looked at: a folder of the build's test output.
#include <filesystem>

namespace PedalKitTests {

inline std::filesystem::path pictureFolder(const char* name) {
    const std::filesystem::path folder = std::filesystem::path(OXB_TEST_OUTPUT) / "pedal-kit-3d" / name;
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace PedalKitTests
