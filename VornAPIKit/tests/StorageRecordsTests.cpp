/*
 * Checks how storage reports, their short summaries and their rows and warnings are read from
 * JSON, worked out and written again. Byte counts pass through one clamping step into 0 to the
 * largest int64_t, and the bucket maps, quota, free space, percent and level build on those
 * clamped values. Reading is lenient almost throughout, falling back to zeros or empty lists; the
 * allowance and the per-file limit are the exception and must be present as numbers. The last test
 * pipes written records through a Python process, so it needs the interpreter named by the build,
 * while the others run in-process.
 */
#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Models/StorageRecords.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <limits>

using namespace VornAPIKit;

namespace {

// The ceiling to which oversized counts are clamped, 9223372036854775807.
constexpr int64_t largest = std::numeric_limits<int64_t>::max();

// Throws DecodingError when the text lacks a required member, so callers expecting failure must
// catch it.
StorageUsage usage(const char *json)
{
    return JSONDecoder::decode<StorageUsage>(QByteArray(json));
}

// A missing map still yields all six bucket keys with the value 0, which makes this the expected
// value wherever a bucket map could not be read.
StorageBucketCounts zeros()
{
    return StorageBytes::buckets(std::nullopt);
}

// The key has to be one of the six raw values: operator[] would insert an unknown one as a seventh
// entry, and the result would no longer equal a decoded map.
StorageBucketCounts withBucket(const char *key, int64_t value)
{
    StorageBucketCounts counts = zeros();
    counts[QString::fromUtf8(key)] = value;
    return counts;
}

} // namespace

// The raw values are keys on the wire, so their spelling and the order of allStorageBuckets are
// both pinned. Lookup is exact: a capital, a trailing space or a hyphen in place of the underscore
// finds nothing.
TEST(StorageRecords, BucketsRoundTripTheirExactRawValues)
{
    QStringList raw;
    for (StorageBucket bucket : allStorageBuckets) {
        raw << storageBucketRawValue(bucket);
        EXPECT_EQ(storageBucketFromRaw(storageBucketRawValue(bucket)), bucket);
    }
    EXPECT_EQ(raw, QStringList({"images", "files", "video_derived", "site_assets", "repo_blobs", "doc_attachments"}));
    EXPECT_EQ(storageBucketWords(StorageBucket::videoDerived), "Video copies and posters");
    EXPECT_EQ(storageBucketWords(StorageBucket::repoBlobs), "Code repositories");
    for (const char *other : {"Images", "images ", "", "video-derived"})
        EXPECT_FALSE(storageBucketFromRaw(QString::fromUtf8(other))) << other;
}

// Fractions are cut towards zero, so 1.9 becomes 1 and -0.5 becomes 0. Negative numbers become 0,
// and numbers above the signed range, whether integer or floating point, become the largest value.
TEST(StorageRecords, ByteCountsAreClampedIntoTheSignedRange)
{
    struct Case {
        const char *json;
        // Empty means the member was not a number at all: a string, a boolean, null or missing.
        // That differs from 0, so a caller can tell a bad member from a negative one.
        std::optional<int64_t> expected;
    };
    const Case cases[] = {
        {R"({"n": 12})", 12},
        {R"({"n": -5})", 0},
        {R"({"n": 1.9})", 1},
        {R"({"n": -0.5})", 0},
        {R"({"n": 1e30})", largest},
        {R"({"n": -1e30})", 0},
        {R"({"n": 9223372036854775807})", largest},
        {R"({"n": 9223372036854775808})", largest},
        {R"({"n": 18446744073709551615})", largest},
        {R"({"n": 9223372036854775808.0})", largest},
        {R"({"n": "5"})", std::nullopt},
        {R"({"n": true})", std::nullopt},
        {R"({"n": null})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StorageBytes::decode(nlohmann::json::parse(c.json), "n"), c.expected) << c.json;
}

TEST(StorageRecords, BucketMapsAlwaysHoldTheSixBuckets)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Unknown names are dropped, missing buckets are filled with 0, and values follow the clamping
    // rules: 5.7 gives 5 and -3 gives 0. NaN comes out as the largest value, not as 0.
    const StorageBucketCounts counts =
        StorageBytes::buckets(std::map<QString, double>{{"images", 5.7}, {"other", 7}, {"files", -3}, {"repo_blobs", nan}});
    EXPECT_EQ(counts, (StorageBucketCounts{{"images", 5},
                                           {"files", 0},
                                           {"video_derived", 0},
                                           {"site_assets", 0},
                                           {"repo_blobs", largest},
                                           {"doc_attachments", 0}}));
    // The unknown "other" is dropped here without harm because its value is a number; a string
    // under a known name, as in the next check, empties the map.
    EXPECT_EQ(usage(R"({"included":1,"per_file":1,"buckets":{"images":5,"other":7}})").buckets, withBucket("images", 5));
    // One value that is not a number spoils the whole map.
    EXPECT_EQ(usage(R"({"included":1,"per_file":1,"buckets":{"images":5,"files":"5"}})").buckets, zeros());
    EXPECT_EQ(usage(R"({"included":1,"per_file":1,"buckets":[5]})").buckets, zeros());
    const StorageUsage report = usage(R"({"included":1,"per_file":1,"buckets":{"site_assets":9}})");
    EXPECT_EQ(report.bytes(StorageBucket::siteAssets), 9);
    EXPECT_EQ(report.bytes(StorageBucket::images), 0);
}

// With nothing but the two required members, the rest takes its default: used is 0, so free equals
// the whole allowance of 100 and the percent is 0.
TEST(StorageRecords, AReportNeedsItsAllowanceAndPerFileLimit)
{
    const StorageUsage bare = usage(R"({"included": 100, "per_file": 10})");
    EXPECT_EQ(bare.used, 0);
    EXPECT_EQ(bare.boost, std::nullopt);
    EXPECT_EQ(bare.free, 100);
    EXPECT_EQ(bare.percent, 0);
    EXPECT_EQ(bare.level(), 0);
    EXPECT_FALSE(bare.unlimited);
    EXPECT_EQ(bare.buckets, zeros());
    EXPECT_EQ(bare.youBuckets, zeros());
    EXPECT_TRUE(bare.top.isEmpty());
    EXPECT_TRUE(bare.warnings.isEmpty());
    EXPECT_EQ(usage(R"({"included": 18446744073709551615, "per_file": 1})").included, largest);

    for (const char *json : {R"({"included": 100})", R"({"per_file": 10})", R"({"included": "100", "per_file": 10})",
                             R"({"included": null, "per_file": 10})"}) {
        // The report and the summary share the rule and the wording of the error, so each text is
        // tried against both types.
        for (bool summary : {false, true}) {
            try {
                if (summary)
                    JSONDecoder::decode<StorageSummary>(QByteArray(json));
                else
                    usage(json);
                ADD_FAILURE() << json << " decoded";
            } catch (const DecodingError &error) {
                EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted) << json;
                EXPECT_EQ(error.detail(), "included and per_file are required") << json;
                ASSERT_EQ(error.codingPath().size(), 1u) << json;
                // The path names "included" even when per_file is the one missing, and the detail
                // names both. The size check above uses ASSERT because reading element 0 of an
                // empty path would be undefined behaviour.
                EXPECT_EQ(std::get<QString>(error.codingPath()[0]), "included") << json;
            }
        }
    }
}

// The quota is included plus boost, and free never drops below 0. With 100 + 100 and 150 used,
// free is 50 and percent is 75. Levels start at 80, 95 and 100 percent of the quota, so 79 gives 0
// and 99 gives 95.
TEST(StorageRecords, PercentFreeAndLevelFollowTheQuota)
{
    struct Case {
        const char *json;
        int64_t used;
        int64_t free;
        // Capped at 100, so 150 used of 100 still gives 100. An unlimited plan reports 0, and an
        // allowance of 0 gives 0 when nothing is used and 100 as soon as one byte is. A supplied
        // percent counts just when it is an integer; 55.5 and "55" are passed over and 10 is
        // worked out.
        int percent;
        // In the last case used and included both round to 2^63 as doubles, so their share would
        // be exactly 1. The expected 95 instead of 100 needs an exact comparison of the integers.
        int level;
    };
    const Case cases[] = {
        {R"({"included":100,"per_file":1,"used":99})", 99, 1, 99, 95},
        {R"({"included":100,"per_file":1,"used":100})", 100, 0, 100, 100},
        {R"({"included":100,"per_file":1,"used":150})", 150, 0, 100, 100},
        {R"({"included":100,"per_file":1,"used":79})", 79, 21, 79, 0},
        {R"({"included":100,"per_file":1,"used":80})", 80, 20, 80, 80},
        {R"({"included":100,"per_file":1,"used":95})", 95, 5, 95, 95},
        {R"({"included":100,"per_file":1,"used":-5})", 0, 100, 0, 0},
        {R"({"included":100,"per_file":1,"used":"5"})", 0, 100, 0, 0},
        {R"({"included":100,"per_file":1,"used":1e30})", largest, 0, 100, 100},
        {R"({"included":100,"per_file":1,"used":500,"unlimited":true})", 500, 0, 0, 0},
        {R"({"included":0,"per_file":1,"used":0})", 0, 0, 0, 0},
        {R"({"included":0,"per_file":1,"used":1})", 1, 0, 100, 100},
        {R"({"included":100,"per_file":1,"boost":100,"used":150})", 150, 50, 75, 0},
        {R"({"included":100,"per_file":1,"boost":100,"used":160})", 160, 40, 80, 80},
        {R"({"included":100,"per_file":1,"boost":100,"used":190})", 190, 10, 95, 95},
        // What the platform says is kept, even when it disagrees.
        {R"({"included":100,"per_file":1,"used":10,"percent":55,"free":3})", 10, 3, 55, 0},
        {R"({"included":100,"per_file":1,"used":10,"percent":55.5})", 10, 90, 10, 0},
        {R"({"included":100,"per_file":1,"used":10,"percent":"55"})", 10, 90, 10, 0},
        // Just below a huge allowance is not full, however close the floating-point shares come.
        {R"({"included":9223372036854775807,"per_file":1,"used":9223372036854775806})", largest - 1, 1, 99, 95},
    };
    for (const Case &c : cases) {
        const StorageUsage report = usage(c.json);
        EXPECT_EQ(report.used, c.used) << c.json;
        EXPECT_EQ(report.free, c.free) << c.json;
        EXPECT_EQ(report.percent, c.percent) << c.json;
        EXPECT_EQ(report.level(), c.level) << c.json;
    }
    // 1 plus the largest value would overflow, so the sum stops at the ceiling.
    EXPECT_EQ(usage(R"({"included":1,"per_file":1,"boost":9223372036854775807})").quota(), largest);
    EXPECT_EQ(usage(R"({"included":1,"per_file":1})").quota(), 1);
}

// Unlike the bucket maps, these lists lose just the bad elements. The row without a kind and the
// bare 3 go, as do the warning without a message and the one whose level is a string; the others
// keep their order. A byte count of -4 stays, clamped to 0.
TEST(StorageRecords, ListsDropTheElementsThatDoNotRead)
{
    const StorageUsage report = usage(R"({"included":1,"per_file":1,
        "top":[{"kind":"file","id":"a"},{"id":"b"},3,{"kind":"site","id":"c","name":"Shop","bytes":-4,"when":"2026-01-02"}],
        "warnings":[{"level":80,"code":"x"},{"level":95,"code":"storage_95","message":"Nearly full"},{"level":"95","code":"y","message":"z"}]})");
    EXPECT_EQ(report.top, (QList<StorageTopRow>{{"file", "a", "", 0, ""}, {"site", "c", "Shop", 0, "2026-01-02"}}));
    EXPECT_EQ(report.warnings, (QList<StorageWarning>{{95, "storage_95", "Nearly full"}}));

    // A value that is not an array gives an empty list, and the report itself still reads.
    const StorageUsage odd = usage(R"({"included":1,"per_file":1,"top":{"kind":"file","id":"a"},"warnings":"none"})");
    EXPECT_TRUE(odd.top.isEmpty());
    EXPECT_TRUE(odd.warnings.isEmpty());
}

// The "you" object is optional and follows the same leniency as the report: a wrong type for the
// object, its count or its buckets gives zeros, never a failure.
TEST(StorageRecords, TheCallersShareIsReadFromYou)
{
    const StorageUsage mine = usage(R"({"included":1,"per_file":1,"you":{"used":7,"buckets":{"files":7}}})");
    EXPECT_EQ(mine.youUsed, 7);
    EXPECT_EQ(mine.youBuckets, withBucket("files", 7));
    for (const char *json : {R"({"included":1,"per_file":1,"you":5})", R"({"included":1,"per_file":1,"you":null})",
                             R"({"included":1,"per_file":1,"you":{"used":"7","buckets":{"files":"7"}}})"}) {
        const StorageUsage none = usage(json);
        EXPECT_EQ(none.youUsed, 0) << json;
        EXPECT_EQ(none.youBuckets, zeros()) << json;
    }
}

TEST(StorageRecords, TheFullInitialiserWorksOutWhatIsMissing)
{
    // 2^60 fits in int64_t but is far above what an int holds, and "mystery" stands in for a name
    // outside the six.
    StorageBucketCounts odd{{"files", int64_t(1) << 60}, {"mystery", 4}};
    // Free and percent are passed empty, so they are worked out: the quota is 100 + 20 = 120, free
    // is 120 - 30 = 90 and percent is 30 / 120 = 25. Both maps are brought to the six buckets.
    const StorageUsage built(30, 100, 20, 5, false, 0, std::nullopt, std::nullopt, QStringLiteral("Pro"),
                             QStringLiteral("pro"), odd, 30, odd, {}, {}, QStringLiteral("/settings/billing"));
    EXPECT_EQ(built.free, 90);
    EXPECT_EQ(built.percent, 25);
    EXPECT_EQ(built.buckets.size(), 6u);
    EXPECT_FALSE(built.buckets.contains("mystery"));
    EXPECT_EQ(built.buckets.at("files"), int64_t(1) << 60);
    EXPECT_EQ(built.youBuckets, built.buckets);

    // Supplied figures win over the arithmetic, which would give 75 free and 28 percent for 30
    // used of 105.
    const StorageUsage given(30, 100, std::nullopt, 5, false, 0, 7, 3, {}, {}, {}, 0, {}, {}, {}, {});
    EXPECT_EQ(given.free, 7);
    EXPECT_EQ(given.percent, 3);
    EXPECT_EQ(given.buckets, zeros());
    EXPECT_EQ(StorageUsage().buckets, zeros());
}

// A bad or missing "used" becomes 0, while "included" and "per_file" go through the usual
// clamping: 1.5 becomes 1 and 18446744073709551615 the largest value.
TEST(StorageRecords, SummaryReadsLenientlyAndWritesAllThreeKeys)
{
    struct Case {
        const char *json;
        StorageSummary expected;
    };
    const Case cases[] = {
        {R"({"used": 5, "included": 100, "per_file": 10})", {5, 100, 10}},
        {R"({"included": 100, "per_file": 10})", {0, 100, 10}},
        {R"({"used": -1, "included": 1.5, "per_file": 18446744073709551615})", {0, 1, largest}},
        {R"({"used": "5", "included": 100, "per_file": 10})", {0, 100, 10}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JSONDecoder::decode<StorageSummary>(QByteArray(c.json)), c.expected) << c.json;
}

// What the records write is read back by another JSON reader, keys in their written order and
// counts as integers.
TEST(StorageRecords, WrittenRecordsReadBackInTheirKeyOrder)
{
    // ordered_json keeps the order of insertion. The default nlohmann::json sorts its keys, which
    // would hide the order under test.
    const nlohmann::ordered_json written = nlohmann::ordered_json::array(
        {StorageSummary{5, largest, 10}.toWire(), StorageTopRow{"file", "a", "Été 🎵", 42, "2026-01-02"}.toWire(),
         StorageWarning{80, "storage_80", "Used 80 % — 1 GiB free."}.toWire()});
    QProcess python;
    // The process gets a copy of the current environment because setProcessEnvironment replaces
    // all of it. The encoding is forced so that the accents and the emoji survive whatever locale
    // the machine uses, and it has to be set before start().
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    python.setProcessEnvironment(environment);
    // The hook hands over each object as a list of pairs, so the script prints keys in the order
    // they stand in the text. Printing the type name shows that a count arrived as int, not float.
    python.start(QStringLiteral(OXB_TEST_PYTHON),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys\n"
                                 "rows = json.loads(sys.stdin.read(), object_pairs_hook=lambda pairs: pairs)\n"
                                 "for row in rows:\n"
                                 "    print(' '.join('%s=%s:%s' % (k, type(v).__name__, v) for k, v in row))\n")});
    ASSERT_TRUE(python.waitForStarted(-1));
    python.write(QByteArray::fromStdString(written.dump()));
    // The script reads its input to the end, so without closing this channel it would never
    // finish, and the wait below has no time limit.
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(-1));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The output ends with a newline, and skipping empty parts removes the blank entry this would
    // leave.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              QStringList({"used=int:5 included=int:9223372036854775807 per_file=int:10",
                           "kind=str:file id=str:a name=str:Été 🎵 bytes=int:42 when=str:2026-01-02",
                           "level=int:80 code=str:storage_80 message=str:Used 80 % — 1 GiB free."}));
    EXPECT_EQ(JSONDecoder::decode<StorageSummary>(QByteArray::fromStdString(written[0].dump())),
              (StorageSummary{5, largest, 10}));
    EXPECT_EQ(JSONDecoder::decode<StorageTopRow>(QByteArray::fromStdString(written[1].dump())),
              (StorageTopRow{"file", "a", "Été 🎵", 42, "2026-01-02"}));
    EXPECT_EQ(JSONDecoder::decode<StorageWarning>(QByteArray::fromStdString(written[2].dump())),
              (StorageWarning{80, "storage_80", "Used 80 % — 1 GiB free."}));
}
