/*
 * Gives the files interface its shared behaviour, plus an implementation that refuses everything.
 * The short forms fill in the missing arguments and call a virtual operation, so they run whatever
 * the concrete service does. Waiting for a file works the same way, by repeated calls to get.
 * Nothing here keeps state between calls.
 */
#include "VornAPIKit/Services/FilesService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/DocRecords.h"
#include "VornAPIKit/Models/FileRecords.h"
#include "VornAPIKit/Models/FileUploadPlan.h"
#include "VornAPIKit/Models/StoredFile.h"
#include "VornAPIKit/Core/CancellationToken.h"
#include "VornAPIKit/Core/VornError.h"

#include <algorithm>
#include <cmath>

namespace VornAPIKit {

// Share links are optional for an implementation: the three share operations are not pure, and
// answer 404 until overridden.
QCoro::Task<QList<FileShare>> FilesService::shares(QString)
{
    return refuse<QList<FileShare>>(notFound());
}

QCoro::Task<FileShare> FilesService::createShare(QString, FileShareRequest)
{
    return refuse<FileShare>(notFound());
}

QCoro::Task<FileShare> FilesService::revokeShare(QString, QString)
{
    return refuse<FileShare>(notFound());
}

QCoro::Task<StoredFile> FilesService::upload(QUrl fileURL)
{
    // The handler passed on is an empty std::function. Calling one throws std::bad_function_call,
    // so an implementation of the full upload has to test it first.
    return upload(std::move(fileURL), std::nullopt, std::nullopt, FileUploadProgressHandler());
}

QCoro::Task<QList<StoredFile>> FilesService::list(QString folder)
{
    // The folder goes in as a filled optional even when the string is empty, so an empty path is a
    // different request from no folder.
    auto listed = listing(std::optional<QString>(std::move(folder)), std::nullopt, std::nullopt);
    FilesListing result = co_await listed;
    co_return result.files;
}

// A file must pass both tests. Category "image" drops a file of category "Image", while category
// "" drops nothing.
QList<StoredFile> FilesService::matching(const QList<StoredFile> &files, const std::optional<QString> &category,
                                         const std::optional<FileState> &state)
{
    QList<StoredFile> kept;
    for (const StoredFile &file : files) {
        if (category && !category->isEmpty() && file.category != *category)
            continue;
        if (state && file.state != *state)
            continue;
        kept.append(file);
    }
    return kept;
}

// Attempts 0 to 3 give 2, 3, 4.5 and 6.75 s; attempt 4 would give 10.125 and is held at 10, as are
// all later ones.
double FilesService::readyDelay(int attempt) { return std::min(2.0 * std::pow(1.5, attempt), 10.0); }

// There is no limit on attempts, so a file that stays in processing is polled until a failure or
// cancellation. The service is used again after every sleep and must outlive the task.
QCoro::Task<StoredFile> FilesService::waitUntilReady(QString id, std::function<QCoro::Task<>(double)> sleep,
                                                     CancellationToken cancel)
{
    for (int attempt = 0;; ++attempt) {
        auto fetched = get(id);
        StoredFile file = co_await fetched;
        // Any other state ends the wait, not just a successful one, so the caller still has to
        // look at the state of the file returned.
        if (file.state != FileState::processing)
            co_return file;
        auto slept = sleep(readyDelay(attempt));
        co_await slept;
        // Cancellation is tested after the sleep and before the next fetch; a file found finished
        // is returned without looking at the token.
        cancel.throwIfCancelled();
    }
}

QCoro::Task<QList<StoredFile>> UnavailableFilesService::list()
{
    return refuse<QList<StoredFile>>(notFound());
}

QCoro::Task<QList<StoredFile>> UnavailableFilesService::list(std::optional<QString>, std::optional<FileState>)
{
    return refuse<QList<StoredFile>>(notFound());
}

QCoro::Task<StoredFile> UnavailableFilesService::get(QString)
{
    return refuse<StoredFile>(notFound());
}

QCoro::Task<StoredFile> UnavailableFilesService::upload(QString, QString, QByteArray)
{
    return refuse<StoredFile>(notFound());
}

// The progress handler is dropped uncalled.
QCoro::Task<StoredFile> UnavailableFilesService::upload(QUrl, std::optional<QString>, std::optional<QString>, FileUploadProgressHandler)
{
    return refuse<StoredFile>(notFound());
}

QCoro::Task<> UnavailableFilesService::delete_(QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<FileUploadPlan> UnavailableFilesService::openUpload(FileUploadRequest)
{
    return refuse<FileUploadPlan>(notFound());
}

QCoro::Task<> UnavailableFilesService::uploadPart(FileUploadPart, QByteArray)
{
    return refuse<void>(notFound());
}

QCoro::Task<StoredFile> UnavailableFilesService::completeUpload(QString)
{
    return refuse<StoredFile>(notFound());
}

QCoro::Task<> UnavailableFilesService::abortUpload(QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<StoredFile> UnavailableFilesService::uploadInParts(QUrl, FileUploadRequest, FileUploadProgressHandler)
{
    return refuse<StoredFile>(notFound());
}

QCoro::Task<FilesListing> UnavailableFilesService::listing(std::optional<QString>, std::optional<QString>, std::optional<FileState>)
{
    return refuse<FilesListing>(notFound());
}

QCoro::Task<FilesListing> UnavailableFilesService::listingByFolderID(QString, std::optional<QString>, std::optional<FileState>)
{
    return refuse<FilesListing>(notFound());
}

QCoro::Task<QList<FileShare>> UnavailableFilesService::shares(QString)
{
    return refuse<QList<FileShare>>(notFound());
}

QCoro::Task<FileShare> UnavailableFilesService::createShare(QString, FileShareRequest)
{
    return refuse<FileShare>(notFound());
}

QCoro::Task<FileShare> UnavailableFilesService::revokeShare(QString, QString)
{
    return refuse<FileShare>(notFound());
}

} // namespace VornAPIKit
