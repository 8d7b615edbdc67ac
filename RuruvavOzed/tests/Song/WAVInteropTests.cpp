// Our files must read the same in libsndfile and sox, and files sox makes must read here.

#include "RuruvavOzed/Song/WAVError.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "RuruvavOzed/Song/WAVWriter.h"
#include "RuruvavOzed/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace RuruvavOzed;
using TestFiles::quoted;
using TestFiles::run;

namespace {

// A skip raised in SetUp keeps the test body from running, so a machine without the tools reports
// skipped tests and not failures.
class WAVInterop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestFiles::haveTool("sox") || !TestFiles::haveTool("sndfile-info"))
            GTEST_SKIP() << "sox and sndfile-programs are needed (tools/install-deps.sh --tests)";
    }
};

// Takes the bytes as floats in the machine's own byte order, which has to match the little-endian
// output asked of sox with -L. Channels stay interleaved, and up to three leftover bytes are
// dropped.
std::vector<float> rawFloats(const std::filesystem::path& path) {
    const auto bytes = TestFiles::bytes(path);
    std::vector<float> out(bytes.size() / 4);
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

} // namespace

TEST_F(WAVInterop, IndependentReadersSeeOurFile) {
    const auto url = TestFiles::scratch("interop.wav");
    const size_t frames = 96000;
    std::vector<std::vector<float>> channels(2, std::vector<float>(frames));
    for (size_t k = 0; k < frames; ++k) {
        // Peaks at 0.8, so this channel stays clear of the clamp.
        channels[0][k] = 0.8f * std::sin(float(k) * 0.0573f);
        // The sign flips every frame while the size grows to almost 1.25. It passes full scale
        // after frame 76800 (1.25 * 0.8 = 1), so the last fifth exercises both ends of the clamp.
        channels[1][k] = (k % 2 ? 1.25f : -1.25f) * float(k) / float(frames);   // reaches the clamp
    }
    WAVFile::write(url, channels, 48000, 1234567, WAVTempo{120, 6, 8}, "Guitar take 3");

    const std::string info = run("sndfile-info " + quoted(url));
    // Plain PCM tag 1, not the extensible one, even at 24 bits.
    EXPECT_NE(info.find("Format        : 0x1 => WAVE_FORMAT_PCM"), std::string::npos) << info;
    EXPECT_NE(info.find("Bit Width     : 24"), std::string::npos) << info;
    EXPECT_NE(info.find("Sample Rate   : 48000"), std::string::npos) << info;
    EXPECT_NE(info.find("Channels      : 2"), std::string::npos) << info;
    EXPECT_NE(info.find("Frames      : 96000"), std::string::npos) << info;
    // 96000 frames at 48000 Hz are two seconds, which at 120 quarter notes a minute makes 4 beats.
    // The 6/8 meter does not turn them into eighths.
    EXPECT_NE(info.find("Beats     : 4"), std::string::npos) << info;
    EXPECT_NE(info.find("Meter     : 6/8"), std::string::npos) << info;
    EXPECT_NE(info.find("Tempo     : 120.000000"), std::string::npos) << info;
    // libsndfile marks what it finds wrong in a header with asterisks, even when it can still open
    // the file.
    EXPECT_EQ(info.find("***"), std::string::npos) << "libsndfile complains:\n" << info;

    const std::string bext = run("sndfile-info --broadcast " + quoted(url));
    EXPECT_NE(bext.find("Description              : Guitar take 3"), std::string::npos) << bext;
    EXPECT_NE(bext.find("Originator               : Oxbane Studio"), std::string::npos) << bext;
    EXPECT_NE(bext.find("Time ref                 : 0x00012d687"), std::string::npos) << bext;   // 1234567
    EXPECT_NE(bext.find("BWF version              : 1"), std::string::npos) << bext;

    // The whole output is compared, so the newline soxi prints belongs to the expected text.
    EXPECT_EQ(run("soxi -b " + quoted(url)), "24\n");
    EXPECT_EQ(run("soxi -r " + quoted(url)), "48000\n");
    EXPECT_EQ(run("soxi -c " + quoted(url)), "2\n");
    EXPECT_EQ(run("soxi -s " + quoted(url)), "96000\n");
    EXPECT_NE(run("soxi -e " + quoted(url)).find("Signed Integer PCM"), std::string::npos);

    // sox's own decoding, widened to 32 bits, must hold our 24-bit values in its top bytes.
    const auto raw = TestFiles::scratch("interop.raw");
    int status = 0;
    run("sox " + quoted(url) + " -t raw -e signed-integer -b 32 -L " + quoted(raw), &status);
    // Stop here if sox failed, or the comparison would run on a missing or partial file.
    ASSERT_EQ(status, 0);
    const auto bytes = TestFiles::bytes(raw);
    ASSERT_EQ(bytes.size(), frames * 2 * 4);
    // Counted and reported once, since a systematic error would otherwise print up to 192000
    // failures.
    size_t mismatches = 0;
    for (size_t k = 0; k < frames; ++k)
        for (size_t c = 0; c < 2; ++c) {
            // Frame k, channel c is slot k * 2 + c, four bytes each: frame 1 of the second channel
            // starts at byte 12. The cast to signed comes before the shift so that negative
            // samples keep their sign: 0x80000000 becomes -8388608.
            const int32_t soxValue = int32_t(TestFiles::u32(bytes, (k * 2 + c) * 4)) >> 8;
            if (soxValue != WAVWriter::sampleValue(channels[c][k])) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0u);
}

TEST_F(WAVInterop, ReadsWhatSoxMakes) {
    // The 24-bit format appears twice because sox writes it with an extensible header unless
    // wavpcm asks for the plain one. Both must read alike.
    struct Case {
        const char* name;
        const char* options;
        int bits;
        bool isFloat;
        int channels;
    } cases[] = {
        {"s16", "-b 16 -e signed-integer", 16, false, 1},
        {"s24-extensible", "-b 24 -e signed-integer", 24, false, 2},
        {"s24-plain", "-t wavpcm -b 24 -e signed-integer", 24, false, 1},
        {"s32", "-b 32 -e signed-integer", 32, false, 2},
        {"f32", "-b 32 -e floating-point", 32, true, 1},
        {"f32-extensible", "-b 32 -e floating-point", 32, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto url = TestFiles::scratch(std::string("sox-") + c.name + ".wav");
        const auto raw = TestFiles::scratch(std::string("sox-") + c.name + ".f32");
        int status = 0;
        // Each channel gets a tone of its own, so swapped channels would show up in the
        // comparison. The gain of -2 dB keeps the peaks near 0.79, away from clipping.
        run("sox -n -r 44100 -c " + std::to_string(c.channels) + " " + c.options + " " + quoted(url) +
                " synth 0.05 sine 441 sine 1000 sine 3000 gain -2",
            &status);
        ASSERT_EQ(status, 0);
        // sox decodes its own file to floats, which serve as the reference for our reader.
        run("sox " + quoted(url) + " -t raw -e floating-point -b 32 -L " + quoted(raw), &status);
        ASSERT_EQ(status, 0);

        const auto contents = WAVFile::read(url);
        EXPECT_EQ(contents.info.sampleRate, 44100);
        EXPECT_EQ(contents.info.channels, c.channels);
        EXPECT_EQ(contents.info.bitsPerSample, c.bits);
        EXPECT_EQ(contents.info.isFloat, c.isFloat);
        // 0.05 s * 44100 Hz = 2205 frames.
        EXPECT_EQ(contents.info.frames, 2205);

        const auto soxSamples = rawFloats(raw);
        // Checked before the loop, which indexes the interleaved samples without a bounds check.
        ASSERT_EQ(soxSamples.size(), size_t(2205 * c.channels));
        double worst = 0;
        for (size_t k = 0; k < 2205; ++k)
            for (int ch = 0; ch < c.channels; ++ch)
                worst = std::max(worst, std::abs(double(contents.channels[size_t(ch)][k]) -
                                                 double(soxSamples[k * size_t(c.channels) + size_t(ch)])));
        // One 24-bit step is about 1.19e-7, so even a sample off by a single step fails.
        EXPECT_LE(worst, 1e-7);
    }
}

TEST_F(WAVInterop, RefusesOtherSoxFormatsWithTheExactTexts) {
    // The first two have a known format tag but a width that is refused, so the text names the
    // width; the others are refused by the tag itself.
    struct Case {
        const char* name;
        const char* options;
        const char* text;
    } cases[] = {
        {"u8", "-b 8 -e unsigned-integer", "unsupported WAV: 8-bit PCM"},
        {"f64", "-b 64 -e floating-point", "unsupported WAV: 64-bit float"},
        {"adpcm", "-e ms-adpcm", "unsupported WAV: format tag 2"},
        {"alaw", "-e a-law", "unsupported WAV: format tag 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto url = TestFiles::scratch(std::string("sox-") + c.name + ".wav");
        int status = 0;
        run("sox -n -r 8000 -c 1 " + std::string(c.options) + " " + quoted(url) + " synth 0.05 sine 440", &status);
        // Makes sure that sox really wrote the format before the reader is judged on it.
        ASSERT_EQ(status, 0);
        try {
            WAVFile::read(url);
            // Reached only if the read succeeded. Exceptions other than WAVError are not caught
            // here, so they fail the test too.
            ADD_FAILURE() << "read " << c.name;
        } catch (const WAVError& e) {
            EXPECT_EQ(e.kind(), WAVError::Kind::unsupported);
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}
