/*
 * Drives the files, media and game catalog services of a live backend against a scripted server
 * and checks both the requests it logged and the values or errors handed back. A test scripts
 * routes, runs a call to its end, then compares the server's log with the expected lines.
 * Scripting comes before the call because the log is compared as a whole, so entries left from
 * earlier calls would break the comparison. Uploads read real files from a temporary directory.
 * Errors are compared as text, as kinds or as statuses, depending on what the service promises.
 */
#include "FileOutcome.h"
#include "LiveTestSupport.h"

#include "VornAPIKit/Live/LiveFilesService.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/FileRecords.h"
#include "VornAPIKit/Models/FileRefusal.h"
#include "VornAPIKit/Services/GameCatalogService.h"
#include "VornAPIKit/Services/MediaService.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

class LiveFilesTest : public ScriptedServerTest {
protected:
    std::shared_ptr<LiveBackend> backend = liveBackend();
    std::shared_ptr<FilesService> files = backend->files();
    // The XXXXXX tail is replaced by random characters, so fixtures running side by side get
    // directories of their own. The directory and its contents are removed when the fixture is
    // destroyed, so an upload has to finish inside the test.
    QTemporaryDir scratch{QStringLiteral(OXB_TEST_TMP "/live-files-XXXXXX")};

    // Gives "METHOD path" per logged request in log order, with the query as part of the path and
    // without the body. Tests that care about the body use sentLines instead.
    QStringList sentPaths()
    {
        QStringList out;
        for (const JSONValue &request : server->requests())
            out << *request[QStringLiteral("method")]->stringValue() + u' ' + *request[QStringLiteral("path")]->stringValue();
        return out;
    }
    // Returns the full path for use in a file URL. The open is checked with EXPECT because the
    // fatal ASSERT macros cannot be used in a function that returns a value. The local QFile
    // closes on return, which flushes the bytes before an upload reads them.
    QString write(const char *name, const QByteArray &bytes)
    {
        const QString path = scratch.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

// The four entries tell the filters apart: v1 passes video and ready, v2 fails on state, i1 on
// category. v3 differs from v1 only by the capital in "Video" and is expected to be dropped, so
// category matching is case sensitive.
const char *fourFiles = R"({"folders": [{"name": "a", "path": "a"}], "files": [
    {"id": "v1", "category": "video", "state": "ready"},
    {"id": "v2", "category": "video", "state": "processing"},
    {"id": "i1", "category": "image", "state": "ready"},
    {"id": "v3", "category": "Video", "state": "ready"}]})";

QStringList fileIds(const QList<StoredFile> &list)
{
    QStringList ids;
    for (const StoredFile &f : list)
        ids << f.id;
    return ids;
}

const char *storedAnswer = R"({"id": "f-1", "content_type": "image/png", "category": "image"})";

} // namespace

TEST_F(LiveFilesTest, QueriesGoInOrderAndOnlyMatchingFilesComeBack)
{
    // The server ignores every query: what comes back is filtered here.
    const struct {
        const char *label;
        // Reduces list, listing, listingByFolderID and get to one shape, a list of files, so a
        // single loop can compare ids. The cases also pin how absent values are sent: a null
        // QString as category leaves the parameter out, while a null QString as folder path still
        // sends "folder=", and only nullopt drops the folder.
        std::function<QList<StoredFile>()> call;
        // The exact text matters, including parameter order: category, state, then folder, but
        // folder_id ahead of category. Slashes and spaces inside a value are percent-encoded, so
        // "a/b c" becomes a%2Fb%20c and stays one path segment.
        const char *sent;
        QStringList ids;
    } cases[] = {
        {"no filter", [&] { return run(files->list(QString(), std::nullopt)); }, "GET /api/files", {"v1", "v2", "i1", "v3"}},
        {"video and ready", [&] { return run(files->list(QString("video"), FileState::ready)); },
         "GET /api/files?category=video&state=ready", {"v1"}},
        {"state alone", [&] { return run(files->list(std::nullopt, FileState::processing)); }, "GET /api/files?state=processing",
         {"v2"}},
        {"an empty folder path", [&] { return run(files->listing(QString(), std::nullopt, std::nullopt)).files; },
         "GET /api/files?folder=", {"v1", "v2", "i1", "v3"}},
        {"no folder", [&] { return run(files->listing(std::nullopt, QString("image"), std::nullopt)).files; },
         "GET /api/files?category=image", {"i1"}},
        {"folder and filters", [&] { return run(files->listing(QString("a/b"), QString("video"), FileState::ready)).files; },
         "GET /api/files?category=video&state=ready&folder=a%2Fb", {"v1"}},
        {"by folder id", [&] { return run(files->listingByFolderID("f 1", QString("image"), std::nullopt)).files; },
         "GET /api/files?folder_id=f%201&category=image", {"i1"}},
        {"get", [&] { return QList<StoredFile>{run(files->get("a/b c"))}; }, "GET /api/files/a%2Fb%20c", {"f-1"}},
    };
    for (const auto &c : cases) {
        // The routes are scripted anew for each case so that the log holds just this case's
        // request when it is compared with a one-entry list. Both routes are present because the
        // "get" case asks for a single file.
        scriptRoutes(*server, {{"/api/files", {200, fourFiles}}, {"/api/files/a%2Fb%20c", {200, storedAnswer}}});
        EXPECT_EQ(fileIds(c.call()), c.ids) << c.label;
        EXPECT_EQ(sentPaths(), QStringList{c.sent}) << c.label;
    }
    // The table looks only at files, so this separate call checks that the folders of the same
    // answer are handed on as well.
    scriptRoutes(*server, {{"/api/files", {200, fourFiles}}});
    EXPECT_EQ(run(files->listing(QString("a"), std::nullopt, std::nullopt)).folders.size(), 1);
}

// Separates two families of failure. A 404 with an error code becomes a file refusal for delete,
// but the same answer to get stays a general VornError. A 401, a 402 and a 500 without a body stay
// general errors for the file operations too.
TEST_F(LiveFilesTest, RefusalsOfTheJSONRequestsAreFileRefusalsAndNothingElseIs)
{
    const QByteArray notFound = R"({"error":"not_found"})";
    const struct {
        const char *label;
        ScriptedAnswer answer;
        std::function<QString()> call;
        // The text fileOutcome is expected to give: "ok", "refusal" with status and code, or
        // "error" with the description. The value "error-transport" is a marker for the loop below
        // and not a text that is compared.
        QString outcome;
    } cases[] = {
        {"delete of a missing file", {404, notFound}, [&] { return fileOutcome(files->delete_("x")); }, "refusal 404 not_found"},
        {"get of a missing file", {404, notFound}, [&] { return fileOutcome(files->get("x")); },
         "error " + VornError::rejected(404, "not_found").errorDescription()},
        {"a 401 to delete", {401, notFound}, [&] { return fileOutcome(files->delete_("x")); },
         "error " + VornError::unauthorized().errorDescription()},
        {"an empty 500 to open", {500, ""}, [&] { return fileOutcome(files->openUpload({"a.mp4", {}, 4, {}, {}, {}, {}})); },
         "error " + VornError::http(500).errorDescription()},
        {"an empty 402 to complete", {402, "pay"}, [&] { return fileOutcome(files->completeUpload("x")); },
         "error " + VornError::paymentRequired("pay").errorDescription()},
        {"shares answered with no object", {200, "[]"}, [&] { return fileOutcome(files->shares("x")); }, "error-transport"},
        {"delete with an empty answer", {200, ""}, [&] { return fileOutcome(files->delete_("x")); }, "ok"},
        {"abort with any answer", {204, ""}, [&] { return fileOutcome(files->abortUpload("x")); }, "ok"},
    };
    for (const auto &c : cases) {
        // The same answer is placed on all five routes because the cases call different endpoints.
        // With the id "x" throughout, whichever path a case uses meets the answer it is testing.
        scriptRoutes(*server, {{"/api/files/x", c.answer}, {"/api/files/x/shares", c.answer},
                               {"/api/files/uploads", c.answer}, {"/api/files/uploads/x", c.answer},
                               {"/api/files/uploads/x/complete", c.answer}});
        const QString got = c.call();
        // For this marker only the family is checked, an error that is no refusal, and the wording
        // of the message is left open.
        if (c.outcome == u"error-transport") {
            EXPECT_TRUE(got.startsWith("error ") && !got.contains("refusal")) << c.label << ": " << got.toStdString();
        } else {
            EXPECT_EQ(got, c.outcome) << c.label;
        }
    }
    // The outcome text does not show the error's kind, so the call is repeated here and the
    // exception itself is inspected. If shares returned normally, ADD_FAILURE would report it;
    // without that line a missing exception would go unnoticed.
    scriptRoutes(*server, {{"/api/files/x/shares", {200, "[]"}}});
    try {
        run(files->shares("x"));
        ADD_FAILURE() << "a list of links that is no object was read";
    } catch (const VornError &error) {
        EXPECT_EQ(error.kind(), VornError::Kind::transport);
    }
}

TEST_F(LiveFilesTest, ShareLinksAreListedCreatedAndRevokedAndBadRequestsSendNothing)
{
    // The second share in the list has no id. It is expected to be skipped without failing the
    // whole list, so three entries give two shares and "c" moves up to index 1.
    scriptRoutes(*server, {{"/api/files/f%201/shares", {200, R"({"shares": [{"id": "a"}, {"status": "active"}, {"id": "c"}]})"}},
                           {"/api/files/f%201/shares/s%2F2", {200, R"({"share": {"id": "s/2", "status": "revoked"}})"}}});
    const QList<FileShare> listed = run(files->shares("f 1"));
    // This has to be the fatal form, since the next line indexes the second element.
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[1].id, "c");
    EXPECT_EQ(run(files->revokeShare("f 1", "s/2")).status, "revoked");
    EXPECT_EQ(sentPaths(), (QStringList{"GET /api/files/f%201/shares", "DELETE /api/files/f%201/shares/s%2F2"}));

    // The answer to a creation is the share itself with its token and url, whereas the revoke
    // answer above wraps the share in a "share" object.
    scriptRoutes(*server, {{"/api/files/f%201/shares", {200, R"({"id": "n", "token": "t", "url": "https://w/s/f/t"})"}}});
    const FileShare made = run(files->createShare("f 1", {FileShareRequest::Expiry::inDays(30), QString("open sesame"), 5}));
    EXPECT_EQ(made.token, "t");
    EXPECT_EQ(sentLines(*server),
              QStringList{R"(POST /api/files/f%201/shares {"expires_in_days":30,"max_downloads":5,"password":"open sesame"})"});

    // Each of the three requests breaks one limit and is otherwise valid: an expiry of 0 days, a
    // password of three characters, and 10001 downloads. The error carries status 400 although no
    // server answered, because the check runs before anything is sent.
    for (const FileShareRequest &bad : {FileShareRequest{FileShareRequest::Expiry::inDays(0), {}, {}},
                                        FileShareRequest{FileShareRequest::Expiry::never(), QString("abc"), {}},
                                        FileShareRequest{FileShareRequest::Expiry::never(), {}, 10001}}) {
        // Clears the log, so the emptiness check below speaks for this request alone.
        server->reset();
        EXPECT_EQ(errorOf(files->createShare("f 1", bad)).status(), 400);
        EXPECT_TRUE(server->requests().empty());
    }
}

TEST_F(LiveFilesTest, AWholeUploadIsOneMultipartRequestAPythonMailReaderReadsBack)
{
    QByteArray bytes(70000, Qt::Uninitialized);
    // Fills the buffer with a repeatable pattern that covers many byte values, so a transfer that
    // treated the content as text would change the hash. The cast keeps the low eight bits.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) >> 3);
    // Plants a line break followed by two dashes, the way a multipart delimiter begins, in the
    // middle of the content. Eight bytes replace eight bytes, so the size stays 70000. A reader
    // that split the body here would return the wrong data.
    bytes.replace(1000, 8, "\r\n--vorn");
    const QString path = write("cover.png", bytes);
    // The expected digest comes from the external sha256sum tool, run on the file as it lies on
    // disk, and not from the bytes in memory. The tool must be installed for the test to pass. Its
    // output starts with 64 hex digits, followed by the file name.
    QProcess sum;
    sum.start(QStringLiteral("sha256sum"), {path});
    ASSERT_TRUE(sum.waitForFinished(-1));
    const QByteArray expected = sum.readAllStandardOutput().left(64);

    scriptRoutes(*server, {{"/api/files", {200, storedAnswer}}});
    int reports = 0;
    EXPECT_EQ(run(files->upload(QUrl::fromLocalFile(path), std::nullopt, std::nullopt,
                                [&](const FileUploadProgress &) { ++reports; }))
                  .id,
              "f-1");
    // A file sent whole reports no progress at all, so a caller cannot rely on the callback to
    // learn that the upload has finished.
    EXPECT_EQ(reports, 0);
    const JSONValue::Array sent = server->requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(*sent[0][QStringLiteral("path")]->stringValue(), "/api/files");
    // The server logs the request body already split into parts, with the content in base64. There
    // must be just one part, so no extra form fields are sent when both optional arguments are
    // absent.
    const JSONValue parts = *(*sent[0][QStringLiteral("multipart")])[QStringLiteral("parts")];
    ASSERT_EQ(parts.arrayValue()->size(), 1u);
    const JSONValue part = parts.arrayValue()->front();
    EXPECT_EQ(part[QStringLiteral("name")]->stringValue(), "file");
    EXPECT_EQ(part[QStringLiteral("filename")]->stringValue(), "cover.png");
    // The part is sent with the generic type even though the file name ends in .png.
    EXPECT_EQ(part[QStringLiteral("content_type")]->stringValue(), "application/octet-stream");
    EXPECT_EQ(QCryptographicHash::hash(fromBase64(*part[QStringLiteral("data")]), QCryptographicHash::Sha256).toHex(), expected);
}

TEST_F(LiveFilesTest, TheDispatcherSendsVideosInPartsAndOtherFilesWhole)
{
    // The upper-case extension checks that a video is recognised regardless of case. Both files
    // hold the same ten bytes, so the name alone decides which way they are sent.
    const QString video = write("take.MOV", "0123456789");
    const QString picture = write("still.png", "0123456789");
    // Ten bytes with a part size of 4 make parts of 4, 4 and 2 bytes: "0123", "4567" and "89".
    // Part 2 names POST as its method, yet three PUT requests are expected below, so that field
    // has no influence. The part addresses are relative to the server.
    const QByteArray plan = R"({"upload_id": "up-9", "part_size": 4, "parts": [
        {"number": 1, "url": "/api/files/uploads/up-9/parts/1"},
        {"number": 2, "url": "/api/files/uploads/up-9/parts/2", "method": "POST"},
        {"number": 3, "url": "/api/files/uploads/up-9/parts/3"}]})";
    const std::map<QString, ScriptedAnswer> routes{
        {"/api/files", {200, storedAnswer}},
        {"/api/files/uploads", {200, plan}},
        {"/api/files/uploads/up-9/parts/1", {200, "{}"}},
        {"/api/files/uploads/up-9/parts/2", {200, "{}"}},
        {"/api/files/uploads/up-9/parts/3", {200, "{}"}},
        {"/api/files/uploads/up-9/complete", {200, R"({"id": "f-9", "state": "processing"})"}}};

    scriptRoutes(*server, routes);
    std::vector<FileUploadProgress> reports;
    const StoredFile sent = run(files->upload(QUrl::fromLocalFile(video), std::nullopt, std::nullopt,
                                              [&](const FileUploadProgress &p) { reports.push_back(p); }));
    EXPECT_EQ(sent.id, "f-9");
    QStringList lines = sentLines(*server);
    EXPECT_EQ(lines.filter(QRegularExpression("^PUT ")).size(), 3);
    // The space after the path matters: it matches an upload of the whole file but not the
    // requests under /api/files/uploads.
    EXPECT_TRUE(lines.filter(QRegularExpression("^POST /api/files ")).isEmpty());
    EXPECT_TRUE(lines.first().contains(R"("content_type":"video/quicktime")")) << lines.first().toStdString();
    EXPECT_TRUE(lines.contains("PUT /api/files/uploads/up-9/parts/3 89"));
    // Four reports for three parts, one more than the parts sent. The last must show 10 of 10
    // bytes and 3 of 3 parts.
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports.back(), (FileUploadProgress{10, 10, 3, 3}));

    // The same routes are scripted again, so the picture could have gone either way; the single
    // POST to /api/files shows which one was chosen.
    scriptRoutes(*server, routes);
    EXPECT_EQ(run(files->upload(QUrl::fromLocalFile(picture), std::nullopt, std::nullopt, {})).id, "f-1");
    lines = sentLines(*server);
    EXPECT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith("POST /api/files ")) << lines.first().toStdString();
}

TEST_F(LiveFilesTest, MediaListingsFollowAtMostFortyPagesThatMoveForward)
{
    const auto media = backend->media();
    // Loads a media script into the server, runs the call and returns the requests it caused. The
    // reset drops the previous log, so the counts below belong to one call.
    const auto requestsFor = [&](const JSONValue &script, const std::function<void()> &call) {
        server->reset(JSONValue::object({{"media", script}}));
        call();
        return sentPaths();
    };
    // With "grow" the server keeps naming a further page, so only the client's own limit ends the
    // loop: 40 pages of 2 items give 80. The first request has no offset, and the second starts at
    // 2, after the items already received.
    QStringList sent = requestsFor(JSONValue::object({{"items", 2}, {"next", "grow"}}), [&] {
        EXPECT_EQ(run(media->list()).size(), 80);
    });
    ASSERT_EQ(sent.size(), 40);
    EXPECT_EQ(sent[0], "GET /api/media?family=all&scope=workspace&limit=500");
    EXPECT_EQ(sent[1], "GET /api/media?family=all&scope=workspace&limit=500&offset=2");

    // A next offset of 0 does not lead past the start, so the listing stops after one request and
    // keeps its 3 items. Following it would fetch the same page again and again.
    sent = requestsFor(JSONValue::object({{"items", 3}, {"next", 0}}), [&] { EXPECT_EQ(run(media->list()).size(), 3); });
    EXPECT_EQ(sent.size(), 1);
    // A search text of nothing but white space counts as no search, and q is left out. In the next
    // call the text is trimmed at both ends while the inner space is kept and encoded.
    sent = requestsFor(JSONValue::object({{"items", 1}, {"next", nullptr}}),
                       [&] { run(media->search(" \n ", MediaFamily::images, MediaScope::mine)); });
    EXPECT_EQ(sent, QStringList{"GET /api/media?family=images&scope=mine&limit=500"});
    sent = requestsFor(JSONValue::object({{"items", 1}, {"next", nullptr}}),
                       [&] { run(media->search(" Tide pool\n", MediaFamily::audio, MediaScope::public_)); });
    EXPECT_EQ(sent, QStringList{"GET /api/media?family=audio&scope=public&limit=500&q=Tide%20pool"});
    // A single page sends its limit unchanged, even 0, and mentions the offset only when it is not
    // 0.
    sent = requestsFor(JSONValue::object({{"items", 1}, {"next", nullptr}}), [&] {
        run(media->page(MediaFamily::video, MediaScope::workspace, 0, 0));
        run(media->page(MediaFamily::files, MediaScope::workspace, 20, 1000));
    });
    EXPECT_EQ(sent, (QStringList{"GET /api/media?family=video&scope=workspace&limit=0",
                                 "GET /api/media?family=files&scope=workspace&limit=20&offset=1000"}));
}

TEST_F(LiveFilesTest, GameReleasesKeepTheSlugInOneSegmentAndNeedTheirEnvelope)
{
    const auto games = backend->games();
    const QByteArray release = R"({"slug": "a b/c", "title": "T", "platform": "p", "version": "1", "size_bytes": 1,
        "sha256": "x", "download_url": "https://g/x", "expires_at": "e", "published_at": "p"})";
    scriptRoutes(*server, {{"/api/games/a%20b%2Fc/releases", {200, "{\"releases\": [" + release + "]}"}},
                           {"/api/games", {200, R"({"releases": []})"}}});
    EXPECT_EQ(run(games->releases("a b/c")).size(), 1);
    // The scripted answer is valid JSON but holds "releases" where the games list needs its own
    // key. That must be a decoding error and not an empty catalog.
    EXPECT_EQ(errorOf(games->games()).kind(), VornError::Kind::decoding);
    EXPECT_EQ(sentPaths(), (QStringList{"GET /api/games/a%20b%2Fc/releases", "GET /api/games"}));
}
