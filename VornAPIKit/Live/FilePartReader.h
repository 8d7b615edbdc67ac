#pragma once

#include "VornAPIKit/Models/FileUploadPlan.h"

#include <QByteArray>

#include <mutex>

namespace VornAPIKit {

// Reads one part of a local file with a handle of its own, so parts read at once share nothing.
namespace FilePartReader {
// Throws the file system's failure, or VornError::transport("the file changed while it was being
// uploaded") when the file no longer holds the whole range.
QByteArray read(const QString &filePath, const FilePartRange &range);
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
