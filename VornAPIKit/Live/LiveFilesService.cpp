#include "VornAPIKit/Live/LiveFilesService.h"

#include "VornAPIKit/Core/Sleeper.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/FilePartReader.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/FileRefusal.h"
#include "VornAPIKit/Models/FileUploads.h"
#include "VornAPIKit/Core/HTTPResponse.h"
#include "VornAPIKit/Core/Multipart.h"
#include "VornAPIKit/Models/FileRecords.h"

#include <QFile>
#include <QFileInfo>

#include <map>
#include <stdexcept>

namespace VornAPIKit {

namespace {

using Client = std::shared_ptr<VornHTTPClient>;
const QString uploadsPrefix = QStringLiteral("/api/files/uploads/");
constexpr double partTimeout = 600;

// The files service's JSON exchange: a refusal with a code becomes a FileRefusal (never for 401).
QCoro::Task<QByteArray> filesJSON(Client client, QString method, QString path, std::optional<JSONValue::Object> body)
{
    HTTPHeaders headers;
    std::optional<QByteArray> bytes;
    if (body) {
        headers[QStringLiteral("Content-Type")] = QStringLiteral("application/json");
        bytes = JSONValue(*body).data();
    }
    auto exchange = client->exchangeAnyStatus(std::move(method), std::move(path), std::move(headers), std::move(bytes), true, true);
    const HTTPResponse response = co_await exchange;
    if (isSuccessStatus(response.status))
        co_return response.body;
    if (response.status != 401) {
        if (auto refusal = FileRefusal::of(response.status, response.body))
            throw *refusal;
    }
    VornHTTPClient::check(response);
    throw VornError::http(response.status);
}

template<typename T>
T decodeAnswer(const QByteArray &body)
{
    try {
        return JSONDecoder::decode<T>(body);
    } catch (const std::exception &error) {
        throw VornError::transport(QString::fromUtf8(error.what()));
    }
}

// The bytes of one part go only where a token may go: https, or http on this machine. Anything
// else (http to another host, file:, other schemes) would send the user's file in the clear or
// somewhere no upload belongs.
bool isAcceptablePartURL(const QString &url)
{
    if (!FileUploads::isAbsoluteURL(url))
        return true;
    const QUrl parsed(url, QUrl::StrictMode);
    return parsed.isValid() && !parsed.host().isEmpty() && VornEnvironment::isSecureOrigin(parsed);
}

QCoro::Task<HTTPResponse> putAbsolute(Client client, QString url, QByteArray bytes, CancellationToken cancel)
{
    const QUrl target(url, QUrl::StrictMode);
    if (!target.isValid() || !isAcceptablePartURL(url))
        throw VornError::invalidResponse();
    // Straight to the storage address: no token, no headers of our own.
    HTTPRequest request{QStringLiteral("PUT"), target, {}, std::move(bytes), partTimeout};
    try {
        auto sending = client->transport()->perform(std::move(request), cancel);
        co_return co_await sending;
    } catch (...) {
        throw VornError::from(std::current_exception());
    }
}

QCoro::Task<HTTPResponse> putPath(Client client, QString path, QByteArray bytes)
{
    HTTPHeaders headers{{QStringLiteral("Content-Type"), QStringLiteral("application/octet-stream")}};
    auto sending = client->exchangeAnyStatus(QStringLiteral("PUT"), std::move(path), std::move(headers), std::move(bytes), true,
                                             true, partTimeout);
    HTTPResponse response = co_await sending;
    co_return response;
}

// One attempt of a part send: the answer, or the failure of reading or sending.
struct Attempt {
    std::optional<HTTPResponse> response;
    std::exception_ptr failure;
};

QCoro::Task<Attempt> attemptOnce(Client client, QString url, const std::function<QByteArray()> *read, CancellationToken cancel)
{
    Attempt attempt;
    try {
        QByteArray bytes = (*read)();
        // (Two statements, not one conditional expression: GCC 12 mishandles co_await inside ?:.)
        auto sending = FileUploads::isAbsoluteURL(url) ? putAbsolute(client, url, std::move(bytes), cancel)
                                                       : putPath(client, url, std::move(bytes));
        attempt.response = co_await sending;
    } catch (...) {
        attempt.failure = std::current_exception();
    }
    co_return attempt;
}

// (Every coroutine called here is made as a named task before it is awaited: GCC 12 destroys the
// argument copies of a call inside a co_await expression twice.)

// Sends one part with retries: 408, 429, 5xx and network failures (a file that changed included)
// are tried again after 0.5, 1 and 2 seconds; the bytes are read anew for every attempt.
QCoro::Task<> sendBytes(Client client, QString url, std::function<QByteArray()> read, CancellationToken cancel)
{
    for (int attempt = 0;; ++attempt) {
        cancel.throwIfCancelled();
        auto attempting = attemptOnce(client, url, &read, cancel);
        Attempt outcome = co_await attempting;
        bool retry = false;
        if (outcome.response) {
            const HTTPResponse &response = *outcome.response;
            if (isSuccessStatus(response.status))
                co_return;
            if (FileUploads::isRetryablePartStatus(response.status) && attempt < FileUploads::partRetries) {
                retry = true;
            } else if (auto refusal = FileRefusal::of(response.status, response.body)) {
                throw *refusal;
            } else {
                throw VornError::http(response.status);
            }
        } else {
            if (FileUploads::isRetryableFailure(outcome.failure) && attempt < FileUploads::partRetries && !cancel.isCancelled())
                retry = true;
            else
                std::rethrow_exception(outcome.failure);
        }
        if (retry) {
            auto waiting = sleepFor(FileUploads::retryDelay(attempt + 1), cancel);
            co_await waiting;
        }
    }
}

// How one part ended, handed from the part's task to the driver.
struct PartResult {
    FilePartRange range;
    std::exception_ptr failure;
};

QCoro::Task<> sendPart(Client client, FilePartRange range, QString url, QString filePath,
                       std::shared_ptr<FilePartBuffers> buffers, CancellationToken cancel,
                       AsyncStream<PartResult>::Continuation done)
{
    PartResult result{range, nullptr};
    try {
        // One turn of the event loop before this part's bytes are read: the reply of the part that
        // just finished is deleted there, and with it the last hold on that part's buffer, which
        // this part then takes over. Read at once, the new part would need a fourth buffer.
        auto turn = sleepFor(0, cancel);
        co_await turn;
        auto sending = sendBytes(
            client, url, [filePath, range, buffers] { return FilePartReader::read(filePath, range, buffers.get()); }, cancel);
        co_await sending;
    } catch (...) {
        result.failure = std::current_exception();
    }
    done.yield(std::move(result));
}

QCoro::Task<> sendParts(Client client, FileUploadPlan plan, QString filePath, int64_t size, LiveFilesService::OnProgress onProgress,
                        CancellationToken cancel)
{
    const std::vector<FilePartRange> ranges = FileUploads::partRanges(size, plan.partSize);
    std::map<int64_t, QString> urls;
    for (const FileUploadPart &part : plan.parts)
        urls.emplace(part.number, part.url); // the first address of a number wins
    for (const FilePartRange &range : ranges) {
        auto it = urls.find(range.number);
        if (it == urls.end() || !isAcceptablePartURL(it->second))
            throw VornError::invalidResponse();
    }

    FileUploadTally tally(size, int64_t(ranges.size()));
    const auto buffers = std::make_shared<FilePartBuffers>(FileUploads::partConcurrency);
    if (onProgress)
        onProgress(tally.snapshot());

    // The parts' own token: the first failure stops the others, and so does the caller's cancel.
    CancellationToken parts;
    const int forward = cancel.onCancel([parts] { parts.cancel(); });
    auto [finished, done] = AsyncStream<PartResult>::make();
    size_t next = 0;
    int inFlight = 0;
    auto launch = [&, &done = done] {
        if (next >= ranges.size())
            return;
        const FilePartRange range = ranges[next++];
        ++inFlight;
        sendPart(client, range, urls.at(range.number), filePath, buffers, parts, done);
    };
    for (int i = 0; i < FileUploads::partConcurrency; ++i)
        launch();

    std::exception_ptr failure;
    while (inFlight > 0) {
        std::optional<PartResult> result = co_await finished.next();
        --inFlight;
        if (result->failure) {
            if (!failure) {
                failure = result->failure;
                parts.cancel();
            }
            continue;
        }
        if (failure)
            continue;
        tally.add(result->range);
        if (onProgress)
            onProgress(tally.snapshot());
        launch();
    }
    cancel.removeCallback(forward);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> deleteUpload(Client client, QString uploadId)
{
    try {
        auto deleting = client->exchangeAnyStatus(QStringLiteral("DELETE"), resourcePath(uploadsPrefix, uploadId, {}), {},
                                                  std::nullopt, true, true);
        co_await deleting;
    } catch (...) {
        // The clean-up is best effort: the failure that caused it is what the caller hears about.
    }
}

QCoro::Task<FileUploadPlan> openUploadWith(Client client, FileUploadRequest request)
{
    auto opening = filesJSON(client, QStringLiteral("POST"), QStringLiteral("/api/files/uploads"), request.body());
    const QByteArray body = co_await opening;
    co_return decodeAnswer<FileUploadPlan>(body);
}

QCoro::Task<StoredFile> completeUploadWith(Client client, QString id)
{
    auto completing = filesJSON(client, QStringLiteral("POST"), resourcePath(uploadsPrefix, id, QStringLiteral("/complete")), std::nullopt);
    const QByteArray body = co_await completing;
    co_return decodeAnswer<StoredFile>(body);
}

QCoro::Task<StoredFile> uploadInPartsWith(Client client, QString filePath, FileUploadRequest request,
                                          LiveFilesService::OnProgress onProgress, CancellationToken cancel)
{
    const QFileInfo info(filePath);
    if (!info.exists())
        throw std::runtime_error(QStringLiteral("%1: no such file").arg(filePath).toStdString());
    request.sizeBytes = info.size();
    auto opening = openUploadWith(client, request);
    const FileUploadPlan plan = co_await opening;

    std::exception_ptr failure;
    try {
        auto sending = sendParts(client, plan, filePath, request.sizeBytes, std::move(onProgress), cancel);
        co_await sending;
        auto completing = completeUploadWith(client, plan.uploadId);
        StoredFile stored = co_await completing;
        co_return stored;
    } catch (...) {
        failure = std::current_exception();
    }
    auto deleting = deleteUpload(client, plan.uploadId);
    co_await deleting;
    std::rethrow_exception(failure);
}

// A whole file's bytes for the single request: mapped where the file system allows (the mapping
// lives as long as this holder), else read.
class WholeFile {
public:
    explicit WholeFile(const QString &path) : file_(path)
    {
        if (!file_.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file_.errorString()).toStdString());
        const qint64 size = file_.size();
        if (size <= 0) {
            bytes_ = file_.readAll();
        } else if (uchar *mapped = file_.map(0, size)) {
            bytes_ = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), qsizetype(size));
        } else {
            bytes_ = file_.readAll();
            if (bytes_.size() != size)
                throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file_.errorString()).toStdString());
        }
    }
    const QByteArray &bytes() const { return bytes_; }

private:
    QFile file_;
    QByteArray bytes_;
};

QCoro::Task<StoredFile> uploadWhole(Client client, QString filename, QString contentType, QByteArray data)
{
    auto sending = client->upload<StoredFile>(QStringLiteral("/api/files"), {}, {},
                                              MultipartFile{QStringLiteral("file"), std::move(filename), std::move(contentType),
                                                            std::move(data)});
    co_return co_await sending;
}

QCoro::Task<StoredFile> uploadFile(Client client, QString path, std::optional<QString> filename,
                                   std::optional<QString> contentType, LiveFilesService::OnProgress onProgress)
{
    const QString name = filename.value_or(QFileInfo(path).fileName());
    const QString type = FileUploads::contentType(name, contentType);
    if (FileUploads::usesPartUpload(name, type)) {
        FileUploadRequest request{name, type, 0, {}, {}, {}, {}};
        auto sending = uploadInPartsWith(client, path, std::move(request), std::move(onProgress), {});
        co_return co_await sending;
    }
    // The file stays mapped until the request has been answered.
    const auto whole = std::make_shared<WholeFile>(path);
    auto sending = uploadWhole(client, name, type, whole->bytes());
    co_return co_await sending;
}

QueryPairs filterQuery(const std::optional<QString> &category, const std::optional<FileState> &state)
{
    QueryPairs query;
    if (category && !category->isEmpty())
        query.emplace_back(QStringLiteral("category"), *category);
    if (state)
        query.emplace_back(QStringLiteral("state"), rawValue(*state));
    return query;
}

QCoro::Task<QList<StoredFile>> listFiles(Client client, QueryPairs query, std::optional<QString> category,
                                         std::optional<FileState> state)
{
    auto listing = client->get<FilesEnvelope>(QStringLiteral("/api/files"), std::move(query));
    const FilesEnvelope envelope = co_await listing;
    co_return FilesService::matching(envelope.files, category, state);
}

QCoro::Task<FilesListing> listFolder(Client client, QueryPairs query, std::optional<QString> category,
                                     std::optional<FileState> state)
{
    auto listing = client->get<FilesListing>(QStringLiteral("/api/files"), std::move(query));
    FilesListing answer = co_await listing;
    answer.files = FilesService::matching(answer.files, category, state);
    co_return answer;
}

QString filePath(const QString &id, const QString &suffix = {}) { return resourcePath(QStringLiteral("/api/files/"), id, suffix); }

} // namespace

QCoro::Task<QList<StoredFile>> LiveFilesService::list()
{
    auto client = this->client;
    const FilesEnvelope envelope = co_await client->get<FilesEnvelope>(QStringLiteral("/api/files"));
    co_return envelope.files;
}

QCoro::Task<QList<StoredFile>> LiveFilesService::list(std::optional<QString> category, std::optional<FileState> state)
{
    return listFiles(client, filterQuery(category, state), category, state);
}

QCoro::Task<StoredFile> LiveFilesService::get(QString id) { return client->get<StoredFile>(filePath(id)); }

QCoro::Task<StoredFile> LiveFilesService::upload(QString filename, QString contentType, QByteArray data)
{
    return uploadWhole(client, std::move(filename), std::move(contentType), std::move(data));
}

QCoro::Task<StoredFile> LiveFilesService::upload(QUrl fileURL, std::optional<QString> filename, std::optional<QString> contentType,
                                                 FileUploadProgressHandler onProgress)
{
    return uploadFile(client, fileURL.toLocalFile(), std::move(filename), std::move(contentType), std::move(onProgress));
}

QCoro::Task<> LiveFilesService::delete_(QString id)
{
    return [](Client client, QString id) -> QCoro::Task<> {
        auto deleting = filesJSON(client, QStringLiteral("DELETE"), filePath(id), std::nullopt);
        co_await deleting;
    }(client, std::move(id));
}

QCoro::Task<FileUploadPlan> LiveFilesService::openUpload(FileUploadRequest request)
{
    return openUploadWith(client, std::move(request));
}

QCoro::Task<StoredFile> LiveFilesService::completeUpload(QString id) { return completeUploadWith(client, std::move(id)); }

QCoro::Task<> LiveFilesService::abortUpload(QString id)
{
    return [](Client client, QString id) -> QCoro::Task<> {
        auto deleting = filesJSON(client, QStringLiteral("DELETE"), resourcePath(uploadsPrefix, id, {}), std::nullopt);
        co_await deleting;
    }(client, std::move(id));
}

QCoro::Task<StoredFile> LiveFilesService::uploadFileInParts(QString filePath, FileUploadRequest request, OnProgress onProgress,
                                                            CancellationToken cancel) const
{
    return uploadInPartsWith(client, std::move(filePath), std::move(request), std::move(onProgress), std::move(cancel));
}

QCoro::Task<StoredFile> LiveFilesService::uploadInParts(QUrl fileURL, FileUploadRequest request, FileUploadProgressHandler onProgress)
{
    return uploadInPartsWith(client, fileURL.toLocalFile(), std::move(request), std::move(onProgress), {});
}

QCoro::Task<> LiveFilesService::uploadPart(FileUploadPart part, QByteArray data)
{
    return sendBytes(client, std::move(part.url), [data] { return data; }, {});
}

QCoro::Task<FilesListing> LiveFilesService::listing(std::optional<QString> folder, std::optional<QString> category,
                                                    std::optional<FileState> state)
{
    QueryPairs query = filterQuery(category, state);
    if (folder)
        query.emplace_back(QStringLiteral("folder"), *folder); // an empty path is sent as an empty value
    return listFolder(client, std::move(query), std::move(category), std::move(state));
}

QCoro::Task<FilesListing> LiveFilesService::listingByFolderID(QString folderID, std::optional<QString> category,
                                                              std::optional<FileState> state)
{
    QueryPairs query{{QStringLiteral("folder_id"), folderID}};
    for (auto &pair : filterQuery(category, state))
        query.push_back(std::move(pair));
    return listFolder(client, std::move(query), std::move(category), std::move(state));
}

QCoro::Task<QList<FileShare>> LiveFilesService::shares(QString fileID)
{
    return [](Client client, QString id) -> QCoro::Task<QList<FileShare>> {
        auto asking = filesJSON(client, QStringLiteral("GET"), filePath(id, QStringLiteral("/shares")), std::nullopt);
        const QByteArray body = co_await asking;
        co_return decodeAnswer<FileSharesEnvelope>(body).shares;
    }(client, std::move(fileID));
}

QCoro::Task<FileShare> LiveFilesService::createShare(QString fileID, FileShareRequest request)
{
    return [](Client client, QString id, FileShareRequest request) -> QCoro::Task<FileShare> {
        // Checked inside the task, so a refusal reaches whoever awaits it, before anything is sent.
        auto asking = filesJSON(client, QStringLiteral("POST"), filePath(id, QStringLiteral("/shares")), request.body());
        const QByteArray answer = co_await asking;
        co_return decodeAnswer<FileShare>(answer);
    }(client, std::move(fileID), std::move(request));
}

QCoro::Task<FileShare> LiveFilesService::revokeShare(QString fileID, QString shareID)
{
    return [](Client client, QString path) -> QCoro::Task<FileShare> {
        auto asking = filesJSON(client, QStringLiteral("DELETE"), path, std::nullopt);
        const QByteArray answer = co_await asking;
        co_return decodeAnswer<FileShareRevoked>(answer).share;
    }(client, filePath(fileID) + resourcePath(QStringLiteral("/shares/"), shareID, {}));
}

} // namespace VornAPIKit
