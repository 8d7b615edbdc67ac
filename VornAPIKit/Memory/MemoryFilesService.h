#pragma once

#include "VornAPIKit/Services/FilesService.h"

#include <memory>

namespace Platform::Settings {
class SettingsStore;
}

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// Stored files, part uploads, folder listings and share links on the in-memory platform. Files
// are records only; share links point at the web origin of the setting below.
class MemoryFilesService final : public FilesService {
public:
    static inline const QString linkOriginKey = QStringLiteral("VornFileShareOrigin");
    static inline const QString defaultLinkOrigin = QStringLiteral("https://app.vorn.example.com");

    MemoryFilesService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials,
                       QString linkOrigin = defaultLinkOrigin);

    using FilesService::list;
    using FilesService::upload;
    QCoro::Task<QList<StoredFile>> list() override;
    QCoro::Task<QList<StoredFile>> list(std::optional<QString> category, std::optional<FileState> state) override;
    // A video is processing until its first read here.
    QCoro::Task<StoredFile> get(QString id) override;
    QCoro::Task<StoredFile> upload(QString filename, QString contentType, QByteArray data) override;
    // Records the file at its size on disk; its bytes are never read.
    QCoro::Task<StoredFile> upload(QUrl fileURL, std::optional<QString> filename, std::optional<QString> contentType,
                                   FileUploadProgressHandler onProgress) override;
    QCoro::Task<> delete_(QString id) override;
    QCoro::Task<FileUploadPlan> openUpload(FileUploadRequest request) override;
    QCoro::Task<> uploadPart(FileUploadPart part, QByteArray data) override;
    QCoro::Task<StoredFile> completeUpload(QString id) override;
    QCoro::Task<> abortUpload(QString id) override;
    // Opens at the file's real size, hands the file's 4-byte parts to the store a mebibyte's run
    // of them at a time, reading the file as it goes, then completes; the sign-in is checked
    // before each step.
    QCoro::Task<StoredFile> uploadInParts(QUrl fileURL, FileUploadRequest request, FileUploadProgressHandler onProgress) override;
    QCoro::Task<FilesListing> listing(std::optional<QString> folder, std::optional<QString> category,
                                      std::optional<FileState> state) override;
    QCoro::Task<FilesListing> listingByFolderID(QString folderID, std::optional<QString> category,
                                                std::optional<FileState> state) override;
    QCoro::Task<QList<FileShare>> shares(QString fileID) override;
    QCoro::Task<FileShare> createShare(QString fileID, FileShareRequest request) override;
    QCoro::Task<FileShare> revokeShare(QString fileID, QString shareID) override;

    // The link origin of the application's settings, or of `settings` when given.
    static QString linkOriginFromSettings(const Platform::Settings::SettingsStore *settings = nullptr);

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
    QString linkOrigin; // without a closing "/"
};

} // namespace VornAPIKit
