/*
 * Checks the records for stored files, folders and images, with the captions made for audio files.
 * The caption functions are tested on plain numbers first, then once through a decoded file, which
 * hands its own fields to them. The file record treats its members in two ways: identity and
 * listing facts of the wrong type fail the file, while media facts, permissions and state fall
 * back quietly. Listings build on that, so one unreadable file fails the listing, but one
 * unreadable folder merely empties the folder list.
 */
#include "VornAPIKit/Models/StoredFile.h"

#include "WireChecks.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The members are raw JSON without outer braces or a leading comma. With an empty argument the
// comma is left out too, since {"id": "file-1", } would not parse.
StoredFile fileWith(const QByteArray &members)
{
    return JSONDecoder::decode<StoredFile>(R"({"id": "file-1")" + (members.isEmpty() ? QByteArray() : ", " + members) +
                                           "}");
}

} // namespace

// Parts that are missing, zero or negative are left out together with their separator, so no stray
// " / " remains. Duration is the exception: 0 is a real length and gives "0:00", and just a
// negative one is dropped.
TEST(AudioCaptions, RateBitsChannelsAndDuration)
{
    const std::tuple<std::optional<int>, std::optional<int>, std::optional<int>, std::optional<int64_t>, const char *>
        captions[] = {
            {48000, 24, 2, 185000, "48 kHz / 24-bit / 2 ch / 3:05"},
            {44100, std::nullopt, 1, std::nullopt, "44.1 kHz / 1 ch"},
            {std::nullopt, 0, 0, std::nullopt, ""},
            {std::nullopt, std::nullopt, std::nullopt, 0, "0:00"},
            {0, -1, -2, -1, ""},
        };
    for (const auto &[rate, bits, channels, duration, caption] : captions)
        EXPECT_EQ(audioSubtitle(rate, bits, channels, duration), caption) << caption;

    // The rate is shown in kHz with at most one decimal, dropped when it is zero. 22050 is 22.05
    // and rounds up to 22.1; 40 is 0.04 and rounds to "0 kHz", which is not the same as the empty
    // words for a rate of 0.
    const std::pair<std::optional<int>, const char *> rates[] = {
        {22050, "22.1 kHz"}, {96000, "96 kHz"}, {8000, "8 kHz"}, {40, "0 kHz"},
        {50, "0.1 kHz"},     {0, ""},           {std::nullopt, ""}, {44100, "44.1 kHz"},
    };
    for (const auto &[rate, words] : rates)
        EXPECT_EQ(sampleRateWords(rate), words) << rate.value_or(-1);

    // Milliseconds are rounded to the nearest second before being split, so the carry reaches the
    // larger units: 59999 becomes 60 seconds and "1:00", and 3599600 becomes 3600 seconds and
    // "1:00:00". Hours appear just when there are some.
    const std::pair<std::optional<int64_t>, const char *> durations[] = {
        {1499, "0:01"},      {1500, "0:02"},       {61000, "1:01"},        {59999, "1:00"},
        {3599400, "59:59"},  {3599600, "1:00:00"}, {3723000, "1:02:03"},   {36001000, "10:00:01"},
        {-1, ""},            {std::nullopt, ""},
    };
    for (const auto &[ms, words] : durations)
        EXPECT_EQ(audioDurationWords(ms), words) << ms.value_or(-99);
    EXPECT_EQ(fileWith(R"("sample_rate": 22050, "channels": 2, "duration_ms": 3599600)").audioSubtitle(),
              "22.1 kHz / 2 ch / 1:00:00");
}

// The words match by exact case. fileState returns nothing for an unknown word, whereas
// decodeFileState throws.
TEST(FileStates, OnlyTheThreeWords)
{
    QStringList words;
    for (FileState state : allFileStates) {
        words << rawValue(state);
        EXPECT_EQ(decodeFileState(JSONDecoder(nlohmann::json(rawValue(state).toStdString()))), state);
    }
    EXPECT_EQ(words, (QStringList{"ready", "processing", "failed"}));
    EXPECT_EQ(fileState("Ready"), std::nullopt);
    EXPECT_THROW(decodeFileState(JSONDecoder(nlohmann::json("archived"))), DecodingError);

    EXPECT_EQ(decodeText<FileUse>(R"({"site_id": "s"})"), (FileUse{"s", ""}));
    EXPECT_EQ(decodeText<FileUse>(R"({"site_id": "s", "site_name": 5})"), (FileUse{"s", ""}));
    EXPECT_EQ(decodeText<FileUse>(R"({})"), (FileUse{"", ""}));
    // A missing site_id reads as empty but one of the wrong type fails, unlike site_name, where a
    // wrong type also reads as empty.
    EXPECT_TRUE(failsToDecode<FileUse>(R"({"site_id": 5})"));
}

TEST(StoredFiles, StrictIdentityAndQuietMediaFacts)
{
    const StoredFile bare = fileWith("");
    // The arguments of make are positional, and several neighbours are optionals of similar types,
    // so a swapped pair can still compile. This call also records the defaults: state ready,
    // compress true and the default permissions.
    EXPECT_EQ(bare, StoredFile::make("file-1", "", std::nullopt, "", "", 0, "", FileState::ready, std::nullopt,
                                     std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                     std::nullopt, {}, Permissions::defaultValue(), std::nullopt, std::nullopt, true,
                                     std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_TRUE(bare.compress);
    EXPECT_TRUE(failsToDecode<StoredFile>(R"({"category": "image"})"));
    // These members may be left out but not mistyped.
    for (const char *wrong : {R"("size_bytes": "12")", R"("size_bytes": 1.5)", R"("public_path": 1)",
                              R"("original_filename": {})", R"("content_type": false)", R"("category": [])",
                              R"("created_at": 3)"}) {
        EXPECT_THROW(fileWith(wrong), DecodingError) << wrong;
        // The same bad member is placed in the second file of a listing, to show that the good
        // first file does not save it.
        EXPECT_TRUE(failsToDecode<FilesListing>(QByteArray(R"({"files": [{"id": "ok"}, {"id": "x", )") + wrong + "}]}"))
            << wrong;
    }

    // Inside a file an unknown, mistyped or null state means ready, although decodeFileState on
    // its own would throw for "archived".
    const std::pair<const char *, FileState> states[] = {
        {R"("state": "processing")", FileState::processing}, {R"("state": "failed")", FileState::failed},
        {R"("state": "archived")", FileState::ready},        {R"("state": 3)", FileState::ready},
        {R"("state": "Failed")", FileState::ready},          {R"("state": null)", FileState::ready},
    };
    for (const auto &[members, state] : states)
        EXPECT_EQ(fileWith(members).state, state) << members;
    EXPECT_TRUE(fileWith(R"("state": "processing")").isProcessing());

    // Wrong types sit beside right ones on purpose: each bad fact is lost alone, while height,
    // sample_rate and category survive. Neither 1 for a boolean nor 2.5 for the duration is
    // converted.
    const StoredFile quiet = fileWith(R"("width": "640", "height": 480, "has_audio": 1, "duration_ms": 2.5,
        "sample_rate": 48000, "poster_path": 7, "permissions": "open", "compress": "no", "category": "audio")");
    EXPECT_EQ(quiet.width, std::nullopt);
    EXPECT_EQ(quiet.height, 480);
    EXPECT_EQ(quiet.hasAudio, std::nullopt);
    EXPECT_EQ(quiet.durationMs, std::nullopt);
    EXPECT_EQ(quiet.sampleRate, 48000);
    EXPECT_EQ(quiet.posterPath, std::nullopt);
    EXPECT_EQ(quiet.permissions, Permissions::defaultValue());
    EXPECT_TRUE(quiet.compress);
    EXPECT_EQ(quiet.category, "audio");
    EXPECT_FALSE(fileWith(R"("compress": false)").compress);
    EXPECT_TRUE(fileWith(R"("compress": null)").compress);

    // One use that does not read empties the list but not the file. A use without site_id is fine,
    // so the third list keeps both entries.
    EXPECT_TRUE(fileWith(R"("used_by": [{"site_id": 1, "site_name": "A"}])").usedBy.isEmpty());
    EXPECT_TRUE(fileWith(R"("used_by": [{"site_id": "a"}, "b"])").usedBy.isEmpty());
    EXPECT_EQ(fileWith(R"("used_by": [{"site_name": "A"}, {"site_id": "b"}])").usedBy,
              (QList<FileUse>{{"", "A"}, {"b", ""}}));

    // Either the category "video" or a content type such as "video/mp4" is enough, and both
    // comparisons respect case.
    const std::tuple<const char *, const char *, bool> videos[] = {
        {"video", "application/octet-stream", true}, {"image", "video/mp4", true},
        {"Video", "audio/wav", false},               {"", "Video/mp4", false},
    };
    for (const auto &[category, type, video] : videos) {
        StoredFile f = bare;
        f.category = category;
        f.contentType = type;
        EXPECT_EQ(f.isVideo(), video) << category << " " << type;
    }
}

TEST(StoredFiles, ListingsFoldersAndImages)
{
    // The folder named "bad" has no path, so the good "Clips" folder is lost with it, while the
    // file stays.
    const FilesListing listing = decodeText<FilesListing>(R"({"files": [{"id": "a"}],
        "folders": [{"name": "Clips", "path": "/Clips", "file_count": 2, "size_bytes": 10}, {"name": "bad"}]})");
    EXPECT_EQ(listing.files.size(), 1);
    EXPECT_TRUE(listing.folders.isEmpty());
    EXPECT_TRUE(decodeText<FilesListing>(R"({"files": []})").folders.isEmpty());
    // "files" is required even though "folders" may be absent.
    EXPECT_TRUE(failsToDecode<FilesListing>(R"({"folders": []})"));
    EXPECT_EQ(decodeText<FilesListing>(R"({"files": [], "folders": [{"name": "C", "path": "/C"}]})").folders,
              (QList<VornFolder>{{"C", "/C", 0, 0}}));
    // On its own a folder with a mistyped count fails; inside a listing that failure would just
    // empty the folder list.
    EXPECT_TRUE(failsToDecode<VornFolder>(R"({"name": "C", "path": "/C", "file_count": "2"})"));
    EXPECT_TRUE(failsToDecode<FilesEnvelope>(R"({})"));
    EXPECT_TRUE(failsToDecode<FilesEnvelope>(R"({"files": {}})"));
    EXPECT_EQ(decodeText<FilesEnvelope>(R"({"files": [{"id": "a"}, {"id": "b"}]})").files.size(), 2);

    const StoredImage image = decodeText<StoredImage>(R"({"id": "img"})");
    EXPECT_EQ(image, (StoredImage{"img", "", std::nullopt, "", 0, std::nullopt, "", "upload", Permissions::defaultValue()}));
    // Mistyped permissions do not disturb the other members of an image, but a mistyped size or
    // description, checked below, fails it.
    EXPECT_EQ(decodeText<StoredImage>(R"({"id": "img", "permissions": "open", "source": "generated"})").source,
              "generated");
    EXPECT_TRUE(failsToDecode<StoredImage>(R"({"id": "img", "size_bytes": "12"})"));
    EXPECT_TRUE(failsToDecode<StoredImage>(R"({"public_path": "/x"})"));
    EXPECT_TRUE(failsToDecode<StoredImage>(R"({"id": "img", "description": 4})"));
}

TEST(StoredFiles, WriteTheirKeysInThePlatformsOrderAndReadBackEqual)
{
    // Gives a value to every optional member, so that the first key list below is the complete
    // one.
    const StoredFile full = StoredFile::make(
        "f", "/files/f.wav", QString("take.wav"), "audio/wav", "audio", 1234, "2026-01-01T00:00:00Z",
        FileState::processing, QString("none"), 185000, 640, 480, true, QString("/p.png"), QString("/p.m3u8"),
        QString("ref"), {{"s", "Site"}}, {PermissionsVisibility::public_, PermissionsAccess::view}, QString("ab"),
        QString("/Takes"), false, 48000, 24, 2, QString("folder-1"));
    // Absent optionals are left out, but empty text, a size of 0 and an empty used_by are still
    // written, as the second list shows. The one-word keys come before those with an underscore,
    // so a new key's place does not follow from its place in make.
    expectWrittenAs<StoredFile>({
        {full,
         {"id", "category", "state", "failure", "width", "height", "permissions", "sha256", "compress", "channels",
          "sample_rate", "bit_depth", "folder_path", "folder_id", "public_path", "original_filename", "content_type",
          "size_bytes", "created_at", "duration_ms", "has_audio", "poster_path", "playback_path", "media_ref",
          "used_by"}},
        {fileWith(""),
         {"id", "category", "state", "permissions", "compress", "public_path", "content_type", "size_bytes",
          "created_at", "used_by"}},
    });
    expectWrittenAs<VornFolder>({{VornFolder{"C", "/C", 1, 2}, {"name", "path", "file_count", "size_bytes"}}});
    expectWrittenAs<FileUse>({{FileUse{"s", ""}, {"site_id", "site_name"}}});
}
