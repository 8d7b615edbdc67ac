#pragma once

#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/FileRecords.h"
#include "VornAPIKit/Models/FileUploadPlan.h"
#include "VornAPIKit/Models/StoredFile.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace VornAPIKit {

// The stored files, part uploads, share links and media rows of the in-memory platform, as
// operations on one turn of the state. The store keeps file records only: bytes live in part
// uploads, until they are aborted. Every refusal comes before the first write, so it leaves the
// state (and the id counter) as it was. Nothing here emits a frame.
class MemoryFileStore {
public:
    explicit MemoryFileStore(MemoryState::Turn &turn) : turn(turn) {}

    static constexpr int64_t partSize = 4;
    // The largest part upload (1 GiB); one of exactly this size is taken. Its plan's parts are
    // made as they are read and the upload holds the file's bytes once (see MemoryUpload).
    static constexpr int64_t uploadLimit = int64_t(1) << 30;
    // The number of parts of a file of that size (a file of no bytes has one, of no bytes).
    static int64_t rangeCount(int64_t sizeBytes);
    static constexpr int folderDepth = 64; // names of a path built from the folder tree
    static constexpr int64_t defaultShareSeconds = 604800;
    static constexpr int shareDigestRounds = 100000;

    // --- Files (newest first) ---
    // A processing file (a video) finishes processing on its first read.
    std::optional<StoredFile> readFile(const QString &id);
    StoredFile insertFile(const QString &filename, const QString &contentType, int64_t bytes);
    // The file and its share links; its uploads are left alone.
    void removeFile(const QString &id);
    FilesListing listing(const std::optional<QString> &folder, const std::optional<QString> &category,
                         const std::optional<FileState> &state) const;
    // 404 "not_found" for a folder id not in the tree.
    FilesListing listingByFolderID(const QString &folderID, const std::optional<QString> &category,
                                   const std::optional<FileState> &state) const;

    // --- Part uploads ---
    FileUploadPlan openUpload(const FileUploadRequest &request);
    void receivePart(const FileUploadPart &part, const QByteArray &data);
    // The parts from `first` on, `partSizeOfRun` bytes each but the last, one after another in
    // `data`, as one operation: the driver's way of sending a file a piece at a time.
    void receiveParts(const FileUploadPart &first, QByteArrayView data, int64_t partSizeOfRun);
    StoredFile completeUpload(const QString &id);
    void abortUpload(const QString &id);

    // --- Share links ---
    QDateTime nowTime() const;
    QList<FileShare> fileShares(const QString &fileID) const;
    // Answers the only copy that carries the token and the address on `origin`. The password's
    // digest is made by the caller, outside the state's lock (it takes tens of milliseconds).
    FileShare createFileShare(const QString &fileID, const FileShareRequest &request, const QString &origin,
                              const std::optional<QString> &passwordDigest);
    // The digest a valid request's password is kept as; none without a password or for a request
    // the rules refuse (creating refuses it then).
    static std::optional<QString> digestFor(const FileShareRequest &request);
    FileShare revokeFileShare(const QString &fileID, const QString &shareID);
    static FileShare fileShareOut(const MemoryFileShareRow &row, const QDateTime &now,
                                  const std::optional<QString> &origin);
    // "pbkdf2-sha256$rounds$salt$digest", salt and digest in Base64; a fresh salt each time.
    static QString passwordDigest(const QString &password);

    // --- Media ---
    // The stored files, the seed's library images and documents, with permission overrides,
    // filtered by family and scope; never sorted.
    QList<MediaItem> mediaRows(MediaFamily family, MediaScope scope) const;
    MediaItem mediaItem(const StoredFile &file) const;

    MemoryState::Turn &turn;

private:
    const StoredFile &shareableFile(const QString &id) const;
    // The "/"-joined names from the top of the tree down to this folder; none for an unknown id.
    std::optional<QString> treePath(const QString &folderID) const;
};

// Runs `work` on the file store in one turn of the state.
template<typename F>
auto withFileStore(MemoryState &state, F &&work)
{
    return state.transact([&](MemoryState::Turn &turn) {
        MemoryFileStore store(turn);
        return work(store);
    });
}

} // namespace VornAPIKit
