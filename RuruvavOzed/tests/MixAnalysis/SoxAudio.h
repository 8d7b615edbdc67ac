#pragma once
// Test audio made by sox, an independent generator, and read back through the studio's WAV reader.

#include "RuruvavOzed/Song/WAVFile.h"
#include "RuruvavOzed/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace SoxAudio {

// A scratch folder of its own for one test, emptied first. The test's name is part of it, so tests
// of one fixture running side by side never share a folder.
inline std::filesystem::path folder(const std::string& name)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto dir = TestFiles::scratch("sox-" + name + "-" + (test ? std::string(test->name()) : std::string()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs `sox -R <arguments>` (repeatable noise) and fails the test when sox does.
inline void sox(const std::string& arguments)
{
    int status = 0;
    const std::string output = TestFiles::run("sox -R " + arguments, &status);
    ASSERT_EQ(status, 0) << "sox " << arguments << "\n" << output;
}

// Makes `file` with `sox -n <format> file <effects>` and reads it.
inline std::vector<std::vector<float>> make(const std::filesystem::path& file, const std::string& format,
                                            const std::string& effects)
{
    sox("-n " + format + " " + TestFiles::quoted(file) + " " + effects);
    return RuruvavOzed::WAVFile::read(file).channels;
}

} // namespace SoxAudio
