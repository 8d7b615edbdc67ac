/*
 * Exercises the WAV reader and writer on bytes built by hand, so that header fields can be wrong
 * on purpose. Small helpers assemble a file from the inside out: samples or fmt fields become a
 * chunk body, chunk adds id, size and padding, and riff wraps the chunks in the outer header. The
 * tests then compare decoded samples, formats or the exact error text, and round trips check that
 * writer and reader agree. A few tests go through real files in OXB_TEST_TMP for replacement and
 * pipe behaviour.
 */
#include "LoudnessKit/WAVFile.h"

#include "LoudnessKit/JSONText.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <string>

using namespace LoudnessKit;
using namespace LoudnessKit::testing;

namespace {

using Bytes = std::vector<std::uint8_t>;

void add16(Bytes& b, unsigned v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void add32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}
// Appends the characters without the closing zero, as chunk ids have none.
void addText(Bytes& b, const char* s) { b.insert(b.end(), s, s + std::strlen(s)); }

// declared lets a header state a size of its own; 0xFFFFFFFF stands for the body's real length.
Bytes chunk(const char* id, const Bytes& body, std::uint32_t declared = 0xFFFFFFFF) {
    Bytes b;
    addText(b, id);
    add32(b, declared == 0xFFFFFFFF ? std::uint32_t(body.size()) : declared);
    b.insert(b.end(), body.begin(), body.end());
    // Chunks start at even offsets, and the pad byte is not part of the size: 3 bytes are declared
    // as 3 but take 4.
    if (body.size() & 1)
        b.push_back(0);
    return b;
}

Bytes fmtBody(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits, unsigned blockAlign = 0) {
    Bytes b;
    add16(b, tag);
    add16(b, channels);
    add32(b, rate);
    // 20-bit stereo rounds up to 3 bytes a sample, so 2 · 3 = 6; a caller passes its own value to
    // place samples in wider slots.
    const unsigned align = blockAlign ? blockAlign : channels * ((bits + 7) / 8);
    add32(b, rate * align);
    add16(b, align);
    add16(b, bits);
    return b;
}

// Makes the 40-byte form: the 16 plain bytes, an extension size of 22, valid bits equal to the
// container, a mask of 3 and a sub-format whose first two bytes are the real tag.
Bytes extensibleBody(unsigned subTag, unsigned channels, unsigned bits) {
    Bytes b = fmtBody(0xFFFE, channels, 48000, bits);
    add16(b, 22);
    add16(b, bits);
    add32(b, 3);
    add16(b, subTag);
    const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), guidTail, guidTail + 14);
    return b;
}

Bytes riff(std::initializer_list<Bytes> chunks) {
    Bytes body;
    addText(body, "WAVE");
    for (const auto& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    addText(b, "RIFF");
    // The outer size counts WAVE and the chunks, but not the RIFF id and the size field itself.
    add32(b, std::uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Returns the WAVError text. Other exceptions come back with a prefix, so they fail the comparison
// with their message instead of ending the test.
std::string readError(const Bytes& bytes) {
    try {
        WAVFile::read(std::span<const std::uint8_t>(bytes));
    } catch (const WAVError& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("foreign error: ") + e.what();
    }
    return "no error";
}

std::string writeError(const AudioBuffer& b, const WAVFormat& f) {
    try {
        WAVFile::data(b, f);
    } catch (const WAVError& e) {
        return e.what();
    }
    return "no error";
}

Bytes pcm16(std::initializer_list<int> samples) {
    Bytes b;
    // Negative values wrap to two's complement: −32768 is stored as 0x8000.
    for (int s : samples)
        add16(b, unsigned(s) & 0xFFFF);
    return b;
}

} // namespace

TEST(WAVFileRead, RefusesBrokenFilesWithTheirError) {
    // Lengths sit just under the reader's limits: 11 bytes miss the 12-byte header, 19 miss the
    // first chunk header by one, and shortFmt declares 16 bytes but holds 10.
    Bytes twelve;
    addText(twelve, "RIFF");
    add32(twelve, 4);
    addText(twelve, "WAVE");
    Bytes eleven(twelve.begin(), twelve.begin() + 11);
    Bytes nineteen = twelve;
    nineteen.resize(19, 0);
    Bytes shortFmt = twelve;
    addText(shortFmt, "fmt ");
    add32(shortFmt, 16);
    shortFmt.resize(shortFmt.size() + 10, 0);

    // Texts are compared whole, so a case also pins which check answers first. Zero channels, for
    // one, must be caught before the frame size is used as a divisor.
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {eleven, "not a RIFF/WAVE file"},
        {twelve, "no fmt chunk"},
        {nineteen, "no fmt chunk"},
        {shortFmt, "truncated WAV"},
        {riff({chunk("data", pcm16({1, 2}))}), "no fmt chunk"},
        {riff({chunk("fmt ", fmtBody(1, 1, 48000, 16))}), "no data chunk"},
        {riff({chunk("fmt ", fmtBody(1, 0, 48000, 16)), chunk("data", {})}), "unsupported WAV: zero channels"},
        {riff({chunk("fmt ", fmtBody(1, 1, 48000, 8)), chunk("data", {1, 2})}), "unsupported WAV: 8-bit"},
        {riff({chunk("fmt ", fmtBody(3, 1, 48000, 64)), chunk("data", Bytes(16))}), "unsupported WAV: 64-bit float"},
        {riff({chunk("fmt ", fmtBody(3, 1, 48000, 24)), chunk("data", Bytes(6))}), "unsupported WAV: 24-bit float"},
        {riff({chunk("fmt ", fmtBody(2, 1, 48000, 4)), chunk("data", Bytes(6))}), "unsupported WAV: format tag 2"},
        {riff({chunk("fmt ", [] { Bytes b = fmtBody(0xFFFE, 1, 48000, 16); add16(b, 0); return b; }()),
               chunk("data", Bytes(4))}),
         "unsupported WAV: extensible fmt without a sub-format"},
        {riff({chunk("fmt ", fmtBody(1, 1, 48000, 40, 5)), chunk("data", Bytes(10))}), "unsupported WAV: 40-bit"},
        // Nothing past a short chunk's end is read (its bits field would be the next chunk's id).
        {riff({chunk("fmt ", [] { Bytes b = fmtBody(1, 1, 48000, 16); b.resize(14); return b; }()),
               chunk("data", Bytes(4))}),
         "unsupported WAV: short fmt chunk"},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(readError(bytes), expected);
    }
}

TEST(WAVFileRead, WalksChunksInAnyOrderAndStepsOverPadBytes) {
    // The data comes before its format, and the 3-byte LIST needs a pad byte; without stepping
    // over it the reader would look for fmt one byte early.
    const Bytes file = riff({chunk("data", pcm16({16384, -32768})), chunk("LIST", Bytes{1, 2, 3}),
                             chunk("fmt ", fmtBody(1, 2, 44100, 16))});
    const auto [buffer, format] = WAVFile::read(std::span<const std::uint8_t>(file));
    EXPECT_EQ(format, (WAVFormat{44100, 2, 16, false}));
    EXPECT_EQ(buffer.sampleRate, 44100);
    EXPECT_EQ(buffer.channels, (std::vector<std::vector<double>>{{0.5}, {-1.0}}));
}

TEST(WAVFileRead, DataLongerThanTheFileYieldsTheWholeFramesPresent) {
    Bytes file = riff({chunk("fmt ", fmtBody(1, 2, 48000, 16))});
    addText(file, "data");
    // Declares 1000 bytes where 10 follow; at 4 bytes a frame that leaves 10 / 4 = 2.
    add32(file, 1000);
    const Bytes samples = pcm16({1, 2, 3, 4, 5});  // two whole frames and half of a third
    file.insert(file.end(), samples.begin(), samples.end());
    const auto [buffer, format] = WAVFile::read(std::span<const std::uint8_t>(file));
    EXPECT_EQ(buffer.frameCount(), 2u);
    EXPECT_EQ(buffer.channels[1][1], 4 / 32768.0);
}

TEST(WAVFileRead, TwentyFourBitExtremesAndExtensibleFormats) {
    // Little-endian 0x800000 and 0x7FFFFF, the ends of the range: −2^23 gives −1 and the top stops
    // one step short of 1.
    const Bytes samples{0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F};
    const Bytes plain = riff({chunk("fmt ", fmtBody(1, 1, 48000, 24)), chunk("data", samples)});
    const auto [b, f] = WAVFile::read(std::span<const std::uint8_t>(plain));
    EXPECT_EQ(b.channels[0], (std::vector<double>{-1.0, 8388607.0 / 8388608.0}));

    const Bytes ext = riff({chunk("fmt ", extensibleBody(1, 1, 24)), chunk("data", samples)});
    const auto [eb, ef] = WAVFile::read(std::span<const std::uint8_t>(ext));
    EXPECT_EQ(eb, b);
    EXPECT_EQ(ef.channelMask, 3u);
    // Rebuilt without the mask, because the plain header has none while the extensible one names
    // speakers.
    EXPECT_EQ((WAVFormat{ef.sampleRate, ef.channels, ef.bitDepth, ef.isFloat}), f);

    float x = -0.25f;
    Bytes fl(4);
    std::memcpy(fl.data(), &x, 4);
    const Bytes extFloat = riff({chunk("fmt ", extensibleBody(3, 1, 32)), chunk("data", fl)});
    const auto [fb, ff] = WAVFile::read(std::span<const std::uint8_t>(extFloat));
    EXPECT_TRUE(ff.isFloat);
    EXPECT_EQ(fb.channels[0][0], -0.25);
}

TEST(WAVFileRead, SamplesSitInTheSlotTheBlockAlignGives) {
    // Samples sit left-justified in their slot: 20 bits in 3 bytes, 24 bits in 4.
    const Bytes in3{0x00, 0x00, 0x40, 0x00, 0x00, 0xC0};
    // Both slot sizes hold a top byte of 0x40, which is half of full scale, and then its negative,
    // 0xC0. Taking 24 bits to mean 3 bytes would split this second file in the wrong places.
    const Bytes in4{0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xC0};
    const Bytes files[] = {riff({chunk("fmt ", fmtBody(1, 2, 48000, 20, 6)), chunk("data", in3)}),
                           riff({chunk("fmt ", fmtBody(1, 2, 48000, 24, 8)), chunk("data", in4)})};
    for (const Bytes& file : files) {
        const auto [b, f] = WAVFile::read(std::span<const std::uint8_t>(file));
        EXPECT_EQ(b.frameCount(), 1u);
        EXPECT_EQ(b.channels[0][0], 0.5);
        EXPECT_EQ(b.channels[1][0], -0.5);
    }
}

// A writer killed while recording leaves 0 in both size fields; the samples after the data header
// run to the end, and are never taken for chunks even when they look like one.
TEST(WAVFileRead, AnUnfinishedDataChunkRunsToTheEnd) {
    Bytes file;
    addText(file, "RIFF");
    add32(file, 0);
    addText(file, "WAVE");
    const Bytes fmt = chunk("fmt ", fmtBody(1, 1, 48000, 16));
    file.insert(file.end(), fmt.begin(), fmt.end());
    addText(file, "data");
    add32(file, 0);
    addText(file, "JUNK");  // samples 0x554A, 0x4B4E
    add32(file, 2);         // and a "size" that fits the file
    const Bytes rest = pcm16({100, -100});
    file.insert(file.end(), rest.begin(), rest.end());
    const auto [b, f] = WAVFile::read(std::span<const std::uint8_t>(file));
    // After the data header come 4 + 4 + 4 = 12 bytes, or 6 samples, the id and size look-alikes
    // included.
    ASSERT_EQ(b.frameCount(), 6u);
    EXPECT_EQ(b.channels[0][0], 0x554A / 32768.0);
    EXPECT_EQ(b.channels[0][5], -100 / 32768.0);
}

TEST(WAVFileWrite, EncodesSamplesAndLayout) {
    // Scaling by 32768 takes 1.0 to 32768, which clips to 32767; −1.5 clips to −32768. Plain PCM
    // has a header of 12 + 8 + 16 + 8 = 44 bytes.
    const Bytes b16 = WAVFile::data(buffer(48000, {{1.0, -1.0, -1.5, 0.5}}), WAVFormat{48000, 1, 16, false});
    ASSERT_EQ(b16.size(), 44u + 8);
    EXPECT_EQ(Bytes(b16.begin() + 44, b16.end()), pcm16({32767, -32768, -32768, 16384}));

    const Bytes stereo = WAVFile::data(buffer(48000, {{0, 0, 0}, {0, 0, 0}}), WAVFormat{48000, 2, 24, false});
    EXPECT_EQ(stereo.size(), 44u + 18);

    // Three 24-bit samples make 9 bytes, an odd size: a zero pad byte brings the file to 44 + 9 +
    // 1 = 54. The RIFF size counts it (54 − 8 = 46), the data size stays 9.
    const Bytes mono = WAVFile::data(buffer(48000, {{0.1, 0.2, 0.3}}), WAVFormat{48000, 1, 24, false});
    ASSERT_EQ(mono.size(), 54u);
    EXPECT_EQ(mono[4] | (mono[5] << 8), 46);
    EXPECT_EQ(mono[40], 9);
    EXPECT_EQ(mono[53], 0);
    EXPECT_EQ(std::memcmp(mono.data() + 12, "fmt ", 4), 0);
    EXPECT_EQ(mono[32], 3);  // block align
}

TEST(WAVFileWrite, RefusesWhatItCannotStore) {
    const AudioBuffer mono = buffer(48000, {{0.0}});
    EXPECT_EQ(writeError(mono, WAVFormat{48000, 2, 16, false}), "unsupported WAV: format names 2 channels, buffer has 1");
    EXPECT_EQ(writeError(mono, WAVFormat{48000, 1, 33, false}), "unsupported WAV: 33-bit PCM writer");
    EXPECT_EQ(writeError(mono, WAVFormat{48000, 1, 8, false}), "unsupported WAV: 8-bit PCM writer");
    EXPECT_EQ(writeError(mono, WAVFormat{48000, 1, 64, true}), "unsupported WAV: 64-bit float writer");
    // Two things are wrong here; the channel count is reported before the depth.
    EXPECT_EQ(writeError(buffer(48000, {{0.0}}), WAVFormat{48000, 2, 64, true}),
              "unsupported WAV: format names 2 channels, buffer has 1");
    EXPECT_EQ(writeError(buffer(48000, {{0.0, 0.0}, {0.0}}), WAVFormat{48000, 2, 16, false}),
              "unsupported WAV: channel 2 is shorter than the first");
    EXPECT_EQ(writeError(mono, WAVFormat{-1, 1, 16, false}), "unsupported WAV: negative sample rate");
    EXPECT_EQ(writeError(buffer(48000, {}), WAVFormat{48000, 0, 16, false}), "no error");
}

TEST(WAVFileRoundTrip, EveryWrittenDepthReadsBack) {
    const std::vector<double> x{0.0, 0.5, -0.25, 0.999, -1.0};
    struct Case {
        WAVFormat format;
        double tolerance;
    };
    // The integer tolerance is two steps of the depth, such as 2 / 2^19 for 20 bits; the input
    // leaves out +1.0, which would clip.
    const std::vector<Case> cases = {
        {{44100, 1, 16, false}, 2.0 / 32768},
        {{44100, 1, 20, false}, 2.0 / 524288},
        {{44100, 1, 24, false}, 2.0 / 8388608},
        {{44100, 1, 32, true}, 1e-7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format.toJSON());
        const Bytes bytes = WAVFile::data(buffer(44100, {x}), c.format);
        const auto [b, f] = WAVFile::read(std::span<const std::uint8_t>(bytes));
        EXPECT_EQ(f, c.format);
        ASSERT_EQ(b.frameCount(), x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(b.channels[0][i], x[i], c.tolerance);
    }
}

// The writer scales as every reader divides, so what was read is written back sample for sample;
// full scale clips to the largest positive value.
TEST(WAVFileRoundTrip, ReadThenWriteKeepsEverySample) {
    // Samples start with the smallest value and then the largest, an order the full-scale check
    // depends on.
    struct Case {
        int bits;
        Bytes samples;
    };
    const Case cases[] = {
        {16, {0x00, 0x80, 0xFF, 0x7F, 0x01, 0x00, 0xFF, 0xFF, 0x34, 0x12}},
        {24, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x01, 0x00, 0x00, 0x56, 0x34, 0x12}},
        {32, {0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x00, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const Bytes file = riff({chunk("fmt ", fmtBody(1, 1, 48000, unsigned(c.bits))), chunk("data", c.samples)});
        const auto [b, f] = WAVFile::read(std::span<const std::uint8_t>(file));
        EXPECT_EQ(WAVFile::data(b, f), file);
        const Bytes full = WAVFile::data(buffer(48000, {{1.0}}), f);
        // Cuts out the second sample: for 24 bits, bytes 3 to 5, FF FF 7F.
        const Bytes largest(c.samples.begin() + c.bits / 8, c.samples.begin() + c.bits / 4);
        EXPECT_EQ(Bytes(full.begin() + 44, full.begin() + 44 + c.bits / 8), largest);
    }
}

// Float files carry the fmt extension size and a fact chunk; named speakers, more than two
// channels or a part-filled slot go out as WAVE_FORMAT_EXTENSIBLE, and read back the same.
TEST(WAVFileWrite, HeadersPeersExpect) {
    const AudioBuffer mono = buffer(48000, {{0.25, -0.5}});
    const Bytes fl = WAVFile::data(mono, WAVFormat{48000, 1, 32, true});
    // The 16 format bytes plus a 2-byte extension size make 18, which puts the fact chunk at 12 +
    // 8 + 18 = 38 and its frame count 8 bytes later.
    EXPECT_EQ(fl[16], 18);                            // fmt size
    EXPECT_EQ(fl[20], 3);                             // IEEE float
    EXPECT_EQ(std::memcmp(fl.data() + 38, "fact", 4), 0);
    EXPECT_EQ(fl[46], 2);                             // frames

    struct Case {
        WAVFormat format;
        std::size_t channels;
    };
    // Covers each reason to use the extensible form: a named mask, more than two channels, and 20
    // bits in a 3-byte slot.
    const Case extensible[] = {
        {{48000, 8, 24, false, 0x63F}, 8},
        {{48000, 6, 32, true}, 6},
        {{48000, 2, 20, false}, 2},
    };
    for (const Case& c : extensible) {
        SCOPED_TRACE(c.format.toJSON());
        const Bytes bytes = WAVFile::data(buffer(48000, std::vector<std::vector<double>>(c.channels, {0.5, -0.25})), c.format);
        EXPECT_EQ(bytes[16], 40);
        EXPECT_EQ(bytes[20] | (bytes[21] << 8), 0xFFFE);
        const auto [b, f] = WAVFile::read(std::span<const std::uint8_t>(bytes));
        WAVFormat expected = c.format;
        // A format without a mask is written with the usual one for its channel count, and so
        // reads back with it.
        if (!expected.channelMask)
            expected.channelMask = WAVFormat::defaultChannelMask(expected.channels);
        EXPECT_EQ(f, expected);
        // The last channel lies furthest into a frame, so a wrong slot size would show there; both
        // values are exact at each depth.
        EXPECT_EQ(b.channels[c.channels - 1], (std::vector<double>{0.5, -0.25}));
    }
}

TEST(WAVFileWrite, ReplacesTheFileWhole) {
    const std::filesystem::path dir = std::filesystem::path(OXB_TEST_TMP) / "wav-write";
    // Leftovers of an earlier run would spoil the entry counts below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "take.wav";
    WAVFile::write(buffer(48000, {{0.5, -0.5}}), WAVFormat{48000, 1, 16, false}, file);
    WAVFile::write(buffer(48000, {{0.25}}), WAVFormat{48000, 1, 24, false}, file);
    // One entry means the second write replaced the first and left no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    const auto [b, f] = WAVFile::read(file);
    EXPECT_EQ(f.bitDepth, 24);
    EXPECT_EQ(b.frameCount(), 1u);
    EXPECT_THROW(WAVFile::write(buffer(48000, {{0.0}}), WAVFormat{48000, 1, 16, false}, dir / "no" / "such.wav"),
                 std::filesystem::filesystem_error);
    // A failed write must leave nothing behind, not even the missing directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

// Only regular files are read: a named pipe is refused at once, never waited on for a writer.
TEST(WAVFileRead, ANamedPipeIsRefusedWithoutWaiting) {
    const std::filesystem::path pipe = std::filesystem::path(OXB_TEST_TMP) / "wav-pipe.wav";
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // Runs on its own thread so that a blocked open shows up as a timeout.
    auto reading = std::async(std::launch::async, [&] {
        try {
            WAVFile::read(pipe);
        } catch (const std::filesystem::filesystem_error&) {
            return true;
        }
        return false;
    });
    if (reading.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // The future's destructor waits for the thread, so a stuck reader would hang the test even
        // after the failure. Opening the write end frees it, and O_NONBLOCK keeps this open from
        // blocking in turn.
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);  // lets the stuck reader go
        if (writer >= 0)
            ::close(writer);
        FAIL() << "the read waited on the pipe";
    }
    EXPECT_TRUE(reading.get());
    std::filesystem::remove(pipe);
}

TEST(WAVFormat, JSONHasAllFourKeys) {
    const WAVFormat f{96000, 6, 24, false};
    EXPECT_EQ(f.toJSON(), "{\"sampleRate\":96000,\"channels\":6,\"bitDepth\":24,\"isFloat\":false}");
    EXPECT_EQ(WAVFormat::fromJSON(f.toJSON()), f);
    // A key left out and a text cut short both throw.
    EXPECT_THROW(WAVFormat::fromJSON("{\"sampleRate\":96000,\"channels\":6,\"bitDepth\":24}"), JSONTextError);
    EXPECT_THROW(WAVFormat::fromJSON("{\"sampleRate\":96000,"), JSONTextError);
}

// One NaN left in the meter's filters spoils every block after it: such a file is refused whole.
TEST(WAVFileRead, RefusesFloatSamplesThatAreNotNumbers) {
    for (const double odd : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        SCOPED_TRACE(odd);
        // The odd value sits in the last frame of the last channel, so a check of the first
        // samples alone would miss it.
        const Bytes bytes = WAVFile::data(buffer(48000, {{0.5, 0.25}, {-0.25, odd}}), WAVFormat{48000, 2, 32, true});
        try {
            WAVFile::read(std::span<const std::uint8_t>(bytes));
            ADD_FAILURE() << "read";
        } catch (const WAVError& error) {
            EXPECT_EQ(error, WAVError::notNumbers());
            EXPECT_STREQ(error.what(), "WAV holding samples that are not numbers");
        }
    }
}
