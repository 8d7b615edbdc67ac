/*
 * Checks file uploads from the plain rules up to whole transfers. The first tests cover content
 * types, part ranges, delays, retry choices, plans, refusals and the reuse of part buffers, with
 * no server involved. The UploadTest fixture then drives LiveFilesService against one scripted
 * server shared by the suite, which is reset before each upload with the plan and failures wanted.
 * An upload gets a plan, sends its parts by PUT and reports progress; the tests then compare the
 * reports, the hashes and the server's own record.
 */
#include "LiveTestSupport.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/FilePartReader.h"
#include "VornAPIKit/Live/LiveFilesService.h"
#include "VornAPIKit/Models/FileRefusal.h"
#include "VornAPIKit/Models/FileUploads.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

TEST(FileUploads, ContentTypesAndWhichFilesGoInParts)
{
    struct Case {
        std::optional<QString> name;
        std::optional<QString> type;
        QString resolved;
        bool parts;
    };
    // A given type wins after trimming and lowercasing, and a blank one counts as missing, which
    // leaves the choice to the extension. Parts follow the resolved type, not the name: a.mp4
    // given as text/plain does not use them, while the bare name .mp4 does.
    const std::vector<Case> cases{
        {"Clip.MOV", std::nullopt, "video/quicktime", true},  {"notes.txt", std::nullopt, "application/octet-stream", false},
        {"a.png", " Image/PNG ", "image/png", false},          {"a.webm", "   ", "video/webm", true},
        {"archive.", std::nullopt, "application/octet-stream", false}, {"README", std::nullopt, "application/octet-stream", false},
        {".mp4", std::nullopt, "video/mp4", true},            {std::nullopt, std::nullopt, "application/octet-stream", false},
        {"a.mp4", "text/plain", "text/plain", false},         {"x", "VIDEO/X-MSVIDEO", "video/x-msvideo", true},
        {"a.mp3", std::nullopt, "application/octet-stream", false}, {"x", "application/mp4", "application/mp4", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FileUploads::contentType(c.name, c.type), c.resolved) << c.name.value_or("-").toStdString();
        EXPECT_EQ(FileUploads::usesPartUpload(c.name, c.type), c.parts) << c.name.value_or("-").toStdString();
    }
    // A list of known types decides, not the video/ prefix: letter case is ignored, yet video/avi
    // is turned down.
    EXPECT_TRUE(FileUploads::isKnownVideoType("Video/MP4"));
    EXPECT_FALSE(FileUploads::isKnownVideoType("video/avi"));
}

TEST(FileUploads, PartRangesCoverTheFileWithoutGapOrEmptyTail)
{
    using Ranges = std::vector<FilePartRange>;
    // A range is a part number counted from 1, a start offset and an end offset that is not
    // included. Ten bytes in parts of 4 give 0 to 4, 4 to 8 and a short 8 to 10.
    EXPECT_EQ(FileUploads::partRanges(10, 4), (Ranges{{1, 0, 4}, {2, 4, 8}, {3, 8, 10}}));
    EXPECT_EQ(FileUploads::partRanges(8, 4), (Ranges{{1, 0, 4}, {2, 4, 8}}));
    EXPECT_EQ(FileUploads::partRanges(3, 10), (Ranges{{1, 0, 3}}));
    EXPECT_EQ(FileUploads::partRanges(0, 10), (Ranges{{1, 0, 0}}));
    // A part size of zero or below could not advance through the file, so there are no ranges; an
    // empty file, by contrast, still has one empty part.
    EXPECT_EQ(FileUploads::partRanges(10, 0), Ranges{});
    EXPECT_EQ(FileUploads::partRanges(10, -1), Ranges{});
}

TEST(FileUploads, PacingRetriesAndAddresses)
{
    // The wait doubles with each attempt, counted from 1: 0.5, 1, then 2 seconds. Attempt 0 is
    // treated as the first, not halved to 0.25.
    EXPECT_EQ(FileUploads::retryDelay(1), 0.5);
    EXPECT_EQ(FileUploads::retryDelay(3), 2.0);
    EXPECT_EQ(FileUploads::retryDelay(0), 0.5);
    // Each look waits one and a half times longer, starting at 2 seconds. Look 3 gives 2 * 1.5 *
    // 1.5 * 1.5 = 6.75; look 4 would give 10.125 but is held at 10. A negative look counts as 0.
    for (const auto &[look, delay] : std::vector<std::pair<int, double>>{{0, 2.0}, {3, 6.75}, {4, 10.0}, {-2, 2.0}})
        EXPECT_EQ(FileUploads::readyPollDelay(look), delay);
    for (int status : {408, 429, 500, 503})
        EXPECT_TRUE(FileUploads::isRetryablePartStatus(status)) << status;
    for (int status : {404, 499})
        EXPECT_FALSE(FileUploads::isRetryablePartStatus(status)) << status;

    // A refusal by the server is final and a cancelled send is not restarted, while being offline,
    // or an exception of another kind such as a disk error, is worth another try.
    EXPECT_FALSE(FileUploads::isRetryableFailure(std::make_exception_ptr(FileRefusal(413, "file_too_large"))));
    EXPECT_TRUE(FileUploads::isRetryableFailure(std::make_exception_ptr(VornError::offline())));
    EXPECT_FALSE(FileUploads::isRetryableFailure(std::make_exception_ptr(VornError::transport("cancelled"))));
    EXPECT_TRUE(FileUploads::isRetryableFailure(std::make_exception_ptr(std::runtime_error("disk"))));
    EXPECT_FALSE(FileUploads::isRetryableFailure(std::make_exception_ptr(VornError::rejected(400, "x"))));

    // A scheme is enough, in upper or lower case and with or without slashes after the colon. It
    // must begin with a letter, so 7up:x is not absolute.
    for (const char *url : {"S3:parts/1", "HTTPS://x", "https://x/y"})
        EXPECT_TRUE(FileUploads::isAbsoluteURL(url)) << url;
    for (const char *url : {"/api/files/uploads/up-7/parts/1", "7up:x"})
        EXPECT_FALSE(FileUploads::isAbsoluteURL(url)) << url;
}

FileUploadPlan planOf(const char *json) { return JSONDecoder::decode<FileUploadPlan>(QByteArray(json)); }

TEST(FilePartBuffers, APartsBytesStayWhileItsSendHoldsThem)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("take.mp4");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("aaaabbbbccccdd");
    // Closing flushes the written bytes, which the reader needs because it is given only the path.
    file.close();

    FilePartBuffers buffers(2);
    QByteArray first = FilePartReader::read(path, {1, 0, 4}, &buffers);
    QByteArray second = FilePartReader::read(path, {2, 4, 8}, &buffers);
    // constData() is needed to compare addresses: data() would detach a shared array by copying
    // it, and the address would no longer tell whose buffer it is.
    const char *firstMemory = first.constData();
    const char *secondMemory = second.constData();
    // Both kept buffers are held, so the third part gets memory of its own.
    QByteArray third = FilePartReader::read(path, {3, 8, 12}, &buffers);
    EXPECT_EQ(first, "aaaa");
    EXPECT_EQ(second, "bbbb");
    EXPECT_EQ(third, "cccc");
    EXPECT_NE(third.constData(), firstMemory);
    EXPECT_NE(third.constData(), secondMemory);

    // The first part's send is over: the next part takes its buffer, the last shorter one too.
    first = QByteArray();
    // The third array was not one of the two kept buffers, so releasing it offers nothing for
    // reuse and the fourth read has to land in the first one's memory.
    third = QByteArray();
    const QByteArray fourth = FilePartReader::read(path, {4, 12, 14}, &buffers);
    EXPECT_EQ(fourth, "dd");
    EXPECT_EQ(fourth.constData(), firstMemory);
    EXPECT_EQ(second, "bbbb");
    second = QByteArray();
    // The fourth array still holds the first buffer, so the one just released by the second is the
    // only one free.
    EXPECT_EQ(FilePartReader::read(path, {1, 0, 4}, &buffers).constData(), secondMemory);
}

TEST(FileUploadPlan, DecodesWithDefaultsAndRefusesABadPartSize)
{
    // Wrong types in optional fields fall back instead of failing: the text yes leaves compress at
    // true and the number 5 leaves kind unset. The absent mode and method become proxy and PUT.
    const FileUploadPlan plan =
        planOf(R"({"upload_id":"u","part_size":5,"parts":[{"number":1,"url":"/p/1"}],"compress":"yes","kind":5})");
    EXPECT_EQ(plan.mode, "proxy");
    EXPECT_TRUE(plan.compress);
    EXPECT_EQ(plan.kind, std::nullopt);
    EXPECT_EQ(plan.parts.at(0).method, "PUT");
    for (const char *json : {R"({"upload_id":"u"})", R"({"upload_id":"u","part_size":0})"}) {
        try {
            planOf(json);
            ADD_FAILURE() << json;
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.detail(), "part_size is not positive") << json;
        }
    }
    // Unlike kind or compress, an expires_at of the wrong type is an error, not a fallback.
    EXPECT_THROW(planOf(R"({"upload_id":"u","part_size":5,"expires_at":5})"), DecodingError);
    const FileUploadRequest request{"a.mp4", std::nullopt, 7, std::nullopt, "", std::nullopt, std::nullopt};
    // The content type is worked out from the name because none was given; unset fields and the
    // empty text are left out of the body.
    EXPECT_EQ(request.body(), (JSONValue::Object{{"filename", "a.mp4"}, {"content_type", "video/mp4"}, {"size_bytes", 7}}));
    // With a total of 0 bytes the fraction comes from the part counts, 1 of 4, which also avoids
    // dividing by zero.
    EXPECT_EQ((FileUploadProgress{0, 0, 1, 4}.fraction()), 0.25);
    EXPECT_EQ((FileUploadProgress{120, 100, 1, 1}.fraction()), 1.0);
}

TEST(FileRefusal, ReadsTheBodyAndChoosesTheSentence)
{
    struct Case {
        int status;
        const char *body;
        std::optional<QString> description;
    };
    // A refusal exists only when the body is a JSON object with a non-empty text under error. Its
    // sentence is the server's trimmed message if that is not blank, then a built-in text for a
    // code such as storage_limit, then a general one with status and code. The code stays
    // untrimmed, hence the two spaces before odd.
    const std::vector<Case> cases{
        {507, R"({"error":"storage_limit","message":"   "})",
         "This workspace is out of storage. Upgrade the plan or delete files to add more."},
        {413, "{\"error\":\"file_too_large\",\"message\":\" Too big.\\n\"}", "Too big."},
        {400, R"({"error":""})", std::nullopt},
        {400, "[1]", std::nullopt},
        {400, "not json", std::nullopt},
        {400, "", std::nullopt},
        {400, R"({"error":5})", std::nullopt},
        {400, R"({"error":" odd "})", "The server rejected the request (400:  odd )."},
        {418, R"({"error":"teapot"})", "The server rejected the request (418: teapot)."},
    };
    for (const Case &c : cases) {
        auto refusal = FileRefusal::of(c.status, c.body);
        EXPECT_EQ(refusal ? std::optional<QString>(refusal->errorDescription()) : std::nullopt, c.description) << c.body;
    }
    // Details of the wrong type are ignored one by one: a textual limit_bytes is dropped while
    // used_by is still read, and a used_by that is no list reads as empty without losing the
    // refusal.
    auto inUse = FileRefusal::of(409, R"({"error":"file_in_use","used_by":[{"site_id":"s","site_name":"Site"}],"limit_bytes":"x"})");
    ASSERT_TRUE(inUse);
    EXPECT_EQ(inUse->usedBy, (std::vector<FileUse>{{"s", "Site"}}));
    EXPECT_EQ(inUse->limitBytes, std::nullopt);
    EXPECT_EQ(FileRefusal::of(409, R"({"error":"file_in_use","used_by":"x"})")->usedBy, std::vector<FileUse>{});
    EXPECT_EQ(FileRefusal(413, "file_too_large").vornError(), VornError::rejected(413, "file_too_large"));
}

// Passes every exchange on and notes how each ended (status, or the failure with the URL layer's
// words), so that an upload that fails says which attempt failed, how and when.
class AttemptRecordingTransport : public HTTPTransport {
public:
    explicit AttemptRecordingTransport(std::shared_ptr<HTTPTransport> inner) : inner_(std::move(inner)) { clock_.start(); }

    QCoro::Task<HTTPResponse> perform(HTTPRequest request, CancellationToken cancel = {}) override
    {
        // Built before the request is moved into the inner call, since its method and address
        // cannot be relied on afterwards.
        const QString what = request.method + u' ' + request.url.toString();
        const qint64 start = clock_.elapsed();
        // Carries the failure out of the handler, to be noted and thrown again. Exceptions other
        // than VornError pass through without a note.
        std::optional<VornError> failure;
        try {
            auto sending = inner_->perform(std::move(request), cancel);
            HTTPResponse response = co_await sending;
            note(what, start, QString::number(response.status));
            co_return response;
        } catch (const VornError &error) {
            failure = error;
        }
        note(what, start, QString::fromUtf8(failure->what()) + u' ' + failure->cause());
        throw *failure;
    }
    QCoro::Task<HTTPStreamResponse> stream(HTTPRequest request, CancellationToken cancel = {}) override
    {
        return inner_->stream(std::move(request), std::move(cancel));
    }
    QNetworkCookieJar *cookieJar() const override { return inner_->cookieJar(); }

    std::string log() const { return log_.join(u'\n').toStdString(); }

private:
    void note(const QString &what, qint64 start, const QString &outcome)
    {
        // The last two texts are filled in by one arg() call, so a percent sequence inside an
        // address is not taken for a placeholder.
        log_.push_back(QStringLiteral("%1-%2 ms %3: %4").arg(start).arg(clock_.elapsed()).arg(what, outcome));
    }

    std::shared_ptr<HTTPTransport> inner_;
    QElapsedTimer clock_;
    // Entries are added when an exchange ends, so parallel attempts appear in the order they
    // finished, not the order they started.
    QStringList log_;
};

// Multi-part uploads against the loopback server.
class UploadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new ScriptedServer("live_server.py"); }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use the server
    // and the folder without checking again.
    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning()) << "the live server did not start";
        ASSERT_TRUE(scratch.isValid());
    }

    LiveFilesService service(std::shared_ptr<HTTPTransport> transport = URLSessionTransport::longTurn(60, 3600))
    {
        auto store = std::make_shared<MemoryCredentialStore>(VornTokens{"new-access", "refresh", 2000000000});
        return LiveFilesService{
            VornHTTPClient::create(VornEnvironment{server->origin(), server->origin()}, std::move(transport), nullptr, store)};
    }
    // A file of `size` bytes that no two parts share a pattern of.
    QString makeFile(const char *name, qint64 size)
    {
        const QString path = folder + QString::fromLatin1(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The block may start uninitialised because each pass overwrites it whole, 8 bytes at a
        // time. Its size must stay a multiple of 8, or the last copy would run past its end.
        QByteArray block(1 << 20, Qt::Uninitialized);
        // The inner loop advances n and no block resets it, so the pattern runs on through the
        // file, and parts joined in the wrong order would change the hash.
        for (qint64 written = 0, n = 0; written < size; ++n) {
            for (qsizetype i = 0; i < block.size(); i += 8)
                memcpy(block.data() + i, &(n += 0x9E3779B97F4A7C15ull), 8);
            const qint64 chunk = std::min<qint64>(block.size(), size - written);
            file.write(block.constData(), chunk);
            written += chunk;
        }
        return path;
    }
    // Reads blocks of at most 1 MiB, so a large file is not held in memory whole. The length must
    // not exceed the file's size, because the loop counts down by the bytes read.
    static QString sha256Of(const QString &path, qint64 length)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        while (length > 0) {
            const QByteArray bytes = file.read(std::min<qint64>(length, 1 << 20));
            hash.addData(bytes);
            length -= bytes.size();
        }
        return QString::fromLatin1(hash.result().toHex());
    }
    JSONValue::Array partRequests()
    {
        JSONValue::Array out;
        for (const JSONValue &request : server->requests())
            if (request[QStringLiteral("method")]->stringValue() == u"PUT")
                out.push_back(request);
        return out;
    }

    static inline ScriptedServer *server = nullptr;
    // Tests of this suite run in parallel processes: each has a folder of its own.
    QTemporaryDir scratch{QStringLiteral(OXB_TEST_TMP "/uploads-XXXXXX")};
    // Must stay declared after scratch, whose path it reads during initialisation.
    const QString folder = scratch.path() + u'/';
};

// The size is left at 0, yet the progress reports carry the real total, so the upload takes it
// from the file and not from here.
FileUploadRequest videoRequest() { return FileUploadRequest{"clip.mp4", "video/mp4", 0, {}, {}, {}, {}}; }

TEST_F(UploadTest, ASixtyMegabyteVideoGoesUpInPartsThreeAtATimeWithRetries)
{
    // Twelve parts of 5 MiB and a last one of 12345 bytes make 13 parts.
    constexpr qint64 size = 60 * 1024 * 1024 + 12345;
    const QString path = makeFile("video.mp4", size);
    const QString expected = sha256Of(path, size);
    for (const char *mode : {"absolute", "path"}) {
        // Part 2 is answered 408, 429 and 500 before it succeeds, and the delay gives the sends
        // time to overlap. The reset also clears the request log, so the second mode is not
        // checked against the first one's parts.
        server->reset(JSONValue::object({{"part_size", 5 * 1024 * 1024}, {"part_urls", mode}, {"part_delay", 0.1},
                                         {"fail", JSONValue::object({{"2", JSONValue::array({408, 429, 500})}})}}));
        std::vector<FileUploadProgress> reports;
        auto transport = std::make_shared<AttemptRecordingTransport>(URLSessionTransport::longTurn(60, 3600));
        std::optional<StoredFile> stored;
        try {
            // The service is a temporary that lives until run() returns, because both stand in one
            // full expression; storing the task first and running it later would outlive the
            // service.
            stored = run(service(transport).uploadFileInParts(path, videoRequest(),
                                                          [&](const FileUploadProgress &p) { reports.push_back(p); }));
        } catch (const VornError &error) {
            FAIL() << mode << ": " << error.what() << " " << error.cause().toStdString() << "\n" << transport->log();
        }
        EXPECT_EQ(stored->sha256, expected) << mode;

        const JSONValue state = serverState(*server);
        EXPECT_EQ(state[QStringLiteral("sha256")]->stringValue(), expected) << mode;
        EXPECT_EQ(state[QStringLiteral("max_in_flight")]->intValue(), 3) << mode;
        const auto attempts = *state[QStringLiteral("attempts")]->objectValue().value()[QStringLiteral("2")].arrayValue();
        ASSERT_EQ(attempts.size(), 4u) << mode;
        const std::vector<double> waits{0.5, 1, 2};
        // Only a lower bound is checked, since a busy machine may stretch a wait; the 0.02 seconds
        // allow for small timing differences.
        for (size_t i = 0; i < waits.size(); ++i)
            EXPECT_GE(*attempts[i + 1].doubleValue() - *attempts[i].doubleValue(), waits[i] - 0.02) << mode << i;

        // One report at zero bytes, then one for each of the 13 parts; the refused attempts add
        // none.
        ASSERT_EQ(reports.size(), 14u) << mode;
        EXPECT_EQ(reports.front(), (FileUploadProgress{0, size, 0, 13})) << mode;
        EXPECT_EQ(reports.back(), (FileUploadProgress{size, size, 13, 13})) << mode;
        for (size_t i = 1; i < reports.size(); ++i)
            EXPECT_GT(reports[i].uploadedBytes, reports[i - 1].uploadedBytes) << mode;
        // Storage addresses get the bytes and nothing else; API paths get the bearer token.
        for (const JSONValue &put : partRequests()) {
            const bool absolute = QString::fromLatin1(mode) == u"absolute";
            EXPECT_EQ(put[QStringLiteral("port")]->intValue(), (absolute ? server->otherOrigin() : server->origin()).port());
            EXPECT_EQ(loggedHeader(put, "Authorization").has_value(), !absolute) << mode;
        }
    }
}

TEST_F(UploadTest, AFileThatGrowsSendsTheMeasuredBytesAndOneThatShrinksFailsAndIsDeleted)
{
    // Three parts of 1 MiB. Halving the file leaves 1.5 MiB, so part 2 comes up short and part 3
    // lies beyond the end.
    constexpr qint64 size = 3 * 1024 * 1024;
    for (const bool grow : {true, false}) {
        const QString path = makeFile(grow ? "grows.mp4" : "shrinks.mp4", size);
        const QString original = sha256Of(path, size);
        server->reset(JSONValue::object({{"part_size", 1024 * 1024}, {"part_urls", "path"}}));
        bool changed = false;
        // The first report comes at zero bytes, once the size has been measured, which makes it
        // the moment to alter the file; exchange() lets that happen a single time.
        auto change = [&](const FileUploadProgress &) {
            if (std::exchange(changed, true))
                return;
            QFile file(path);
            // Append keeps the measured bytes and adds after them; ReadWrite opens without
            // truncating, so resize() alone decides what is lost.
            ASSERT_TRUE(file.open(grow ? QIODevice::Append : QIODevice::ReadWrite));
            if (grow)
                file.write(QByteArray(4096, 'x'));
            else
                file.resize(size / 2);
        };
        try {
            const StoredFile stored = run(service().uploadFileInParts(path, videoRequest(), change));
            // Success is right only for the grown file, whose 4096 added bytes lie past the
            // measured size and must not show in the stored size or hash.
            EXPECT_TRUE(grow);
            EXPECT_EQ(stored.sizeBytes, size);
            EXPECT_EQ(stored.sha256, original);
        } catch (const VornError &error) {
            EXPECT_FALSE(grow);
            EXPECT_EQ(error, VornError::transport("the file changed while it was being uploaded"));
            const JSONValue state = serverState(*server);
            EXPECT_EQ(state[QStringLiteral("deletes")], JSONValue::array({"/api/files/uploads/up-1"}));
        }
    }
}

TEST_F(UploadTest, PartAddressesThatWouldLeaveThisMachineInTheClearSendNothing)
{
    const QString path = makeFile("plan.mp4", 4096);
    // The scheme is judged as well as the host: ftp is refused even on loopback. The last address
    // has an unclosed bracket and does not parse.
    for (const char *url : {"http://example.com/part", "file:///tmp/part", "ftp://127.0.0.1/part", "http://[::1:/x"}) {
        server->reset(JSONValue::object({{"part_size", 1024}, {"part_urls", JSONValue::array({url})}}));
        bool reported = false;
        const VornError error =
            errorOf(service().uploadFileInParts(path, videoRequest(), [&](const FileUploadProgress &) { reported = true; }));
        EXPECT_EQ(error, VornError::invalidResponse()) << url;
        // Not even the report at zero bytes arrives, so the addresses are judged before the
        // transfer begins.
        EXPECT_FALSE(reported) << url;
        EXPECT_TRUE(partRequests().empty()) << url;
        // The upload was already opened on the server when its plan arrived, so it is deleted
        // although no part was sent.
        EXPECT_EQ(serverState(*server)[QStringLiteral("deletes")], JSONValue::array({"/api/files/uploads/up-1"})) << url;
    }
}

} // namespace
