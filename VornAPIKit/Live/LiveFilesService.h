#pragma once

#include "VornAPIKit/Core/CancellationToken.h"
#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/FileUploadPlan.h"
#include "VornAPIKit/Models/StoredFile.h"
#include "VornAPIKit/Services/FilesService.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// The files service over HTTP: listings, single and multi-part uploads, deletion and share links
// under "/api/files". Stateless; copies share the client.
class LiveFilesService final : public FilesService {
public:
    using OnProgress = std::function<void(const FileUploadProgress &)>;

    explicit LiveFilesService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    std::shared_ptr<VornHTTPClient> client;

    using FilesService::list;
    using FilesService::upload;
    QCoro::Task<QList<StoredFile>> list() override;
    // Whatever the server did with the query, only matching files come back.
    QCoro::Task<QList<StoredFile>> list(std::optional<QString> category, std::optional<FileState> state) override;
    QCoro::Task<StoredFile> get(QString id) override;
    // One multipart request; the whole body is held in memory.
    QCoro::Task<StoredFile> upload(QString filename, QString contentType, QByteArray data) override;
    // Videos go up in parts; any other file is read (mapped where it can be) and sent whole.
    QCoro::Task<StoredFile> upload(QUrl fileURL, std::optional<QString> filename, std::optional<QString> contentType,
                                   FileUploadProgressHandler onProgress) override;
    QCoro::Task<> delete_(QString id) override;
    QCoro::Task<FileUploadPlan> openUpload(FileUploadRequest request) override;
    // Sends one part's bytes to its address, with the part send's retries.
    QCoro::Task<> uploadPart(FileUploadPart part, QByteArray data) override;
    QCoro::Task<StoredFile> completeUpload(QString id) override;
    QCoro::Task<> abortUpload(QString id) override;
    QCoro::Task<StoredFile> uploadInParts(QUrl fileURL, FileUploadRequest request, FileUploadProgressHandler onProgress) override;
    QCoro::Task<FilesListing> listing(std::optional<QString> folder, std::optional<QString> category,
                                      std::optional<FileState> state) override;
    QCoro::Task<FilesListing> listingByFolderID(QString folderID, std::optional<QString> category,
                                                std::optional<FileState> state) override;
    QCoro::Task<QList<FileShare>> shares(QString fileID) override;
    // The request is checked first: a value out of range sends nothing.
    QCoro::Task<FileShare> createShare(QString fileID, FileShareRequest request) override;
    QCoro::Task<FileShare> revokeShare(QString fileID, QString shareID) override;

    // Sends a local file in the plan's parts, at most three at a time, each tried up to four
    // times, reporting progress after every finished part; completes the upload and returns the
    // stored file. Any failure after the upload was opened deletes it on the server and is thrown.
    // Part addresses must be https (http only on this machine) or paths under the API: any other
    // plan fails with invalidResponse before a byte is read.
    QCoro::Task<StoredFile> uploadFileInParts(QString filePath, FileUploadRequest request, OnProgress onProgress = {},
                                              CancellationToken cancel = {}) const;

};

} // namespace VornAPIKit
