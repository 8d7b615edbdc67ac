/*
 * Checks how files become chat attachments, how attachments are folded into an ask, and how app,
 * document and tool step records are read and written as JSON. Attachment::make takes a file
 * address and its bytes and yields an image, text or other payload; content and images then split
 * a list of attachments into the text of the ask and its picture addresses. Image tests go the
 * full way round, encoding a picture, making the attachment and decoding the resulting data
 * address to measure it. The record tests use decode and json as a pair and expect an equal record
 * back.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatAttachment.h"
#include "OxbaneStudio/Model/Zorlo/VornChatRefs.h"

#include "VornAPIKit/Core/JSONDecoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace OxbaneStudio;
using VornAPIKit::JSONDecoder;
using Attachment = VornChatAttachment;

namespace {

// The writer works through the buffer into bytes, so the buffer has to be open before the writer
// uses it. A failed write is reported here, and whatever was written so far is still returned.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// Gives a null image when the payload is not an image, so an attachment of the wrong kind shows up
// in the callers as a size mismatch. Naming the format in the decode also makes the test fail if
// the data is not really a JPEG.
QImage decodedDataURL(const Attachment &attachment)
{
    const auto *image = std::get_if<Attachment::Image>(&attachment.payload);
    if (!image)
        return {};
    const QString prefix = QStringLiteral("data:image/jpeg;base64,");
    EXPECT_TRUE(image->dataURL.startsWith(prefix));
    return QImage::fromData(QByteArray::fromBase64(image->dataURL.mid(prefix.size()).toLatin1()), "JPEG");
}

// Every call gets a new id, so two attachments built from the same arguments still differ in it.
Attachment attachment(QString filename, Attachment::Payload payload) { return {QUuid::createUuid(), std::move(filename), std::move(payload)}; }

TEST(ChatAttachments, ALargeScreenshotIsShrunkToAJPEGOfAtMostTheLongSide)
{
    QImage shot(3000, 2000, QImage::Format_ARGB32);
    shot.fill(QColor(20, 120, 200, 255));
    const auto made = Attachment::make(QUrl::fromLocalFile("/tmp/shots/Screen.png"), encoded(shot, "png"));
    EXPECT_EQ(made.filename, "Screen.png");
    const QImage jpeg = decodedDataURL(made);
    // The long side goes from 3000 to 1568, and the short side follows in proportion: 2000 * 1568
    // / 3000 = 1045.3, which becomes 1045.
    EXPECT_EQ(jpeg.size(), QSize(1568, 1045));
}

// A JPEG with an Exif block whose orientation says "turn 90° clockwise to show".
QByteArray withOrientationRotate90(const QByteArray &jpeg)
{
    // The split into several literals matters: a hex escape takes in every hex digit after it, so
    // joining the first two pieces would make the E of Exif part of the escape before it.
    static const char exif[] = "\xFF\xE1\x00\x22"
                               "Exif\x00\x00"
                               "II\x2A\x00\x08\x00\x00\x00"
                               "\x01\x00"
                               "\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00"
                               "\x00\x00\x00\x00";
    // The block goes in right after the two-byte marker that opens a JPEG. Its length comes from
    // sizeof, less the closing zero, because the data holds zero bytes of its own and would be cut
    // at the first one if read as a C string.
    return jpeg.left(2) + QByteArray(exif, sizeof exif - 1) + jpeg.mid(2);
}

// The sides are unequal on purpose: 40 by 20 has to come out as 20 by 40, while a square would
// look the same whether or not it was turned.
TEST(ChatAttachments, APhotoWithARotationFlagComesOutUpright)
{
    QImage photo(40, 20, QImage::Format_RGB32);
    photo.fill(Qt::red);
    const QByteArray bytes = withOrientationRotate90(encoded(photo, "jpeg"));
    EXPECT_EQ(decodedDataURL(Attachment::make(QUrl::fromLocalFile("/p/photo.jpg"), bytes)).size(), QSize(20, 40));
}

TEST(ChatAttachments, FilesBecomeTextOrOtherByKindAndEncoding)
{
    // The length is given because of the zero byte in the middle. The byte 0xFF never occurs in
    // UTF-8, so decoding has to fail.
    const QByteArray notUTF8("\xff\xfe\x00x", 4);
    // The kind is judged from the name before the encoding counts: broken.png and archive.zip hold
    // bytes that are valid UTF-8, yet neither becomes text.
    struct Case {
        const char *file;
        QByteArray bytes;
        Attachment::Payload expected;
    } cases[] = {
        {"notes.txt", "x = 1", Attachment::Text{"x = 1"}},
        {"main.cpp", "int main() {}", Attachment::Text{"int main() {}"}},
        {"data.json", "{\"a\":1}", Attachment::Text{"{\"a\":1}"}},
        {"notes.txt", notUTF8, Attachment::Other{}},
        {"main.cpp", notUTF8, Attachment::Other{}},
        {"mystery.zzqx", "plain words", Attachment::Text{"plain words"}}, // no known kind: tried as text
        {"mystery.zzqx", notUTF8, Attachment::Other{}},
        {"broken.png", "not an image", Attachment::Other{}},
        {"archive.zip", "PK\x03\x04", Attachment::Other{}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const auto made = Attachment::make(QUrl::fromLocalFile(QStringLiteral("/a/b/") + c.file), c.bytes);
        EXPECT_EQ(made.filename, c.file);
        EXPECT_EQ(made.payload, c.expected);
    }
}

TEST(ChatAttachments, LongTextIsCutAtCharactersNotCodeUnits)
{
    // Each "é" written as e + combining accent is one character of two code units.
    QString text;
    for (int i = 0; i < 150'000; ++i)
        text += QStringLiteral("e\u0301");
    const auto made = Attachment::make(QUrl::fromLocalFile("/x/long.txt"), text.toUtf8());
    const auto *body = std::get_if<Attachment::Text>(&made.payload);
    ASSERT_TRUE(body);
    // The limit is 100,000 characters, and each one here takes two code units, which gives
    // 200,000. A cut counted in code units would have left half as much text.
    EXPECT_EQ(body->text.size(), 200'000);
    EXPECT_TRUE(body->text.endsWith(QStringLiteral("e\u0301")));

    EXPECT_EQ(Attachment::leadingCharacters(QString(150'000, u'a'), 100'000).size(), 100'000);
}

TEST(ChatAttachments, TheAskFoldsInTextAndNamesOtherFilesButNotImages)
{
    const std::vector<Attachment> mixed{attachment("a.txt", Attachment::Text{"x = 1"}), attachment("pic.jpg", Attachment::Image{"data:image/jpeg;base64,AA"}),
                                        attachment("b.zip", Attachment::Other{})};
    EXPECT_EQ(Attachment::content("Check these", mixed), "Check these\n\n--- a.txt ---\nx = 1\n\n(Attached file: b.zip)");
    // With nothing typed, the blank line that would set off the first file is left out too.
    EXPECT_EQ(Attachment::content("", mixed), "--- a.txt ---\nx = 1\n\n(Attached file: b.zip)");

    const std::vector<Attachment> pictures{attachment("1.jpg", Attachment::Image{"data:1"}), attachment("2.jpg", Attachment::Image{"data:2"})};
    EXPECT_EQ(Attachment::content("", pictures), "");
    EXPECT_EQ(Attachment::images(pictures), (QStringList{"data:1", "data:2"}));
    // Without any picture the result is absent rather than an empty list, both for a text file
    // alone and for no attachments.
    EXPECT_EQ(Attachment::images({attachment("a.txt", Attachment::Text{"x"})}), std::nullopt);
    EXPECT_EQ(Attachment::images({}), std::nullopt);
}

// An address without a scheme gives no site. The ready line uses the name, then the slug if the
// name is empty, and "Your app" only when there is no slug; a slug that is present but empty is
// used as it is.
TEST(ChatRefs, AppAddressesAndReadyLines)
{
    struct Case {
        VornChatAppRef app;
        std::optional<QString> site;
        QString ready;
    } cases[] = {
        {{"a1", "Tuner", std::nullopt, "https://apps.example/tuner", std::nullopt}, "https://apps.example/tuner", "\u201CTuner\u201D is ready"},
        {{"a1", "", "tuner", "apps.example/tuner", std::nullopt}, std::nullopt, "\u201Ctuner\u201D is ready"},
        {{"a1", "", "", std::nullopt, std::nullopt}, std::nullopt, "\u201C\u201D is ready"},
        {{"a1", "", std::nullopt, std::nullopt, std::nullopt}, std::nullopt, "\u201CYour app\u201D is ready"},
    };
    for (const auto &c : cases) {
        const auto site = c.app.siteURL();
        // Compared as text, so a case can state a missing site and an expected address in the same
        // field.
        EXPECT_EQ(site ? std::optional(site->toString()) : std::nullopt, c.site);
        EXPECT_EQ(c.app.readyLine(), c.ready);
    }
    EXPECT_EQ((VornChatDocRef{"d1", std::nullopt, ""}).readyLine(), "\u201CDocument\u201D is ready");
    EXPECT_EQ((VornChatDocRef{"d1", std::nullopt, "Setlist"}).readyLine(), "\u201CSetlist\u201D is ready");
}

// Malformed JSON throws the parser's own exception from parse, not a DecodingError, so a typo in a
// literal cannot pass for a record that was refused.
template<typename Record>
Record read(const char *json)
{
    return Record::decode(JSONDecoder(nlohmann::json::parse(json)));
}

TEST(ChatRefs, RecordsRoundTripLeavingOutAbsentMembers)
{
    // The member "extra" is unknown to the record: reading skips it, and writing does not bring it
    // back. Absent optional members are left out of the output rather than written as null.
    const auto app = read<VornChatAppRef>(R"({"appId":"a1","name":"Tuner","extra":3})");
    EXPECT_EQ(app, (VornChatAppRef{"a1", "Tuner", std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(app.json(), nlohmann::json::parse(R"({"appId":"a1","name":"Tuner"})"));
    const VornChatAppRef full{"a1", "Tuner", "t", "https://x", "w"};
    EXPECT_EQ(VornChatAppRef::decode(JSONDecoder(full.json())), full);

    const VornChatDocRef doc{"d1", "notes", "Notes"};
    EXPECT_EQ(VornChatDocRef::decode(JSONDecoder(doc.json())), doc);
    EXPECT_EQ(read<VornChatDocRef>(R"({"docId":"d1","title":"Notes"})").slug, std::nullopt);

    // The arguments are JSON kept as a string, so they have to come back character for character.
    const VornDeviceToolStep step{"c1", "set_level", R"({"db":-3})", "done", true};
    EXPECT_EQ(VornDeviceToolStep::decode(JSONDecoder(step.json())), step);
}

TEST(ChatRefs, ARecordMissingARequiredMemberOrOfTheWrongTypeFailsToRead)
{
    EXPECT_THROW(read<VornDeviceToolStep>(R"({"id":"c","name":"n","arguments":"{}","output":""})"), VornAPIKit::DecodingError);
    EXPECT_THROW(read<VornDeviceToolStep>(R"({"id":"c","name":"n","arguments":"{}","output":"","ok":"yes"})"), VornAPIKit::DecodingError);
    EXPECT_THROW(read<VornChatAppRef>(R"({"appId":"a"})"), VornAPIKit::DecodingError);
    // An optional member may be absent, but one that is present with the wrong type still throws
    // instead of reading as absent.
    EXPECT_THROW(read<VornChatAppRef>(R"({"appId":"a","name":"n","slug":4})"), VornAPIKit::DecodingError);
    EXPECT_THROW(read<VornChatDocRef>(R"({"docId":"d"})"), VornAPIKit::DecodingError);
}

} // namespace
