#pragma once

#include "VornAPIKit/Models/FileUploadPlan.h"

#include <QByteArray>

#include <QList>

#include <mutex>

namespace VornAPIKit {

// The part buffers of one upload, each used again once the send that held it has let go of it.
// A fresh buffer of tens of megabytes is paged in anew by the kernel on every write (allocations
// that large are mapped and unmapped each time), which cost more than reading the part; a buffer
// used again is already in memory. At most `keep` buffers are kept: a part read while all of them
// are still held gets one of its own, freed with its send. Used from the upload's own thread.
class FilePartBuffers {
public:
    explicit FilePartBuffers(int keep) : keep_(keep) {}

    // `size` bytes (their content left as it was) that no one else holds.
    QByteArray take(qsizetype size);

private:
    QList<QByteArray> kept_;
    int keep_;
};

// Reads one part of a local file with a handle of its own, so parts read at once share nothing.
namespace FilePartReader {
// Throws the file system's failure, or VornError::transport("the file changed while it was being
// uploaded") when the file no longer holds the whole range. With `buffers`, the bytes go into one
// of them instead of a fresh buffer.
QByteArray read(const QString &filePath, const FilePartRange &range, FilePartBuffers *buffers = nullptr);
} // namespace FilePartReader

// The progress of one upload, counted in finished parts.
class FileUploadTally {
public:
    FileUploadTally(int64_t totalBytes, int64_t partCount) : totalBytes_(totalBytes), partCount_(partCount) {}

    void add(const FilePartRange &range);
    FileUploadProgress snapshot() const;

private:
    mutable std::mutex lock_;
    const int64_t totalBytes_;
    const int64_t partCount_;
    int64_t uploaded_ = 0;
    int64_t done_ = 0;
};

} // namespace VornAPIKit
