#pragma once

#include "VornAPIKit/Core/CancellationToken.h"
#include "VornAPIKit/Models/StoredFile.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <QByteArray>

#include <cstdint>
#include <optional>
#include <functional>

namespace VornAPIKit {

struct FileShare;
struct FileShareRequest;
struct FileUploadPart;
struct FileUploadPlan;
struct FileUploadRequest;
struct FilesListing;
struct FileUploadProgress;

// Told after every finished part; may be called from any thread while the upload runs.
using FileUploadProgressHandler = std::function<void(const FileUploadProgress &)>;

// Stored files, uploads, folder listings and share links.
class FilesService {
public:
    virtual ~FilesService() = default;

    virtual QCoro::Task<QList<StoredFile>> list() = 0;
    virtual QCoro::Task<QList<StoredFile>> list(std::optional<QString> category, std::optional<FileState> state) = 0;
    virtual QCoro::Task<StoredFile> get(QString id) = 0;
    virtual QCoro::Task<StoredFile> upload(QString filename, QString contentType, QByteArray data) = 0;
    virtual QCoro::Task<StoredFile> upload(QUrl fileURL, std::optional<QString> filename, std::optional<QString> contentType, FileUploadProgressHandler onProgress) = 0;
    virtual QCoro::Task<> delete_(QString id) = 0;
    virtual QCoro::Task<FileUploadPlan> openUpload(FileUploadRequest request) = 0;
    virtual QCoro::Task<> uploadPart(FileUploadPart part, QByteArray data) = 0;
    virtual QCoro::Task<StoredFile> completeUpload(QString id) = 0;
    virtual QCoro::Task<> abortUpload(QString id) = 0;
    virtual QCoro::Task<StoredFile> uploadInParts(QUrl fileURL, FileUploadRequest request, FileUploadProgressHandler onProgress) = 0;
    virtual QCoro::Task<FilesListing> listing(std::optional<QString> folder, std::optional<QString> category, std::optional<FileState> state) = 0;
    virtual QCoro::Task<FilesListing> listingByFolderID(QString folderID, std::optional<QString> category, std::optional<FileState> state) = 0;
    virtual QCoro::Task<QList<FileShare>> shares(QString fileID);
    virtual QCoro::Task<FileShare> createShare(QString fileID, FileShareRequest request);
    virtual QCoro::Task<FileShare> revokeShare(QString fileID, QString shareID);

    // Shorter forms: they fill fixed values and call the full operation through the interface.
    QCoro::Task<StoredFile> upload(QUrl fileURL);
    // The files of one folder path, without its sub-folders.
    QCoro::Task<QList<StoredFile>> list(QString folder);
    // Fetches the file until it is no longer processing, sleeping 2 s, then half as long again
    // each time up to 10 s. Stops with the first failure of a fetch or a sleep, or on cancellation.
    QCoro::Task<StoredFile> waitUntilReady(QString id, std::function<QCoro::Task<>(double)> sleep,
                                           CancellationToken cancel = {});
    // The sleep before the attempt-th fetch after the first (counting from 0).
    static double readyDelay(int attempt);
    // The files that pass the category test (none or empty: every file; else equal, letter case
    // counting) and the state test (none: every file), in their order.
    static QList<StoredFile> matching(const QList<StoredFile> &files, const std::optional<QString> &category,
                                      const std::optional<FileState> &state);
};

// Refuses every operation with status 404.
class UnavailableFilesService final : public FilesService {
public:
    using FilesService::list;
    using FilesService::listing;
    using FilesService::upload;
    QCoro::Task<QList<StoredFile>> list() override;
    QCoro::Task<QList<StoredFile>> list(std::optional<QString> category, std::optional<FileState> state) override;
    QCoro::Task<StoredFile> get(QString id) override;
    QCoro::Task<StoredFile> upload(QString filename, QString contentType, QByteArray data) override;
    QCoro::Task<StoredFile> upload(QUrl fileURL, std::optional<QString> filename, std::optional<QString> contentType, FileUploadProgressHandler onProgress) override;
    QCoro::Task<> delete_(QString id) override;
    QCoro::Task<FileUploadPlan> openUpload(FileUploadRequest request) override;
    QCoro::Task<> uploadPart(FileUploadPart part, QByteArray data) override;
    QCoro::Task<StoredFile> completeUpload(QString id) override;
    QCoro::Task<> abortUpload(QString id) override;
    QCoro::Task<StoredFile> uploadInParts(QUrl fileURL, FileUploadRequest request, FileUploadProgressHandler onProgress) override;
    QCoro::Task<FilesListing> listing(std::optional<QString> folder, std::optional<QString> category, std::optional<FileState> state) override;
    QCoro::Task<FilesListing> listingByFolderID(QString folderID, std::optional<QString> category, std::optional<FileState> state) override;
    QCoro::Task<QList<FileShare>> shares(QString fileID) override;
    QCoro::Task<FileShare> createShare(QString fileID, FileShareRequest request) override;
    QCoro::Task<FileShare> revokeShare(QString fileID, QString shareID) override;
};

} // namespace VornAPIKit
