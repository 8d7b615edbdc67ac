#pragma once

#include "VornAPIKit/Models/FileUploadPlan.h"

#include <QStringList>

#include <exception>

namespace VornAPIKit {

// The fixed rules of uploads that the files service, its part sender and the in-memory store
// agree on.
namespace FileUploads {

inline constexpr int partConcurrency = 3; // parts of one upload in flight at once
inline constexpr int partRetries = 3;     // repeated tries of one failed part
const QStringList &videoTypes();

// The declared type trimmed and lower-cased, else the type of a video extension, else
// "application/octet-stream".
QString contentType(const std::optional<QString> &filename, const std::optional<QString> &contentType);
bool usesPartUpload(const std::optional<QString> &filename, const std::optional<QString> &contentType);
inline bool isVideo(const std::optional<QString> &filename, const std::optional<QString> &type)
{
    return usesPartUpload(filename, type);
}
bool isKnownVideoType(const QString &type);

std::vector<FilePartRange> partRanges(int64_t sizeBytes, int64_t partSize);
// Seconds before the n-th repeated try of a part (n from 1): 0.5, 1, 2, 4, ...
double retryDelay(int attempt);
bool isRetryablePartStatus(int status);
bool isRetryableFailure(std::exception_ptr error);
double readyPollDelay(int look);
// Starts with a URL scheme and a colon ("^[a-z][a-z0-9+.-]*:", any letter case).
bool isAbsoluteURL(const QString &url);

} // namespace FileUploads

} // namespace VornAPIKit
