/*
 * Pins how file records cross the wire: which share requests are sent or refused, what damage a
 * decoded share or media item survives, and how a search ranks its hits. Decoding cases go through
 * fromWire, which gives a value to compare or throws DecodingError, and wireBytes goes the other
 * way. The share request cases form a table read by two helpers, one turning a throw into text and
 * one taking the body bytes. The tests share no changing state, so each can run alone.
 */
#include "TestSupport.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Models/FileRecords.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

using Expiry = FileShareRequest::Expiry;

// Calls body() only to see whether it throws, so its result is dropped. A cap of 0 gives
// "invalid_max_downloads"; a cap of 10000 gives nullopt.
std::optional<QString> shareRefusal(const FileShareRequest &request)
{
    try {
        request.body();
    } catch (const VornError &error) {
        // The expected error is built from the error's own text, so this line checks the kind and
        // the 400 status, and the text is left to the caller. It has to be EXPECT: ASSERT returns
        // without a value and would not compile here.
        EXPECT_EQ(error, VornError::rejected(400, error.text()));
        return error.text();
    }
    return std::nullopt;
}

// Comparing bytes makes key order and spacing count. A refused request throws from here, so ask
// only for bodies that should exist.
QByteArray shareBodyText(const FileShareRequest &request) { return JSONValue(request.body()).data(); }

} // namespace

// The row with zero days and the password "abc" has two faults and must report invalid_expiry,
// which fixes the order of those checks. Other rows sit on both sides of a limit: 365 and 366
// days, 4 and 3 characters, 10000 and 10001 downloads.
TEST(FileShareRequest, BodiesAndRefusalsFollowTheRulesInOrder)
{
    // Each emoji takes two UTF-16 units, so this string's size() is 8. The expected body holds the
    // raw UTF-8, so escaped characters would not match.
    const QString fourEmoji = QStringLiteral("\U0001F3B8\U0001F941\U0001F3B9\U0001F3BA");
    const struct {
        const char *label;
        FileShareRequest request;
        // Each row sets either this or the refusal, and leaves the other as nullopt.
        std::optional<QByteArray> body;
        std::optional<QString> refusal;
    } cases[] = {
        {"server default, nothing else", {Expiry::serverDefault(), {}, {}}, QByteArray("{}"), {}},
        {"never", {Expiry::never(), {}, {}}, QByteArray(R"({"expires_in_days":null})"), {}},
        {"the longest expiry", {Expiry::inDays(365), {}, {}}, QByteArray(R"({"expires_in_days":365})"), {}},
        {"zero days, before a bad password", {Expiry::inDays(0), QString("abc"), {}}, {}, QString("invalid_expiry")},
        {"366 days", {Expiry::inDays(366), {}, {}}, {}, QString("invalid_expiry")},
        {"three characters", {Expiry::serverDefault(), QString("abc"), {}}, {}, QString("invalid_password")},
        {"four characters", {Expiry::serverDefault(), QString("abcd"), {}}, QByteArray(R"({"password":"abcd"})"), {}},
        {"an empty password is none", {Expiry::serverDefault(), QString(""), {}}, QByteArray("{}"), {}},
        {"four emoji are four characters", {Expiry::serverDefault(), fourEmoji, {}},
         QByteArray(R"({"password":")") + fourEmoji.toUtf8() + "\"}", {}},
        {"129 characters", {Expiry::serverDefault(), QString(129, u'p'), {}}, {}, QString("invalid_password")},
        {"a leading space stays", {Expiry::serverDefault(), QString(" pass"), {}}, QByteArray(R"({"password":" pass"})"), {}},
        {"the largest cap", {Expiry::serverDefault(), {}, 10000}, QByteArray(R"({"max_downloads":10000})"), {}},
        {"a cap of 0", {Expiry::serverDefault(), {}, 0}, {}, QString("invalid_max_downloads")},
        {"a cap of 10001", {Expiry::serverDefault(), {}, 10001}, {}, QString("invalid_max_downloads")},
        {"400 days from expiry(days:)", {FileShareRequest::expiryFor(400), {}, {}}, {}, QString("invalid_expiry")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(shareRefusal(c.request), c.refusal) << c.label;
        if (c.body) {
            EXPECT_EQ(shareBodyText(c.request), *c.body) << c.label;
        }
    }
    // expiryFor checks no range: 400 passes through unchanged, and body() refuses it, as the last
    // row shows. A missing number means never, which writes null, not the server default, which
    // writes no key.
    EXPECT_EQ(FileShareRequest::expiryFor(std::nullopt), Expiry::never());
    EXPECT_EQ(FileShareRequest::expiryFor(400), Expiry::inDays(400));
}

TEST(FileShare, ReadsDefaultsSkipsBadLinksAndWritesItsKeysInOrder)
{
    const FileShare bare = fromWire<FileShare>(R"({"id": "s1"})");
    EXPECT_EQ(bare.status, "active");
    EXPECT_EQ(bare.fileId, "");
    EXPECT_FALSE(bare.hasPassword);
    EXPECT_EQ(bare.downloadCount, 0);
    EXPECT_TRUE(bare.isActive());
    EXPECT_FALSE(fromWire<FileShare>(R"({"id": "s1", "status": "Active"})").isActive());
    // Defaults replace missing keys only; a value of the wrong type fails the share.
    EXPECT_THROW(fromWire<FileShare>(R"({"id": "s1", "has_password": "yes"})"), DecodingError);

    // The entry without an id and the bare 7 are dropped, and the rest keep their order. A
    // MediaPage, by contrast, fails as a whole.
    const auto listed = fromWire<FileSharesEnvelope>(R"({"shares": [{"id": "a"}, {"file_id": "f"}, 7, {"id": "c"}]})").shares;
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].id, "a");
    EXPECT_EQ(listed[1].id, "c");
    EXPECT_TRUE(fromWire<FileSharesEnvelope>(R"({"shares": null})").shares.isEmpty());
    EXPECT_THROW(fromWire<FileSharesEnvelope>(R"({"shares": {}})"), DecodingError);
    EXPECT_THROW(fromWire<FileShareRevoked>(R"({})"), DecodingError);
    EXPECT_EQ(fromWire<FileShareRevoked>(R"({"share": {"id": "r", "status": "revoked"}})").share.status, "revoked");

    FileShare full = bare;
    full.url = "https://x/s/f/t";
    full.token = "t";
    full.maxDownloads = 3;
    // Defaults are written too: file_id goes out as "" and download_count as 0, though the input
    // had neither.
    EXPECT_EQ(wireBytes(full), QByteArray(R"({"id":"s1","status":"active","url":"https://x/s/f/t","token":"t","file_id":"",)"
                                          R"("has_password":false,"max_downloads":3,"download_count":0})"));
    EXPECT_EQ(fromWire<FileShare>(wireBytes(full)), full);
}

TEST(MediaItem, DecodesLenientlyWhereAllowedAndFailsItsPageWhereNot)
{
    const MediaItem bare = fromWire<MediaItem>(R"({"id": "m"})");
    EXPECT_EQ(bare.kind, "file");
    EXPECT_EQ(bare.family, "file");
    EXPECT_EQ(bare.title, "");
    EXPECT_EQ(bare.sizeBytes, 0);
    EXPECT_EQ(bare.state, FileState::ready);
    EXPECT_EQ(bare.permissions, Permissions());
    EXPECT_FALSE(bare.analysis || bare.docId || bare.durationMs || bare.thumbPath || bare.originalFilename);

    EXPECT_EQ(fromWire<MediaItem>(R"({"id": "m", "original_filename": "tide-table.pdf"})").title, "tide-table.pdf");
    // A title of the wrong type counts as missing, so the file name takes its place.
    EXPECT_EQ(fromWire<MediaItem>(R"({"id": "m", "title": 5, "original_filename": "t.pdf"})").title, "t.pdf");
    EXPECT_EQ(fromWire<MediaItem>(R"({"id": "m", "public_path": null})").publicPath, "");
    EXPECT_EQ(fromWire<MediaItem>(R"({"id": "m", "state": "archived"})").state, FileState::ready);
    EXPECT_EQ(fromWire<MediaItem>(R"({"id": "m", "duration_ms": "12"})").durationMs, std::nullopt);
    EXPECT_EQ(fromWire<MediaItem>(R"({"id": "m", "used_by": [{"site_id": 5}]})").usedBy, QList<FileUse>{});
    // Damaged members leave an analysis that is present but empty, not a missing one.
    EXPECT_EQ(fromWire<MediaItem>(R"({"id": "m", "analysis": {"tags": "x", "description": 3}})").analysis,
              MediaAnalysis());
    // These fields are strict. Each bad item is tried alone and then after a good one, where it
    // must fail the whole page.
    for (const char *bad : {R"({"id": null})", R"({"id": "m", "kind": 3})", R"({"id": "m", "size_bytes": "12"})"}) {
        EXPECT_THROW(fromWire<MediaItem>(QByteArray(bad)), DecodingError) << bad;
        EXPECT_THROW(fromWire<MediaPage>(QByteArray(R"({"media": [{"id": "ok"}, )") + bad + "]}"), DecodingError) << bad;
    }
    EXPECT_EQ(fromWire<MediaPage>(R"({"media": [], "next_offset": "500"})").nextOffset, std::nullopt);
    EXPECT_EQ(fromWire<MediaPage>(R"({"media": [], "next_offset": 500})").nextOffset, 500);
    EXPECT_THROW(fromWire<MediaPage>(R"({"next_offset": 500})"), DecodingError);
}

TEST(MediaItem, RanksTitleHitsBeforeAnalysisHitsAndKeepsInputOrder)
{
    const auto item = [](const char *id, const char *title, QStringList tags = {}, std::optional<QString> description = {}) {
        MediaItem m;
        m.id = id;
        m.title = title;
        if (!tags.isEmpty() || description)
            m.analysis = MediaAnalysis{tags, description, std::nullopt, {}};
        return m;
    };
    const MediaItem table = item("t", "tide-table.pdf");
    // The query is trimmed and matched without regard to case. Rank 0 is a title hit, 1 an
    // analysis hit, and nullopt no hit.
    EXPECT_EQ(table.matchRank(" \n Tide\n "), 0);
    EXPECT_EQ(table.matchRank("pdf"), 0);
    EXPECT_EQ(table.matchRank("tide table"), std::nullopt);
    EXPECT_EQ(item("h", "x", {"harbor"}, QString("The harbor at noon")).matchRank("harbor"), 1);
    EXPECT_EQ(item("n", "x").matchRank("harbor"), std::nullopt);

    // Item 2 hits by title and ranks 0. Items 1 and 3 hit by tag, "waves" containing "wave", and
    // rank 1, so they follow in input order: 2, 1, 3.
    const QList<MediaItem> items{item("1", "a", {"wave"}), item("2", "big wave"), item("3", "c", {"waves"})};
    QStringList order;
    for (const MediaItem &m : MediaItem::search(items, "wave"))
        order << m.id;
    EXPECT_EQ(order, (QStringList{"2", "1", "3"}));
    EXPECT_EQ(MediaItem::search(items, "   ").size(), 3);

    EXPECT_FALSE(admits(MediaFamily::images, "images"));
    EXPECT_TRUE(admits(MediaFamily::images, "image"));
    EXPECT_TRUE(admits(MediaFamily::all, ""));
    EXPECT_EQ(mediaFamily("image"), std::nullopt);
    EXPECT_EQ(MediaItem::familyOf("image", "video"), "image");
    // A kind of "file" gives way to the second argument, but only on an exact match: "Video"
    // leaves it "file".
    EXPECT_EQ(MediaItem::familyOf("file", "audio"), "audio");
    EXPECT_EQ(MediaItem::familyOf("file", "Video"), "file");
}
