/*
 * Writes small WAV files into a scratch folder, reads them back as raw bytes and compares them
 * with literal offsets, sizes and sample values, so the 24-bit layout is pinned independently of
 * the reader. Two ways of writing are exercised: a WAVWriter fed by append and closed by finish or
 * by leaving its scope, and the one-call WAVFile::write, which takes one buffer per channel.
 * WAVWriter::sampleValue serves as the reference for stored samples once the first test has
 * checked it against a table. Other tests cover refused arguments, failing writes, page cache use
 * and memory growth, the last two through Linux interfaces.
 */
#include "RuruvavOzed/Song/WAVError.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "RuruvavOzed/Song/WAVWriter.h"
#include "RuruvavOzed/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <limits>
#include <vector>

using namespace RuruvavOzed;
using TestFiles::u16;
using TestFiles::u32;

// The values at the edges of the conversion, as sampleValue gives them and as they land in the
// file from one buffer and from two channels (the writer's vector loops, four samples at a time).
TEST(WAVWriter, SampleConversionRoundsHalvesAwayAndClamps) {
    // One step of a 24-bit sample, 2^-23. Multiplying by a power of two is exact, so a case such
    // as 2.5f * lsb reaches the conversion as a true half. Its expected 3 rules out rounding to
    // even, which would give 2.
    constexpr float lsb = 1.0f / 8388608.0f;
    constexpr float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float denormal = std::numeric_limits<float>::denorm_min();
    struct Case {
        float in;
        int32_t out;
    } cases[] = {
        {1.0f, 8388607},
        {std::nextafter(1.0f, 0.0f), 8388607},   // 8388607.5 before the clamp
        {std::nextafter(1.0f, 2.0f), 8388607},
        {1.5f, 8388607},
        {-1.0f, -8388608},
        {std::nextafter(-1.0f, 0.0f), -8388608},  // -8388607.5: away from zero
        {std::nextafter(-1.0f, -2.0f), -8388608},
        {-3.0f, -8388608},
        {std::numeric_limits<float>::max(), 8388607},
        {-std::numeric_limits<float>::max(), -8388608},
        {0.5f, 4194304},
        {4194303.5f * lsb, 4194304},
        {4194304.5f * lsb, 4194305},
        {-4194303.5f * lsb, -4194304},
        {-4194304.5f * lsb, -4194305},
        {8388606.5f * lsb, 8388607},
        {0.5f * lsb, 1},
        {-0.5f * lsb, -1},
        {2.5f * lsb, 3},
        {-2.5f * lsb, -3},
        {std::nextafter(0.5f, 0.0f) * lsb, 0},   // a half in float arithmetic would make it 1
        {std::nextafter(-0.5f, 0.0f) * lsb, 0},
        {0.0f, 0},
        {-0.0f, 0},
        {denormal, 0},
        {-denormal, 0},
        {std::numeric_limits<float>::min(), 0},
        {nan, 0},
        {-nan, 0},
        {inf, 8388607},
        {-inf, -8388608},
    };
    // The 31 cases end three past a multiple of four, so the mono file also covers the samples
    // left after the last full group.
    std::vector<float> samples;
    for (const Case& c : cases) {
        EXPECT_EQ(WAVWriter::sampleValue(c.in), c.out) << c.in;
        samples.push_back(c.in);
    }
    // Reads the k-th sample of a file without a tempo chunk. The three little-endian bytes go into
    // the top of a 32-bit word, and the signed shift down by 8 extends the sign: FF FF FF becomes
    // 0xFFFFFF00, then -1.
    const auto stored = [](const std::filesystem::path& url, size_t k) {
        const auto bytes = TestFiles::bytes(url);
        const size_t at = size_t(WAVWriter::headerSizeWithoutTempo) + k * 3;
        return int32_t(uint32_t(bytes[at]) << 8 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 24) >> 8;
    };
    const auto mono = TestFiles::scratch("edges-mono.wav");
    const auto stereo = TestFiles::scratch("edges-stereo.wav");
    {
        // No finish call here: leaving the scope has to complete the file before stored reads it.
        WAVWriter writer(mono, 48000, 1, 0, std::nullopt, "");
        writer.append(samples);
    }
    // The cases in the left channel, backwards in the right.
    const std::vector<float> backwards(samples.rbegin(), samples.rend());
    ASSERT_EQ(WAVFile::write(stereo, {samples, backwards}, 48000), int64_t(samples.size()));
    const size_t n = std::size(cases);
    // Sample 2k of the stereo file is the left channel and 2k + 1 the right. With the right
    // channel reversed, swapped or shifted channels give a mismatch.
    for (size_t k = 0; k < n; ++k) {
        EXPECT_EQ(stored(mono, k), cases[k].out) << cases[k].in;
        EXPECT_EQ(stored(stereo, 2 * k), cases[k].out) << cases[k].in;
        EXPECT_EQ(stored(stereo, 2 * k + 1), cases[n - 1 - k].out) << cases[n - 1 - k].in;
    }
}

TEST(WAVWriter, HeaderLayoutWithAndWithoutTempo) {
    const auto plain = TestFiles::scratch("plain.wav");
    const auto timed = TestFiles::scratch("timed.wav");
    {
        WAVWriter w(plain, 44100, 1, 0, std::nullopt, "");
        // The 654 bytes are 12 for RIFF and WAVE, 610 for bext, 24 for fmt and 8 for the data
        // chunk's own header. The data size is the last field, hence the offset four lower.
        EXPECT_EQ(w.headerSize(), 654);
        EXPECT_EQ(w.dataSizeOffset(), 650);
        EXPECT_EQ(w.finish(), 0);
    }
    {
        WAVWriter w(timed, 48000, 2, 0, WAVTempo{120, 6, 8}, "");
        // A tempo adds an acid chunk of 8 + 24 bytes ahead of the data chunk, which moves every
        // later offset by 32.
        EXPECT_EQ(w.headerSize(), 686);
        EXPECT_EQ(w.dataSizeOffset(), 682);
        w.finish();
    }
    const auto p = TestFiles::bytes(plain);
    ASSERT_EQ(p.size(), 654u);
    EXPECT_EQ(std::string(p.begin() + 646, p.begin() + 650), "data");
    // The RIFF size leaves out its own first eight bytes: 654 - 8 = 646.
    EXPECT_EQ(u32(p, 4), 646u);
    EXPECT_EQ(u32(p, 650), 0u);
    EXPECT_EQ(std::string(p.begin() + 12, p.begin() + 16), "bext");
    EXPECT_EQ(u32(p, 16), 602u);
    EXPECT_EQ(std::string(p.begin() + 276, p.begin() + 289), "Oxbane Studio");
    EXPECT_EQ(u16(p, 366), 1);
    EXPECT_EQ(u16(p, 630), 1);
    EXPECT_EQ(u32(p, 634), 44100u);
    // One channel of three-byte samples makes a frame of 3 bytes, so the byte rate is 44100 * 3 =
    // 132300.
    EXPECT_EQ(u32(p, 638), 44100u * 3);
    EXPECT_EQ(u16(p, 642), 3);
    EXPECT_EQ(u16(p, 644), 24);

    const auto t = TestFiles::bytes(timed);
    ASSERT_EQ(t.size(), 686u);
    EXPECT_EQ(u32(t, 4), 678u);
    EXPECT_EQ(std::string(t.begin() + 646, t.begin() + 650), "acid");
    EXPECT_EQ(u32(t, 650), 24u);
    EXPECT_EQ(u16(t, 658), 60);
    EXPECT_EQ(u16(t, 660), 0x8000);
    // The last member of WAVTempo is stored ahead of the middle one. A signature with two
    // different numbers is needed to notice them changing places.
    EXPECT_EQ(u16(t, 670), 8);
    EXPECT_EQ(u16(t, 672), 6);
    float bpm;
    // Offset 674 is not a multiple of four, so the float is copied out rather than read through a
    // cast pointer.
    std::memcpy(&bpm, t.data() + 674, 4);
    EXPECT_EQ(bpm, 120.0f);
    EXPECT_EQ(std::string(t.begin() + 678, t.begin() + 682), "data");
}

TEST(WAVWriter, OddDataGetsPadByteAndSizesAgree) {
    const auto url = TestFiles::scratch("odd.wav");
    WAVWriter w(url, 48000, 1, 0, std::nullopt, "");
    w.append(std::vector<float>{0.5f, -0.5f, 1.0f});
    // finish returns frames, not bytes or samples; in mono the three samples are three frames.
    EXPECT_EQ(w.finish(), 3);
    const auto b = TestFiles::bytes(url);
    // Three samples take 9 bytes, and chunks must end on an even offset, so a zero byte follows.
    // The data size stays 9, while the RIFF size counts the pad: 654 + 10 - 8 = 656.
    ASSERT_EQ(b.size(), 654u + 10);
    EXPECT_EQ(u32(b, 650), 9u);
    EXPECT_EQ(u32(b, 4), 654u + 10 - 8);
    EXPECT_EQ(b.back(), 0);
    // 0.5 is 0x400000, little-endian.
    EXPECT_EQ(b[654], 0x00);
    EXPECT_EQ(b[655], 0x00);
    EXPECT_EQ(b[656], 0x40);
}

TEST(WAVWriter, AcidBeatsAreCountedAtFinish) {
    struct Case {
        double bpm;
        int64_t frames;
        uint32_t beats;
    } cases[] = {{120, 96000, 4}, {120, 0, 0}, {120, 12000, 1}, {90, 48000, 2}};
    // Beats are frames / 48000 * bpm / 60. 12000 frames at 120 are half a beat and expect 1; 48000
    // frames at 90 are one and a half and expect 2, so the count must not be truncated or rounded
    // down at a half.
    for (const Case& c : cases) {
        const auto url = TestFiles::scratch("beats.wav");
        WAVWriter w(url, 48000, 1, 0, WAVTempo{c.bpm, 4, 4}, "");
        w.append(std::vector<float>(size_t(c.frames), 0.0f));
        w.finish();
        EXPECT_EQ(u32(TestFiles::bytes(url), 666), c.beats) << c.bpm << " " << c.frames;
    }
}

TEST(WAVWriter, BextTimeReferenceAndDate) {
    const auto url = TestFiles::scratch("bext.wav");
    struct Case {
        int64_t in;
        uint64_t out;
    } cases[] = {{-5, 0}, {0, 0}, {48000, 48000}, {0x123456789LL, 0x123456789ULL}};
    // A negative position is stored as 0. The last case needs more than 32 bits: the low word
    // 0x23456789 comes first at 358, the high word 1 follows at 362.
    for (const Case& c : cases) {
        { WAVWriter(url, 48000, 1, c.in, std::nullopt, ""); }
        const auto b = TestFiles::bytes(url);
        EXPECT_EQ(u32(b, 358) | uint64_t(u32(b, 362)) << 32, c.out);
    }
    // tm counts months from 0, so 1 is February, and tm_isdst of -1 leaves daylight saving to
    // mktime. mktime reads the fields as local time, so the writer has to format local time too
    // for the test to hold in any zone.
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 1;
    when.tm_mday = 29;
    when.tm_hour = 7;
    when.tm_min = 5;
    when.tm_sec = 9;
    when.tm_isdst = -1;
    const auto date = std::chrono::system_clock::from_time_t(std::mktime(&when));
    { WAVWriter(url, 48000, 1, 0, std::nullopt, "", date); }
    const auto b = TestFiles::bytes(url);
    // Ten characters of date and eight of time are adjacent fields, with no separator or
    // terminator between them.
    EXPECT_EQ(std::string(b.begin() + 340, b.begin() + 358), "2024-02-2907:05:09");
}

TEST(WAVWriter, DescriptionIsCutOnCharacterBoundaries) {
    const auto url = TestFiles::scratch("desc.wav");
    // The temporary writer is destroyed at the end of its statement, so the file is complete when
    // it is read. The result is the whole 256-byte field, including its zero padding.
    auto field = [&](const std::string& text) {
        { WAVWriter(url, 48000, 1, 0, std::nullopt, text); }
        const auto b = TestFiles::bytes(url);
        return std::string(b.begin() + 20, b.begin() + 276);
    };
    EXPECT_EQ(field("take 1"), std::string("take 1") + std::string(250, '\0'));
    // A text that fills the field leaves no terminating zero, so a reader must stop at 256 bytes
    // by itself.
    EXPECT_EQ(field(std::string(300, 'x')), std::string(256, 'x'));
    // "é" is two bytes; its second byte would be byte 257, so the character goes.
    EXPECT_EQ(field(std::string(255, 'x') + "é"), std::string(255, 'x') + '\0');
    // Here the two-byte character ends exactly at byte 256 and is kept.
    EXPECT_EQ(field(std::string(254, 'x') + "é"), std::string(254, 'x') + "é");
}

TEST(WAVWriter, FinishTwiceAndReleaseLeaveCompleteFiles) {
    const auto url = TestFiles::scratch("twice.wav");
    WAVWriter w(url, 48000, 2, 0, std::nullopt, "");
    w.append(std::vector<float>(20, 0.25f));
    EXPECT_EQ(w.finish(), 10);
    const auto first = TestFiles::bytes(url);
    // A second finish must change nothing: same count, same bytes, no extra padding and no doubled
    // sizes.
    EXPECT_EQ(w.finish(), 10);
    EXPECT_EQ(TestFiles::bytes(url), first);

    const auto released = TestFiles::scratch("released.wav");
    {
        // Never finished explicitly, so the destructor has to fill in the sizes. 20 samples in two
        // channels are 10 frames, or 60 bytes, stored at 682 because of the tempo chunk.
        WAVWriter r(released, 48000, 2, 0, WAVTempo{120, 4, 4}, "");
        r.append(std::vector<float>(20, 0.25f));
    }
    const auto info = WAVFile::info(released);
    EXPECT_EQ(info.frames, 10);
    EXPECT_EQ(u32(TestFiles::bytes(released), 682), 60u);
}

// A take written behind: what has reached the disk leaves the page cache as the take goes on,
// and the file reads back whole.
TEST(WAVWriter, ATakeWrittenBehindLeavesWhatReachedTheDiskOutOfTheCache) {
    const auto url = TestFiles::scratch("behind.wav");
    constexpr int64_t stretch = WAVWriter::recordingStretch;
    // Values run from -4095/8192 to 4095/8192, all exact in 24 bits, so the read-back can be
    // compared with != and no tolerance. The period of 8191 does not divide evenly into the
    // 4096-sample blocks, so a lost or repeated block shows.
    const auto value = [](int64_t frame) { return float(frame % 8191 - 4095) / 8192.0f; };
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    // Pages of the take's second and third stretches in the page cache.
    const auto cached = [&] {
        const int fd = ::open(url.c_str(), O_RDONLY | O_CLOEXEC);
        const size_t bytes = size_t(3 * stretch);
        // mincore reports on the page cache for a shared file mapping. The mapping is never read
        // from, since touching a page would bring it into the cache and spoil the count.
        void* mapped = fd < 0 ? MAP_FAILED : ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, 0);
        if (fd >= 0) ::close(fd);
        if (mapped == MAP_FAILED) return std::ptrdiff_t(-1);
        // One byte per page; mincore also fills one for a partial last page, so the stretch has to
        // be a whole number of pages.
        std::vector<unsigned char> resident(bytes / page);
        const int status = ::mincore(mapped, bytes, resident.data());
        ::munmap(mapped, bytes);
        // -1 is not 0, so a failed probe makes the test fail instead of passing as an empty cache.
        if (status != 0) return std::ptrdiff_t(-1);
        // Skips the entries of the first stretch, which holds the header. Only the low bit of an
        // entry tells whether the page is resident.
        return std::count_if(resident.begin() + std::ptrdiff_t(size_t(stretch) / page), resident.end(),
                             [](unsigned char r) { return (r & 1) != 0; });
    };
    int64_t frames = 0;
    {
        WAVWriter w(url, 48000, 1, 0, WAVTempo{120, 4, 4}, "");
        w.writeBehind(stretch);
        std::vector<float> block(4096);
        // Takes a byte count and writes the mono frames that fit, three bytes each. frames carries
        // on between calls, so the pattern runs unbroken through the whole take.
        const auto append = [&](int64_t bytes) {
            for (const int64_t end = frames + bytes / 3; frames < end;) {
                const size_t n = size_t(std::min<int64_t>(int64_t(block.size()), end - frames));
                for (size_t i = 0; i < n; ++i) block[i] = value(frames + int64_t(i));
                w.append(std::span<const float>(block.data(), n));
                frames += int64_t(n);
            }
        };
        append(3 * stretch);
        // The disk keeps up: all of that has landed before the take goes on.
        const int fd = ::open(url.c_str(), O_RDONLY | O_CLOEXEC);
        // Dirty pages belong to the file, not to the descriptor that wrote them, so syncing
        // through this second descriptor also covers what the writer has written.
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::fdatasync(fd), 0);
        ::close(fd);
        // The write-behind's thread drops it at a round after that; each stretch more wakes it.
        std::ptrdiff_t left = cached();
        // Stops at the first look that finds nothing cached. Otherwise it tries up to 64 stretches
        // with 50 looks of 10 ms each, about half a minute at worst.
        for (int more = 0; left != 0 && more < 64; ++more) {
            append(stretch);
            for (int look = 0; look < 50 && (left = cached()) != 0; ++look)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(left, 0) << "pages of the take's second and third stretches, on the disk, still in the cache";
        EXPECT_EQ(w.finish(), frames);
    }
    const auto samples = WAVFile::read(url).channels.at(0);
    ASSERT_EQ(int64_t(samples.size()), frames);
    size_t wrong = 0;
    // Counting mismatches keeps a damaged take to one failure instead of one per sample.
    for (size_t k = 0; k < samples.size(); ++k) wrong += samples[k] != value(int64_t(k));
    EXPECT_EQ(wrong, 0u);
}

TEST(WAVWriter, PartialFrameIsDroppedSoSizesMatchTheData) {
    const auto url = TestFiles::scratch("partial.wav");
    WAVWriter w(url, 48000, 2, 0, std::nullopt, "");
    // Three samples in stereo are one frame and a half. The 0.3 is dropped, leaving 6 bytes of
    // data, and the empty append adds nothing.
    w.append(std::vector<float>{0.1f, 0.2f, 0.3f});
    w.append(std::vector<float>{});
    EXPECT_EQ(w.finish(), 1);
    EXPECT_EQ(TestFiles::bytes(url).size(), 654u + 6);
}

TEST(WAVWriter, RefusesWhatTheHeaderCannotSay) {
    const auto url = TestFiles::scratch("refused.wav");
    // Gives the kind of the WAVError thrown, or -1 if nothing was thrown. Any other exception
    // passes through and fails the test.
    auto kindOf = [](auto make) {
        try {
            make();
        } catch (const WAVError& e) {
            return int(e.kind());
        }
        return -1;
    };
    const int unsupported = int(WAVError::Kind::unsupported);
    EXPECT_EQ(kindOf([&] { WAVWriter(url, 48000, 0, 0, std::nullopt, ""); }), unsupported);
    // The frame size is a 16-bit field: 21846 channels of three bytes need 65538, while 21845
    // would just fit with 65535.
    EXPECT_EQ(kindOf([&] { WAVWriter(url, 48000, 21846, 0, std::nullopt, ""); }), unsupported);
    EXPECT_EQ(kindOf([&] { WAVWriter(url, 0, 1, 0, std::nullopt, ""); }), unsupported);
    // 70000 does not fit the 16-bit signature field of the acid chunk either.
    EXPECT_EQ(kindOf([&] { WAVWriter(url, 48000, 1, 0, WAVTempo{120, 70000, 4}, ""); }), unsupported);
}

TEST(WAVWriter, CannotCreateNamesTheFile) {
    const auto url = TestFiles::scratch("no-such-folder") / "take.wav";
    try {
        WAVWriter(url, 48000, 1, 0, std::nullopt, "");
        FAIL() << "created a file in a missing folder";
    } catch (const WAVError& e) {
        EXPECT_EQ(e.kind(), WAVError::Kind::cannotCreate);
        // The message carries the file name alone, without the folders before it.
        EXPECT_STREQ(e.what(), "cannot create take.wav");
    }
}

TEST(WAVFileWrite, InterleavesChannelsAcrossBlocks) {
    const auto url = TestFiles::scratch("stereo.wav");
    const size_t frames = 65536 + 1000;   // crosses the interleaving block
    std::vector<std::vector<float>> channels(2, std::vector<float>(frames));
    // The channels differ in sign and period, so swapping them or slipping by a frame changes the
    // values.
    for (size_t k = 0; k < frames; ++k) {
        channels[0][k] = float(k % 1000) / 1000.0f;
        channels[1][k] = -float(k % 777) / 777.0f;
    }
    EXPECT_EQ(WAVFile::write(url, channels, 48000, 96000, WAVTempo{100, 3, 4}, "mix"), int64_t(frames));
    const auto back = WAVFile::read(url);
    ASSERT_EQ(back.channels.size(), 2u);
    ASSERT_EQ(back.channels[1].size(), frames);
    // Steps of 997 keep the check short, yet frame 65802 (66 * 997) still falls beyond the first
    // 65536.
    for (size_t c = 0; c < 2; ++c)
        for (size_t k = 0; k < frames; k += 997)
            EXPECT_EQ(back.channels[c][k], float(WAVWriter::sampleValue(channels[c][k])) / 8388608.0f);
    EXPECT_EQ(back.info.timeReference, 96000u);
}

TEST(WAVFileWrite, RefusesAChannelShorterThanTheFirst) {
    const auto url = TestFiles::scratch("short.wav");
    // Ten frames against nine: write must throw rather than read past the end of the second buffer
    // or pad it.
    std::vector<std::vector<float>> channels{std::vector<float>(10), std::vector<float>(9)};
    EXPECT_THROW(WAVFile::write(url, channels, 48000), WAVError);
}

TEST(WAVWriter, AFailingHeaderWriteIsPassedOn) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // Every write to /dev/full fails as on a full disk.
    EXPECT_THROW(WAVWriter("/dev/full", 48000, 1, 0, std::nullopt, ""), std::system_error);
}

namespace {
// Kilobytes of /proc/self/status's `field`.
long statusKB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // Matches the field at the start of a line. stol skips the blanks and stops at the unit, so
    // "VmRSS:   5120 kB" gives 5120; a missing field gives -1.
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    return -1;
}
} // namespace

// A long mono take goes to disk a block at a time: writing it needs no second copy of it.
TEST(WAVFileWrite, ALongMonoTakeIsWrittenWithoutACopyOfIt) {
    const std::vector<std::vector<float>> take{std::vector<float>(48000 * 120, 0.25f)};  // two minutes, 23 MB
    const auto url = TestFiles::scratch("long-mono.wav");
    // The temporary stream is flushed and closed at the end of this statement, so the reset takes
    // effect before the next reading. Without it, a higher peak from an earlier test would count
    // as growth.
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak resident size starts again from here
    // Taken after the take is allocated and filled, so its own memory is not part of the growth.
    const long before = statusKB("VmRSS:");
    ASSERT_GT(before, 0);
    WAVFile::write(url, take, 48000);
    const long growth = statusKB("VmHWM:") - before;
    // A second copy as floats would add 22500 kB and one as 24-bit samples 16875 kB, both far
    // above this limit.
    EXPECT_LT(growth, 4096) << "kB more resident while writing";
    EXPECT_EQ(WAVFile::info(url).frames, int64_t(take[0].size()));
}

// Every channel count up to eight, at lengths that end inside a group of four samples and around
// the writer's block: each sample sits in its own three bytes, as sampleValue gives it, whether
// the audio comes as one buffer per channel or interleaved in uneven pieces.
TEST(WAVFileWrite, EverySampleLandsInItsSlotAtEveryChannelCount) {
    const float specials[] = {1.0f, -1.0f, 1.5f, -1.5f, 0.5f / 8388608.0f, -0.5f / 8388608.0f, 1.5f / 8388608.0f,
                              std::nanf(""), INFINITY, -INFINITY, 0.25f, -0.0f};
    const auto sample = [&](size_t k, int c) {
        // c * 5 does not affect i % 5, so every fifth frame holds specials in all its channels, a
        // different one in each. The other values reach 2000/1999 either way, just past full
        // scale, so clamping is met there too.
        const size_t i = k * 13 + size_t(c) * 5;
        return i % 5 == 0 ? specials[i % std::size(specials)] : float(int(i % 4001) - 2000) / 1999.0f;
    };
    const auto planarURL = TestFiles::scratch("every-count-planar.wav");
    const auto piecesURL = TestFiles::scratch("every-count-pieces.wav");
    for (int channels = 1; channels <= 8; ++channels) {
        // The block in frames shrinks as channels are added: 131072 for one, 43690 for three,
        // 16384 for eight. The lengths below follow it to stay on either side of its edge.
        const size_t block = (size_t(1) << 17) / size_t(channels);
        for (size_t frames : {size_t(1), size_t(2), size_t(3), size_t(5), size_t(7), block - 1, block + 1, 2 * block + 3}) {
            SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(frames) + " frames");
            std::vector<std::vector<float>> planar(static_cast<size_t>(channels), std::vector<float>(frames));
            std::vector<float> interleaved(frames * size_t(channels));
            for (size_t k = 0; k < frames; ++k)
                for (int c = 0; c < channels; ++c)
                    planar[size_t(c)][k] = interleaved[k * size_t(channels) + size_t(c)] = sample(k, c);
            ASSERT_EQ(WAVFile::write(planarURL, planar, 48000), int64_t(frames));
            {
                // Pieces grow until the last is cut to what remains: 7 frames go in as 1, 5 and 1.
                WAVWriter writer(piecesURL, 48000, channels, 0, std::nullopt, "");
                // Whole frames a piece (a partial frame is dropped), 1, 5, 17, ... of them.
                for (size_t at = 0, piece = 1; at < frames; at += piece, piece = piece * 3 + 2)
                    writer.append(std::span<const float>(interleaved)
                                      .subspan(at * size_t(channels), std::min(piece, frames - at) * size_t(channels)));
                ASSERT_EQ(writer.finish(), int64_t(frames));
            }
            for (const auto& url : {planarURL, piecesURL}) {
                const auto bytes = TestFiles::bytes(url);
                const size_t start = size_t(WAVWriter::headerSizeWithoutTempo);
                const size_t dataBytes = frames * size_t(channels) * 3;
                // Both paths are reused for every length, and shorter files follow longer ones, so
                // the exact size check also requires that creating a writer discards the old
                // contents.
                ASSERT_EQ(TestFiles::u32(bytes, start - 4), dataBytes);
                ASSERT_EQ(bytes.size(), start + dataBytes + (dataBytes & 1));
                for (size_t k = 0; k < frames; ++k)
                    for (int c = 0; c < channels; ++c) {
                        const size_t at = start + (k * size_t(channels) + size_t(c)) * 3;
                        const int32_t stored = int32_t(uint32_t(bytes[at]) << 8 | uint32_t(bytes[at + 1]) << 16 |
                                                       uint32_t(bytes[at + 2]) << 24) >> 8;
                        ASSERT_EQ(stored, WAVWriter::sampleValue(sample(k, c))) << url << " channel " << c << ", frame " << k;
                    }
            }
        }
    }
}

TEST(WAVWriter, ChannelBuffersMustMatchTheFile) {
    const auto url = TestFiles::scratch("channel-buffers.wav");
    WAVWriter writer(url, 48000, 2, 0, std::nullopt, "");
    const std::vector<float> one(4, 0.5f);
    const float* buffers[] = {one.data()};
    EXPECT_THROW(writer.appendChannels(buffers, one.size()), WAVError);
    // The refused call must leave the writer usable and count no frames.
    EXPECT_EQ(writer.finish(), 0);
}
