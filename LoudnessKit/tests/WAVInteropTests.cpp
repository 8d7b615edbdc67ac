// Files made by sox read here, and files written here read by libsndfile: independent codecs on both sides.
#include "LoudnessKit/WAVFile.h"

#include "Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace LoudnessKit;
using namespace LoudnessKit::testing;

namespace {

// The same name gives the same path on every call, so a later file replaces an earlier one.
std::filesystem::path scratch(const std::string& name) {
    const auto dir = std::filesystem::path(OXB_TEST_TMP) / "wav-interop";
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Returns the shell's raw status: 0 only if sox ran and succeeded. The shell splits the arguments,
// so paths go through quoted() first.
int sox(const std::string& arguments) {
    std::string command = "sox ";
    command += arguments;
    command += " 2>/dev/null";
    return std::system(command.c_str());
}

std::string quoted(const std::filesystem::path& p) {
    std::string q(1, '\'');
    q += p.string();
    q += '\'';
    return q;
}

// The sign is ignored, and an empty channel gives 0.
double peakOf(const std::vector<double>& x) {
    double m = 0;
    for (double v : x)
        m = std::max(m, std::fabs(v));
    return m;
}

} // namespace

TEST(WAVInterop, ReadsSoxExtensibleFiles) {
    struct Case {
        const char* options;
        WAVFormat format;
    };
    const Case cases[] = {
        {"-r 44100 -b 24 -c 2", {44100, 2, 24, false}},
        {"-r 48000 -b 16 -c 1", {48000, 1, 16, false}},
        {"-r 96000 -b 32 -e floating-point -c 3", {96000, 3, 32, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const auto file = scratch("sox.wav");
        // With -n sox reads no input and synth makes the tone. A failure here ends the whole test,
        // not just this case.
        ASSERT_EQ(sox(std::string("-n ") + c.options + " " + quoted(file) + " synth 0.25 sine 1000 vol 0.5"), 0);
        const auto [buffer, format] = WAVFile::read(file);
        EXPECT_EQ((WAVFormat{format.sampleRate, format.channels, format.bitDepth, format.isFloat}), c.format);
        // A quarter second is a whole number of frames at each rate: 44100 / 4 = 11025.
        EXPECT_EQ(buffer.frameCount(), static_cast<std::size_t>(c.format.sampleRate / 4));
        // At 48000 Hz a quarter cycle of 1000 Hz is exactly 12 samples, so a sample lands on the
        // crest.
        for (const auto& channel : buffer.channels)
            EXPECT_NEAR(peakOf(channel), 0.5, 0.001);
    }
}

TEST(WAVInterop, LibsndfileReadsTwentyBitFilesWrittenHere) {
    const auto ours = scratch("ours-20.wav");
    const auto converted = scratch("sndfile-24.wav");
    const auto x = sine(48000, 0.1, -6);
    WAVFile::write(buffer(48000, {x, x}), WAVFormat{48000, 2, 20, false}, ours);
    const std::string convert = "sndfile-convert -pcm24 " + quoted(ours) + " " + quoted(converted);
    ASSERT_EQ(std::system(convert.c_str()), 0);
    const auto [b, f] = WAVFile::read(converted);
    EXPECT_EQ(f.bitDepth, 24);
    // Stops here on a length mismatch, as the loop indexes b by x's size.
    ASSERT_EQ(b.frameCount(), x.size());
    // 524288 is 2^19, so the tolerance is two 20-bit steps, about 0.0000038; samples rounded to 16
    // bits (steps of 0.00003) would miss it.
    for (std::size_t i = 0; i < x.size(); i += 97)
        EXPECT_NEAR(b.channels[1][i], x[i], 2.0 / 524288);
}
