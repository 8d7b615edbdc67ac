#include "RuruvavOzed/Song/WAVError.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "RuruvavOzed/Song/WAVFileReader.h"
#include "RuruvavOzed/Song/WAVWriter.h"
#include "RuruvavOzed/tests/NotNumberAudio.h"
#include "RuruvavOzed/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace RuruvavOzed;
using TestFiles::Riff;

namespace {

std::vector<uint8_t> pcm24(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> b;
    for (int32_t v : values) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v >> 16));
    }
    return b;
}

WAVInfo infoOf(const Riff& riff) { return WAVFile::info(riff.data.data(), riff.data.size(), "made.wav"); }
WAVFile::Contents readOf(const Riff& riff) { return WAVFile::read(riff.data.data(), riff.data.size(), "made.wav"); }

} // namespace

TEST(WAVReader, ReadsBackTheWritersFiles) {
    const auto url = TestFiles::scratch("roundtrip.wav");
    std::vector<std::vector<float>> channels{{0.0f, 0.5f, -0.25f, 1.0f, 1.7f, -1.0f, -2.0f, 1e-7f},
                                             {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}};
    WAVFile::write(url, channels, 44100, 123456789012LL, WAVTempo{120, 6, 8}, "take");
    const auto back = WAVFile::read(url);
    EXPECT_EQ(back.info.sampleRate, 44100);
    EXPECT_EQ(back.info.channels, 2);
    EXPECT_EQ(back.info.bitsPerSample, 24);
    EXPECT_FALSE(back.info.isFloat);
    EXPECT_EQ(back.info.frames, 8);
    EXPECT_EQ(back.info.timeReference, 123456789012ULL);
    EXPECT_EQ(back.info.acidTempo, 120.0f);
    EXPECT_EQ(back.info.acidNumerator, 6);
    EXPECT_EQ(back.info.acidDenominator, 8);
    for (size_t c = 0; c < 2; ++c)
        for (size_t k = 0; k < 8; ++k) {
            const float expected = std::clamp(channels[c][k], -1.0f, 8388607.0f / 8388608.0f);
            EXPECT_NEAR(back.channels[c][k], expected, 0.5 / 8388608.0 + 1e-12) << c << "," << k;
        }
    EXPECT_EQ(WAVFile::info(url), back.info);
}

TEST(WAVReader, AbsentChunksLeaveFieldsAbsent) {
    Riff riff;
    riff.fmt(1, 1, 8000, 16).chunk("data", {0, 0x40, 0, 0xC0});
    const auto contents = readOf(riff);
    EXPECT_FALSE(contents.info.timeReference);
    EXPECT_FALSE(contents.info.acidTempo);
    EXPECT_FALSE(contents.info.acidNumerator);
    EXPECT_FALSE(contents.info.acidDenominator);
    EXPECT_EQ(contents.channels[0], (std::vector<float>{0.5f, -0.5f}));
}

TEST(WAVReader, ShortBextAndAcidAreIgnored) {
    Riff riff;
    riff.chunk("bext", std::vector<uint8_t>(345, 1)).chunk("acid", std::vector<uint8_t>(23, 1));
    riff.fmt(1, 1, 8000, 16).chunk("data", {});
    const auto info = infoOf(riff);
    EXPECT_FALSE(info.timeReference);
    EXPECT_FALSE(info.acidTempo);
}

TEST(WAVReader, ExtensibleTakesTheSubFormat) {
    struct Case {
        int subFormat;
        size_t fmtSize;
        bool isFloat;
        const char* error;
    } cases[] = {
        {3, 40, true, nullptr},
        {1, 40, false, nullptr},
        {1, 24, false, "unsupported WAV: format tag 65534"},   // too short for its sub-format
    };
    for (const Case& c : cases) {
        Riff riff;
        if (c.fmtSize >= 26)
            riff.fmt(0xFFFE, 1, 48000, 32, c.subFormat);
        else
            riff.fmt(0xFFFE, 1, 48000, 32, -1, c.fmtSize);
        riff.chunk("data", {0, 0, 0x80, 0x3F});
        if (c.error) {
            try {
                infoOf(riff);
                ADD_FAILURE() << "read a short extensible header";
            } catch (const WAVError& e) {
                EXPECT_STREQ(e.what(), c.error);
            }
            continue;
        }
        const auto contents = readOf(riff);
        EXPECT_EQ(contents.info.isFloat, c.isFloat);
        EXPECT_EQ(contents.channels[0][0], c.isFloat ? 1.0f : float(0x3F800000 / 2147483648.0));
    }
}

TEST(WAVReader, OddChunkIsFollowedByItsPadByte) {
    Riff riff;
    riff.chunk("junk", {1, 2, 3}).fmt(1, 1, 8000, 16).chunk("data", {0xFF, 0x7F});
    EXPECT_EQ(readOf(riff).channels[0][0], 32767.0f / 32768.0f);
}

TEST(WAVReader, LastOccurrenceWinsAndChunksAfterDataAreRead) {
    std::vector<uint8_t> acid(24, 0);
    acid[16] = 4;
    acid[18] = 3;
    const float bpm = 97.5f;
    std::memcpy(acid.data() + 20, &bpm, 4);
    Riff riff;
    riff.fmt(1, 2, 8000, 16).fmt(1, 1, 22050, 24).chunk("data", pcm24({1, 2})).chunk("acid", acid);
    const auto info = infoOf(riff);
    EXPECT_EQ(info.sampleRate, 22050);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.frames, 2);
    EXPECT_EQ(info.acidTempo, 97.5f);
    EXPECT_EQ(info.acidNumerator, 3);
    EXPECT_EQ(info.acidDenominator, 4);
}

TEST(WAVReader, DataChunkRunningPastTheEndYieldsWholeFrames) {
    Riff riff;
    riff.fmt(1, 2, 48000, 24).chunk("data", std::vector<uint8_t>(10, 0), 6000, false);
    EXPECT_EQ(infoOf(riff).frames, 1);
}

TEST(WAVReader, SignedDecodingOfEveryWidth) {
    {
        Riff riff;
        riff.fmt(1, 1, 8000, 24).chunk("data", pcm24({-8388608, 8388607, -1}));
        EXPECT_EQ(readOf(riff).channels[0], (std::vector<float>{-1.0f, 8388607.0f / 8388608.0f, -1.0f / 8388608.0f}));
    }
    {
        Riff riff;
        riff.fmt(1, 1, 8000, 32).chunk("data", {0, 0, 0, 0x80, 0, 0, 0, 0x40});
        EXPECT_EQ(readOf(riff).channels[0], (std::vector<float>{-1.0f, 0.5f}));
    }
}

// A take whose writer never finished (the program died while recording) still has its samples
// on disk behind a data size of 0. It must come back.
TEST(WAVReader, UnfinishedTakeComesBack) {
    const auto url = TestFiles::scratch("crashed.wav");
    const auto copy = TestFiles::scratch("crashed-copy.wav");
    std::vector<float> samples(1001);
    for (size_t k = 0; k < samples.size(); ++k) samples[k] = std::sin(float(k) * 0.01f) * 0.5f;
    WAVWriter writer(url, 48000, 1, 4800, WAVTempo{120, 4, 4}, "take");
    writer.append(samples);
    // What is on disk now is what a crash would leave behind.
    std::filesystem::copy_file(url, copy, std::filesystem::copy_options::overwrite_existing);
    auto bytes = TestFiles::bytes(copy);
    ASSERT_EQ(TestFiles::u32(bytes, 682), 0u);
    bytes.pop_back();   // and a half-written last sample
    TestFiles::save(copy, bytes);

    const auto back = WAVFile::read(copy);
    EXPECT_EQ(back.info.frames, 1000);
    EXPECT_EQ(back.info.timeReference, 4800u);
    for (size_t k = 0; k < 1000; k += 37)
        EXPECT_EQ(back.channels[0][k], float(WAVWriter::sampleValue(samples[k])) / 8388608.0f);
    writer.finish();
}

// A take killed before its first patch whose first samples happen to spell a chunk header: the
// samples are audio all the same.
TEST(WAVReader, UnfinishedTakeStartingLikeAChunkComesBack) {
    std::vector<float> samples = {0.0f, 0.0f, 0.25f, -0.25f};
    // "JUNK" and a size of 6 as 24-bit samples, so that the old walk saw a whole chunk.
    const std::vector<uint8_t> lookalike{'J', 'U', 'N', 'K', 6, 0, 0, 0, 0x12, 0x34, 0x56, 0x78};
    const auto url = TestFiles::scratch("killed-junk.wav");
    {
        WAVWriter writer(url, 48000, 1, 0, std::nullopt, "take");
        writer.append(samples);
        auto bytes = TestFiles::bytes(url);
        std::copy(lookalike.begin(), lookalike.end(), bytes.begin() + WAVWriter::headerSizeWithoutTempo);
        TestFiles::save(TestFiles::scratch("killed-junk-copy.wav"), bytes);
    }
    const auto back = WAVFile::read(TestFiles::scratch("killed-junk-copy.wav"));
    ASSERT_EQ(back.info.frames, 4);
    EXPECT_EQ(back.channels[0][0], float(0x4E554A) / 8388608.0f);  // "JUN", little-endian
}

// Integer samples sit left-justified in the slot the block align gives: 20 bits in 3 bytes,
// 24 bits in 4.
TEST(WAVReader, SamplesSitInTheSlotTheBlockAlignGives) {
    struct Case {
        int bits;
        int slot;
        std::vector<uint8_t> samples;
    } cases[] = {
        {20, 3, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}},
        {24, 4, {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xC0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        Riff riff;
        riff.fmt(1, 2, 48000, c.bits);
        riff.data[12 + 8 + 12] = uint8_t(2 * c.slot);  // block align
        riff.chunk("data", c.samples);
        const auto contents = readOf(riff);
        ASSERT_EQ(contents.info.frames, 1);
        EXPECT_EQ(contents.info.bitsPerSample, c.bits);
        EXPECT_EQ(contents.channels[0][0], 0.5f);
        EXPECT_EQ(contents.channels[1][0], -0.5f);
    }
}

TEST(WAVReader, EmptyDataChunkFollowedByAChunkStaysEmpty) {
    Riff riff;
    riff.fmt(1, 1, 8000, 16).chunk("data", {}).chunk("LIST", {'I', 'N', 'F', 'O'});
    const uint32_t riffSize = uint32_t(riff.data.size() - 8);   // a finished file says how long it is
    std::memcpy(riff.data.data() + 4, &riffSize, 4);
    EXPECT_EQ(infoOf(riff).frames, 0);
    Riff bare;
    bare.fmt(1, 1, 8000, 16).chunk("data", {});
    EXPECT_EQ(infoOf(bare).frames, 0);
}

TEST(WAVReader, RefusesWithTheExactTexts) {
    auto textOf = [](const std::vector<uint8_t>& bytes) -> std::string {
        try {
            WAVFile::info(bytes.data(), bytes.size(), "/songs/x/in.wav");
        } catch (const WAVError& e) {
            return e.what();
        }
        return "read";
    };
    auto riff = [](auto build) {
        Riff r;
        build(r);
        return r.data;
    };
    const std::string notWAV = "in.wav is not a WAV file";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string text;
    } cases[] = {
        {"empty", {}, notWAV},
        {"text", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '\n'}, notWAV},
        {"RIFF but not WAVE", riff([](Riff& r) { r.data[8] = 'A'; }), notWAV},
        {"no data", riff([](Riff& r) { r.fmt(1, 1, 8000, 16); }), notWAV},
        {"no fmt", riff([](Riff& r) { r.chunk("data", {0, 0}); }), notWAV},
        {"no channels", riff([](Riff& r) { r.fmt(1, 0, 8000, 16).chunk("data", {}); }), notWAV},
        {"no rate", riff([](Riff& r) { r.fmt(1, 1, 0, 16).chunk("data", {}); }), notWAV},
        {"short fmt", riff([](Riff& r) { r.chunk("fmt ", std::vector<uint8_t>(14, 1)).chunk("data", {}); }),
         "unsupported WAV: short fmt chunk"},
        {"8-bit", riff([](Riff& r) { r.fmt(1, 1, 8000, 8).chunk("data", {}); }), "unsupported WAV: 8-bit PCM"},
        {"64-bit float", riff([](Riff& r) { r.fmt(3, 1, 8000, 64).chunk("data", {}); }),
         "unsupported WAV: 64-bit float"},
        {"16-bit float", riff([](Riff& r) { r.fmt(3, 1, 8000, 16).chunk("data", {}); }),
         "unsupported WAV: 16-bit float"},
        {"adpcm", riff([](Riff& r) { r.fmt(2, 1, 8000, 4).chunk("data", {}); }), "unsupported WAV: format tag 2"},
        // A format chunk claiming more than the file holds is not read past the end.
        {"fmt past the end", riff([](Riff& r) { r.chunk("data", {}).chunk("fmt ", std::vector<uint8_t>(16, 1), 4000); }),
         notWAV},
    };
    for (const Case& c : cases) EXPECT_EQ(textOf(c.bytes), c.text) << c.name;
}

TEST(WAVReader, MissingFilePassesTheSystemErrorOn) {
    EXPECT_THROW(WAVFile::read(TestFiles::scratch("absent.wav")), std::system_error);
}

// Broken files from elsewhere: every truncation and many corruptions of a real file either read or
// fail with a WAVError, and never read past the bytes they were given.
TEST(WAVReader, DamagedFilesFailCleanly) {
    const auto url = TestFiles::scratch("damaged-source.wav");
    WAVFile::write(url, {std::vector<float>(40, 0.5f), std::vector<float>(40, -0.5f)}, 48000, 7, WAVTempo{120, 4, 4});
    const std::vector<uint8_t> good = TestFiles::bytes(url);

    auto readCopy = [](std::vector<uint8_t> bytes) {
        // An exact-size heap copy, so a read past the end is caught by the sanitizers.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() + 1]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        try {
            const auto contents = WAVFile::read(exact.get(), bytes.size(), "damaged.wav");
            for (const auto& channel : contents.channels) EXPECT_EQ(int64_t(channel.size()), contents.info.frames);
        } catch (const WAVError&) {
        }
    };
    for (size_t length = 0; length <= good.size(); ++length)
        readCopy(std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(length)));

    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = good;
        const int flips = 1 + int(next() % 6);
        for (int i = 0; i < flips; ++i) {
            // Aim at the headers, where sizes and formats live.
            const size_t at = next() % 2 ? next() % 700 : next() % bytes.size();
            bytes[std::min(at, bytes.size() - 1)] = uint8_t(next() >> 24);
        }
        readCopy(bytes);
    }
}

// Reading a file a block at a time: ranges that start inside a block, cross block boundaries (the
// reader's blocks are 64 kB, 7281 frames here) or run past the end give the samples a whole read gives.
TEST(WAVReader, BlockReadsGiveTheWholeReadsSamples) {
    const auto url = TestFiles::scratch("blocks.wav");
    constexpr int64_t frames = 50000;
    // Whole 24-bit values, so every sample reads back exactly.
    const auto value = [](int64_t i, int c) { return float((i * 7 + c * 1000) % 100000 - 50000) / 8388608.0f; };
    std::vector<std::vector<float>> channels(3, std::vector<float>(frames));
    for (int c = 0; c < 3; ++c)
        for (int64_t i = 0; i < frames; ++i) channels[size_t(c)][size_t(i)] = value(i, c);
    WAVFile::write(url, channels, 48000);

    WAVFile::Reader reader(url);
    EXPECT_EQ(reader.info().frames, frames);
    struct Case { int64_t at, count; int channel; int64_t expected; };
    const Case cases[] = {
        {0, frames, 0, frames},       // whole channel
        {7000, 1000, 2, 1000},        // across the first block boundary
        {7281, 7281, 1, 7281},        // exactly one block, starting on a boundary
        {49990, 100, 1, 10},          // past the end: what is there
        {frames, 5, 0, 0},            // at the end
        {-1, 5, 0, 0},                // before the start
        {0, 5, 3, 0},                 // no such channel
        {10, 0, 0, 0},                // nothing asked
    };
    for (const Case& k : cases) {
        std::vector<float> out(size_t(std::max<int64_t>(k.count, 0)) + 1, 9.0f);
        EXPECT_EQ(reader.read(k.at, k.count, k.channel, out.data()), k.expected) << k.at << " " << k.count;
        for (int64_t i = 0; i < k.expected; ++i)
            ASSERT_EQ(out[size_t(i)], value(k.at + i, k.channel)) << k.at << " + " << i;
        EXPECT_EQ(out[size_t(k.expected)], 9.0f) << "wrote past what it read";
    }

    std::vector<std::vector<float>> all(3, std::vector<float>(20000));
    const std::vector<float*> pointers{all[0].data(), all[1].data(), all[2].data()};
    EXPECT_EQ(reader.read(35000, 20000, pointers.data()), 15000);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(all[size_t(c)][0], value(35000, c));
        EXPECT_EQ(all[size_t(c)][14999], value(frames - 1, c));
    }
}

// A file cut short after it was opened is a damaged file, not silence handed out as samples.
TEST(WAVReader, FileCutShortWhileOpenFailsTheRead) {
    const auto url = TestFiles::scratch("shrinks.wav");
    WAVFile::write(url, {std::vector<float>(20000, 0.5f)}, 48000);
    WAVFile::Reader reader(url);
    std::filesystem::resize_file(url, 1000);
    std::vector<float> out(20000);
    EXPECT_THROW(reader.read(0, 20000, 0, out.data()), WAVError);
}

TEST(WAVReader, FloatSamplesThatAreNotNumbersAreReadAsSilenceAndCounted) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<std::vector<float>> written{{0.5f, nan, -0.25f, inf, 0.125f}, {-inf, 0.75f, nan, 1.0f, -0.5f}};
    const std::vector<std::vector<float>> expected{{0.5f, 0, -0.25f, 0, 0.125f}, {0, 0.75f, 0, 1.0f, -0.5f}};
    const auto url = TestFiles::scratch("not-numbers.wav");
    NotNumberAudio::writeFloatWAV(url, written, 8000);

    const WAVFile::Contents whole = WAVFile::read(url);
    EXPECT_EQ(whole.channels, expected);
    EXPECT_EQ(whole.notNumbers, 4);
    const auto bytes = TestFiles::bytes(url);
    EXPECT_EQ(WAVFile::read(bytes.data(), bytes.size(), url).notNumbers, 4);

    // Read a block at a time, one channel alone: the reader counts what it has decoded so far.
    WAVFile::Reader reader(url);
    std::vector<float> left(5);
    EXPECT_EQ(reader.read(0, 2, 0, left.data()), 2);
    EXPECT_EQ(reader.notNumbers(), 1);
    EXPECT_EQ(reader.read(2, 3, 0, left.data() + 2), 3);
    EXPECT_EQ(reader.notNumbers(), 2);
    EXPECT_EQ(left, expected[0]);

    // Integer files hold no such samples; the count stays 0.
    const auto pcm = TestFiles::scratch("not-numbers-pcm.wav");
    WAVFile::write(pcm, expected, 8000);
    EXPECT_EQ(WAVFile::read(pcm).notNumbers, 0);
}

namespace {

// Bytes that exercise every bit of a slot: a counter mixed so neighbouring slots differ, with
// float slots that are now and then NaN or infinite.
std::vector<uint8_t> slotBytes(size_t count, int width, bool isFloat) {
    std::vector<uint8_t> bytes(count * size_t(width));
    uint32_t s = 0x12345678u;
    for (size_t i = 0; i < count; ++i) {
        s = s * 1664525u + 1013904223u;
        uint32_t word = s;
        if (isFloat && i % 7 == 3) word = (i % 2) ? 0x7FC00001u : 0xFF800000u;
        for (int b = 0; b < width; ++b) bytes[i * size_t(width) + size_t(b)] = uint8_t(word >> (8 * b));
    }
    return bytes;
}

// What slot `p` holds, byte by byte, at 2^(8·width − 1) per full scale; NaN and infinities as 0.
float slotValue(const uint8_t* p, int width, bool isFloat) {
    uint32_t word = 0;
    for (int b = 0; b < width; ++b) word |= uint32_t(p[b]) << (8 * b);
    if (isFloat) {
        float x;
        std::memcpy(&x, &word, 4);
        return std::isfinite(x) ? x : 0.0f;
    }
    const int shift = 32 - 8 * width;
    return float(double(int32_t(word << shift) >> shift) / double(uint64_t(1) << (8 * width - 1)));
}

} // namespace

// Every sample format the reader takes, at every channel count up to eight and at lengths that
// end inside a block, on one and across several: from memory (where the data chunk ends the
// buffer, so the last sample is its last bytes) and from a file a block at a time.
TEST(WAVReader, EveryFormatAndChannelCountDecodesEachSlot) {
    struct Format { int tag, bits; };
    const Format formats[] = {{1, 16}, {1, 24}, {1, 32}, {3, 32}};
    const auto url = TestFiles::scratch("every-format.wav");
    for (const Format& f : formats)
        for (int channels = 1; channels <= 8; ++channels) {
            const int width = f.bits / 8;
            const bool isFloat = f.tag == 3;
            const size_t blockFrames = 65536 / size_t(channels * width);
            for (size_t frames : {size_t(1), size_t(3), size_t(5), blockFrames - 1, blockFrames + 3, 3 * blockFrames + 1}) {
                SCOPED_TRACE(std::to_string(f.bits) + (isFloat ? "-bit float, " : "-bit, ") + std::to_string(channels) +
                             " channels, " + std::to_string(frames) + " frames");
                const std::vector<uint8_t> data = slotBytes(frames * size_t(channels), width, isFloat);
                Riff riff;
                riff.fmt(f.tag, channels, 48000, f.bits).chunk("data", data, -1, false);
                TestFiles::save(url, riff.data);
                const WAVFile::Contents fromMemory = readOf(riff);
                const WAVFile::Contents fromFile = WAVFile::read(url);
                ASSERT_EQ(fromMemory.channels.size(), size_t(channels));
                ASSERT_EQ(fromFile.channels.size(), size_t(channels));
                int64_t notNumbers = 0;
                for (int c = 0; c < channels; ++c) {
                    ASSERT_EQ(fromMemory.channels[size_t(c)].size(), frames);
                    ASSERT_EQ(fromFile.channels[size_t(c)].size(), frames);
                    for (size_t k = 0; k < frames; ++k) {
                        const uint8_t* slot = data.data() + (k * size_t(channels) + size_t(c)) * size_t(width);
                        const float expected = slotValue(slot, width, isFloat);
                        ASSERT_EQ(fromMemory.channels[size_t(c)][k], expected) << "channel " << c << ", frame " << k;
                        ASSERT_EQ(fromFile.channels[size_t(c)][k], expected) << "channel " << c << ", frame " << k;
                        if (isFloat) {
                            float x;
                            std::memcpy(&x, slot, 4);
                            notNumbers += !std::isfinite(x);
                        }
                    }
                }
                EXPECT_EQ(fromMemory.notNumbers, notNumbers);
                EXPECT_EQ(fromFile.notNumbers, notNumbers);
            }
        }
}
