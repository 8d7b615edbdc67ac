/*
 * Answers file calls from in-memory state. A call first passes the sign-in gate, then does its
 * work in a turn of the state, nearly always through a file store built for that turn, so a
 * refused caller changes nothing. Refusals travel out as exceptions. Uploading in parts is the
 * exception to one turn per call: it opens, sends runs of parts and completes in separate turns,
 * with the gate asked again between them, and other callers may change the state in between.
 */
#include "VornAPIKit/Memory/MemoryFilesService.h"

#include "VornAPIKit/Core/VornError.h"

#include "VornAPIKit/Memory/MemoryFileStore.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemorySettings.h"
#include "VornAPIKit/Models/FileUploads.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace VornAPIKit {

namespace {

// The bytes of one run of parts the driver sends in one turn (1 MiB).
constexpr int64_t runSize = 1024 * 1024;

// A path that does not exist counts as 0 bytes, the same as an empty file; `uploadInParts` tells
// the two apart when it opens the file.
int64_t sizeOnDisk(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

} // namespace

// The parameters share the members' names, so inside the initialisers' parentheses each name means
// the parameter.
MemoryFilesService::MemoryFilesService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials,
                                       QString linkOrigin)
    : state(std::move(state)), credentials(std::move(credentials)), linkOrigin(withoutClosingSlash(std::move(linkOrigin)))
{
}

// Static, so the origin can be read before a service exists and then be passed to the constructor.
QString MemoryFilesService::linkOriginFromSettings(const Platform::Settings::SettingsStore *settings)
{
    return originSetting(linkOriginKey, defaultLinkOrigin, settings);
}

QCoro::Task<QList<StoredFile>> MemoryFilesService::list()
{
    MemoryGate{credentials}.require();
    // The lambda returns by value, so the caller gets a list of its own that later turns do not
    // change. Unlike `get`, this leaves a processing file as it is.
    co_return state->transact([](MemoryState::Turn &turn) { return turn.fields.files; });
}

// A parameter called `state`, as in the header, would hide the member the body needs.
QCoro::Task<QList<StoredFile>> MemoryFilesService::list(std::optional<QString> category, std::optional<FileState> fileState)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) { return matching(turn.fields.files, category, fileState); });
}

QCoro::Task<StoredFile> MemoryFilesService::get(QString id)
{
    MemoryGate{credentials}.require();
    // This lookup can write, since a first read may end a file's processing, so it goes through
    // the store and not straight to the list.
    const std::optional<StoredFile> file = withFileStore(*state, [&](MemoryFileStore &store) { return store.readFile(id); });
    if (!file)
        throw VornError::rejected(404, QStringLiteral("not_found"));
    co_return *file;
}

QCoro::Task<StoredFile> MemoryFilesService::upload(QString filename, QString contentType, QByteArray data)
{
    MemoryGate{credentials}.require();
    co_return withFileStore(*state, [&](MemoryFileStore &store) { return store.insertFile(filename, contentType, data.size()); });
}

QCoro::Task<StoredFile> MemoryFilesService::upload(QUrl fileURL, std::optional<QString> filename,
                                                   std::optional<QString> contentType, FileUploadProgressHandler onProgress)
{
    MemoryGate{credentials}.require();
    const QString path = fileURL.toLocalFile();
    // Only an absent name falls back to the path's last part ("/tmp/a.pdf" gives "a.pdf"); a given
    // but empty name stays empty. The content type is worked out from the name chosen here, so
    // this must come first.
    const QString name = filename.value_or(QFileInfo(path).fileName());
    const QString type = FileUploads::contentType(name, contentType);
    const int64_t size = sizeOnDisk(path);
    // The whole file is reported as one part of one, before the turn starts, so the handler does
    // not run inside the state's turn.
    if (onProgress)
        onProgress(FileUploadProgress{size, size, 1, 1});
    co_return withFileStore(*state, [&](MemoryFileStore &store) { return store.insertFile(name, type, size); });
}

QCoro::Task<> MemoryFilesService::delete_(QString id)
{
    MemoryGate{credentials}.require();
    withFileStore(*state, [&](MemoryFileStore &store) { store.removeFile(id); });
    // Without this the body would hold no coroutine keyword and would be a plain function that
    // returns no task.
    co_return;
}

QCoro::Task<FileUploadPlan> MemoryFilesService::openUpload(FileUploadRequest request)
{
    MemoryGate{credentials}.require();
    co_return withFileStore(*state, [&](MemoryFileStore &store) { return store.openUpload(request); });
}

QCoro::Task<> MemoryFilesService::uploadPart(FileUploadPart part, QByteArray data)
{
    MemoryGate{credentials}.require();
    withFileStore(*state, [&](MemoryFileStore &store) { store.receivePart(part, data); });
    co_return;
}

QCoro::Task<StoredFile> MemoryFilesService::completeUpload(QString id)
{
    MemoryGate{credentials}.require();
    co_return withFileStore(*state, [&](MemoryFileStore &store) { return store.completeUpload(id); });
}

QCoro::Task<> MemoryFilesService::abortUpload(QString id)
{
    MemoryGate{credentials}.require();
    withFileStore(*state, [&](MemoryFileStore &store) { store.abortUpload(id); });
    co_return;
}

QCoro::Task<StoredFile> MemoryFilesService::uploadInParts(QUrl fileURL, FileUploadRequest request,
                                                          FileUploadProgressHandler onProgress)
{
    const QString path = fileURL.toLocalFile();
    const int64_t size = sizeOnDisk(path);
    const MemoryGate gate{credentials};
    gate.require();
    // The caller's size is overwritten, because the plan must have as many parts as the loop below
    // works out from the same `size`.
    request.sizeBytes = size;
    // Opening refuses sizes past the store's bound before a byte of the file is read.
    const FileUploadPlan plan = withFileStore(*state, [&](MemoryFileStore &store) { return store.openUpload(request); });

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    // The file goes a run of whole parts at a time, each run one turn of the state behind the
    // sign-in gate: one turn per part would be hundreds of millions of them for a gigabyte, and the
    // file is held once, by the upload, not also here.
    const int64_t runParts = std::max<int64_t>(1, runSize / plan.partSize);
    // Rounds up without a separate remainder test: 8 bytes in parts of 4 give 7 / 4 + 1 = 2 parts,
    // 10 bytes give 9 / 4 + 1 = 3. An empty file still has one part, so the loop runs once.
    const int64_t ranges = size <= 0 ? 1 : (size - 1) / plan.partSize + 1;
    QByteArray run;
    for (int64_t first = 1; first <= ranges; first += runParts) {
        const int64_t count = std::min(runParts, ranges - first + 1);
        // Part numbers count from 1. Each number of the run must be in the plan before anything is
        // sent, as the send below dereferences the plan's part `first`.
        for (int64_t number = first; number < first + count; ++number)
            if (!plan.parts.contains(number))
                throw VornError::invalidResponse();
        const int64_t start = (first - 1) * plan.partSize;
        // Only the last run can be cut short. With parts of 4 a run is 262144 parts, so a file of
        // 1048577 bytes has a second run starting at 1048576 with min(4, 1) = 1 byte. An empty
        // file gives min(4, 0) = 0.
        const int64_t length = std::min(count * plan.partSize, std::max<int64_t>(size, 0) - start);
        run.resize(qsizetype(length));
        if (length > 0 && file.read(run.data(), length) != length)
            throw VornError::transport(QStringLiteral("the file changed while it was being uploaded"));
        // Asked in each round, so a sign-out partway stops the upload before the next run reaches
        // the store.
        gate.require();
        withFileStore(*state, [&](MemoryFileStore &store) { store.receiveParts(*plan.parts.withNumber(first), run, plan.partSize); });
    }
    // Progress comes once, after the last run is stored and before completion, which can still
    // refuse.
    if (onProgress)
        onProgress(FileUploadProgress{size, size, plan.partCount, plan.partCount});
    gate.require();
    co_return withFileStore(*state, [&](MemoryFileStore &store) { return store.completeUpload(plan.uploadId); });
}

QCoro::Task<FilesListing> MemoryFilesService::listing(std::optional<QString> folder, std::optional<QString> category,
                                                      std::optional<FileState> fileState)
{
    MemoryGate{credentials}.require();
    co_return withFileStore(*state, [&](MemoryFileStore &store) { return store.listing(folder, category, fileState); });
}

QCoro::Task<FilesListing> MemoryFilesService::listingByFolderID(QString folderID, std::optional<QString> category,
                                                                std::optional<FileState> fileState)
{
    MemoryGate{credentials}.require();
    co_return withFileStore(*state,
                            [&](MemoryFileStore &store) { return store.listingByFolderID(folderID, category, fileState); });
}

QCoro::Task<QList<FileShare>> MemoryFilesService::shares(QString fileID)
{
    MemoryGate{credentials}.require();
    co_return withFileStore(*state, [&](MemoryFileStore &store) { return store.fileShares(fileID); });
}

QCoro::Task<FileShare> MemoryFilesService::createShare(QString fileID, FileShareRequest request)
{
    MemoryGate{credentials}.require();
    // The digest is slow by design, so it follows the gate, sparing refused callers the work, and
    // precedes the turn, which would otherwise hold up other users of the state.
    const std::optional<QString> digest = MemoryFileStore::digestFor(request);
    co_return withFileStore(*state,
                            [&](MemoryFileStore &store) { return store.createFileShare(fileID, request, linkOrigin, digest); });
}

QCoro::Task<FileShare> MemoryFilesService::revokeShare(QString fileID, QString shareID)
{
    MemoryGate{credentials}.require();
    co_return withFileStore(*state, [&](MemoryFileStore &store) { return store.revokeFileShare(fileID, shareID); });
}

} // namespace VornAPIKit
