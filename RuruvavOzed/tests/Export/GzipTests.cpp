/*
 * Checks gzip packing and unpacking from both sides: byte by byte against the format's header and
 * trailer, and against the gzip command line tool. Generated sample data is packed by one side and
 * unpacked by the other, and damaged copies of good streams must be refused with the right kind of
 * failure. The tests that need files share one scratch folder that is not emptied between runs.
 */
#include "RuruvavOzed/Export/Gzip.h"

#include "RuruvavOzed/tests/TestFiles.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace RuruvavOzed;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Repeatable data that compresses well, since it draws on few distinct characters. The index uses
// the generator's upper bits because the low bits of such a generator repeat after short cycles,
// and modulo 17 covers the 17 characters without reaching the terminating zero.
Bytes sample(std::size_t n) {
    Bytes b(n);
    std::uint32_t seed = 7;
    for (auto& x : b) {
        seed = seed * 1103515245u + 12345u;
        x = static_cast<std::uint8_t>("<Ableton><Track/>"[(seed >> 16) % 17]);
    }
    return b;
}

std::chrono::system_clock::time_point at(long long seconds) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
}

// Returns the kind of failure that unpacking raises. If nothing is thrown, ADD_FAILURE already
// fails the test, so the kind returned afterwards can't hide that, even where notGzip is the
// expected answer.
Gzip::Failure::Kind failureOf(const Bytes& b) {
    try {
        Gzip::decompress(b);
    } catch (const Gzip::Failure& f) {
        return f.kind();
    }
    ADD_FAILURE() << "no failure";
    return Gzip::Failure::Kind::notGzip;
}

} // namespace

TEST(Gzip, CRC32IsTheStandardOne) {
    // 0xCBF43926 is the published check value of CRC-32 for these nine digits.
    EXPECT_EQ(Gzip::crc32(bytesOf("123456789")), 0xCBF43926u);
    EXPECT_EQ(Gzip::crc32({}), 0u);
}

TEST(Gzip, HeaderAndTrailer) {
    const Bytes empty = Gzip::compress({}, at(1700000000));
    // 18 bytes is the least a gzip stream can have: a 10-byte header and an 8-byte trailer.
    ASSERT_GE(empty.size(), 18u);
    EXPECT_EQ(Bytes(empty.begin(), empty.begin() + 4), (Bytes{0x1F, 0x8B, 0x08, 0x00}));
    // The time is stored low byte first. The top byte is widened to unsigned before the shift,
    // because a byte of 128 or more shifted by 24 would not fit a signed int.
    EXPECT_EQ(empty[4] | (empty[5] << 8) | (empty[6] << 16) | (std::uint32_t(empty[7]) << 24), 1700000000u);
    EXPECT_EQ(empty[8], 0x00);
    EXPECT_EQ(empty[9], 0x03);
    // The trailer holds the CRC and the length of the unpacked data, both zero for empty input.
    EXPECT_EQ(Bytes(empty.end() - 8, empty.end()), Bytes(8, 0));
    EXPECT_TRUE(Gzip::decompress(empty).empty());

    // The time field is 32 bits unsigned. Times before 1970 or past 4294967295, such as
    // 5000000000, are written as 0, which in gzip means no time is given, instead of wrapping
    // round to a wrong date.
    const Bytes old = Gzip::compress(bytesOf("x"), at(-5));
    EXPECT_EQ(Bytes(old.begin() + 4, old.begin() + 8), Bytes(4, 0));
    const Bytes far = Gzip::compress(bytesOf("x"), at(5000000000LL));
    EXPECT_EQ(Bytes(far.begin() + 4, far.begin() + 8), Bytes(4, 0));
}

TEST(Gzip, RoundTripsAndPassesGzipItself) {
    const std::filesystem::path dir = std::filesystem::path(OXB_TEST_TMP) / "gzip";
    std::filesystem::create_directories(dir);
    for (std::size_t n : {std::size_t(0), std::size_t(1024), std::size_t(1025), std::size_t(300000)}) {
        SCOPED_TRACE(n);
        const Bytes data = sample(n);
        const Bytes packed = Gzip::compress(data, at(1700000000));
        EXPECT_EQ(Gzip::decompress(packed), data);

        const auto file = dir / ("data-" + std::to_string(n) + ".gz");
        TestFiles::save(file, packed);
        EXPECT_EQ(tooltest::runTool("gzip", {"-t", QString::fromStdString(file.string())}).exitCode, 0);
        const auto unpacked = tooltest::runTool("gzip", {"-dc", QString::fromStdString(file.string())});
        EXPECT_EQ(unpacked.exitCode, 0);
        EXPECT_EQ(Bytes(unpacked.output.begin(), unpacked.output.end()), data);
    }
}

TEST(Gzip, ReadsFilesWithNameAndComment) {
    const std::filesystem::path dir = std::filesystem::path(OXB_TEST_TMP) / "gzip";
    std::filesystem::create_directories(dir);
    const auto plain = dir / "named.txt";
    const Bytes data = sample(5000);
    TestFiles::save(plain, data);
    // -k keeps the input, -N stores its name in the header, and -f replaces a .gz left by an
    // earlier run, which would otherwise make gzip refuse.
    ASSERT_EQ(tooltest::runTool("gzip", {"-kf", "-N", QString::fromStdString(plain.string())}).exitCode, 0);
    Bytes packed = TestFiles::bytes(dir / "named.txt.gz");
    ASSERT_GT(packed.size(), 20u);
    EXPECT_EQ(packed[3] & 8, 8);  // FNAME present
    EXPECT_EQ(Gzip::decompress(packed), data);

    // Add a comment (and keep the name) by hand: FCOMMENT follows FNAME.
    std::size_t afterName = 10;
    // The name starts right after the 10 fixed header bytes and ends with a zero byte.
    while (packed[afterName] != 0)
        ++afterName;
    ++afterName;
    packed[3] |= 16;
    const std::string comment = "take 3";
    // begin() is taken afresh for each insert, since an insert may move the buffer and invalidate
    // older iterators.
    packed.insert(packed.begin() + static_cast<std::ptrdiff_t>(afterName), comment.begin(), comment.end());
    packed.insert(packed.begin() + static_cast<std::ptrdiff_t>(afterName + comment.size()), 0);
    EXPECT_EQ(Gzip::decompress(packed), data);
}

TEST(Gzip, RefusesWhatIsNotGzipOrDamaged) {
    const Bytes good = Gzip::compress(sample(2000), at(0));
    Bytes wrongMethod = good;
    // Byte 2 is the compression method, and 8 (deflate) is the only one accepted here.
    wrongMethod[2] = 0x07;
    Bytes badSize = good;
    // The last byte is the highest of the stored length, so flipping its low bit makes the claim
    // 2000 + 16777216 bytes.
    badSize[badSize.size() - 1] ^= 0x01;
    Bytes badCRC = good;
    // Eight bytes from the end is the first byte of the CRC; the length stays right, so only the
    // checksum can reveal this damage.
    badCRC[badCRC.size() - 8] ^= 0x01;
    Bytes badBody = good;
    // With no name in the header the compressed data starts at byte 10, so byte 12 lies inside it.
    badBody[12] ^= 0xFF;
    Bytes runaway = good;
    runaway[3] = 8;  // a name that never ends
    std::fill(runaway.begin() + 10, runaway.end(), 1);
    Bytes hugeClaim = Gzip::compress(sample(100), at(0));
    for (int i = 1; i <= 4; ++i)
        hugeClaim[hugeClaim.size() - std::size_t(i)] = 0xFF;  // claims 4 GiB

    // One byte short of the smallest possible stream, and the second byte is not the 0x8B of the
    // signature.
    EXPECT_EQ(failureOf(Bytes(17, 0x1F)), Gzip::Failure::Kind::notGzip);
    EXPECT_EQ(failureOf(wrongMethod), Gzip::Failure::Kind::notGzip);
    EXPECT_EQ(failureOf(badSize), Gzip::Failure::Kind::corrupt);
    EXPECT_EQ(failureOf(badCRC), Gzip::Failure::Kind::corrupt);
    EXPECT_EQ(failureOf(badBody), Gzip::Failure::Kind::corrupt);
    EXPECT_EQ(failureOf(runaway), Gzip::Failure::Kind::corrupt);
    EXPECT_EQ(failureOf(hugeClaim), Gzip::Failure::Kind::corrupt);
    EXPECT_STREQ(Gzip::Failure(Gzip::Failure::Kind::notGzip).what(), "Not a gzip file.");
    EXPECT_STREQ(Gzip::Failure(Gzip::Failure::Kind::corrupt).what(), "The gzip data is damaged.");
}
