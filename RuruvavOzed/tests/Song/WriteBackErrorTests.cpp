// Files the studio writes behind itself, a stretch at a time, when the disk refuses the write-back
// of what was written (an I/O error it gives for pages already handed over): a scratch render is
// refused rather than handed out as good, and a take's file is completed with what reached it and
// says the error.
#include "RuruvavOzed/Song/SampleFile.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include "WriteBackSeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

using namespace RuruvavOzed;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

fs::path refusalFolder(const std::string& name)
{
    const fs::path dir = fs::path(OXB_TEST_TMP) / "write-back" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<float> refusalTone(size_t n)
{
    std::vector<float> samples(n);
    for (size_t i = 0; i < n; ++i)
        samples[i] = 0.25f * float((i % 97) + 1) / 97.0f;
    return samples;
}

} // namespace

TEST(WriteBackErrors, AScratchFileTheDiskRefusedIsNeverHandedOut)
{
    // One written at once (the window's short renders) and one in stretches (a long render).
    const struct {
        const char* what;
        size_t samples;
    } rows[] = {{"short", 48000}, {"in stretches", size_t(3 * SampleFile::Writer::stretchBytes / 4)}};
    for (const auto& row : rows) {
        const fs::path dir = refusalFolder(std::string("scratch-") + row.what);
        const std::vector<float> samples = refusalTone(row.samples);
        {
            const WriteBackSeam refused(dir, 0ms, EIO);
            try {
                SampleFile::of(dir, samples);
                ADD_FAILURE() << row.what << ": a file the disk refused was handed out";
            } catch (const std::system_error& failure) {
                EXPECT_EQ(failure.code().value(), EIO) << row.what << ": " << failure.what();
            }
            EXPECT_GE(refused.calls(), 1) << row.what;
        }
        const auto file = SampleFile::of(dir, samples);
        std::vector<float> back(samples.size());
        file->read(0, back.size(), back.data());
        EXPECT_EQ(back, samples) << row.what << ": with the disk taking it, the file holds what was written";
    }
}

TEST(WriteBackErrors, ATakeWrittenBehindIsCompletedWithWhatReachedItAndSaysTheError)
{
    const fs::path dir = refusalFolder("take");
    const fs::path url = dir / "take.wav";
    const std::vector<float> samples = refusalTone(size_t(3 * WAVWriter::recordingStretch)); // three stretches and more
    const WriteBackSeam refused(dir, 0ms, EIO);
    WAVWriter writer(url, 48000, 1, 0, std::nullopt, "");
    writer.writeBehind(WAVWriter::recordingStretch);
    for (size_t at = 0; at < samples.size(); at += 16384)
        writer.append(std::span<const float>(samples.data() + at, std::min<size_t>(16384, samples.size() - at)));
    // The write-behind has sent a stretch to the disk (on a busy machine its thread may not have run
    // yet: a finish before that checks no stretch's write-back).
    for (const auto give = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         refused.calls() < 1 && std::chrono::steady_clock::now() < give;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    try {
        writer.finish();
        ADD_FAILURE() << "a take whose write-back failed finished as good";
    } catch (const std::system_error& failure) {
        EXPECT_EQ(failure.code().value(), EIO) << failure.what();
        EXPECT_NE(std::string(failure.what()).find(url.string()), std::string::npos) << failure.what();
    }
    EXPECT_GE(refused.calls(), 1);
    EXPECT_EQ(WAVFile::info(url).frames, int64_t(samples.size())) << "the file's sizes are written all the same";
}
