#pragma once

#include "VornAPIKit/Core/JSONValue.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace VornAPIKit {

class JSONDecoder;

// What the client asks for when it opens a multi-part upload.
struct FileUploadRequest {
    QString filename;
    std::optional<QString> contentType;
    int64_t sizeBytes = 0;
    std::optional<bool> compress;
    std::optional<QString> folderPath;
    std::optional<QString> relativePath;
    std::optional<QString> folderId;

    // The JSON object that opens the upload, with the content type resolved.
    JSONValue::Object body() const;

    bool operator==(const FileUploadRequest &) const = default;
};

// One part's address in a plan: absolute, or a path under the API.
struct FileUploadPart {
    int64_t number = 0;
    QString url;
    QString method = QStringLiteral("PUT");

    bool isAbsolute() const;
    static FileUploadPart decode(const JSONDecoder &decoder);

    bool operator==(const FileUploadPart &) const = default;
};

enum class FileUploadMode { direct, proxy };
std::optional<FileUploadMode> fileUploadMode(const QString &word);

// The platform's answer to opening a multi-part upload. Never built with a part size below 1.
struct FileUploadPlan {
    QString uploadId;
    int64_t partSize = 0;
    int64_t partCount = 0;
    QString mode = QStringLiteral("proxy");
    std::vector<FileUploadPart> parts;
    std::optional<QString> expiresAt;
    std::optional<QString> kind;
    bool compress = true;
    std::optional<QString> folderPath;
    std::optional<QString> folderId;

    static FileUploadPlan decode(const JSONDecoder &decoder);

    bool operator==(const FileUploadPlan &) const = default;
};

// One numbered byte range of a file: from `start` up to, not including, `end`.
struct FilePartRange {
    int64_t number = 0;
    int64_t start = 0;
    int64_t end = 0;

    int64_t size() const { return end - start; }
    bool operator==(const FilePartRange &) const = default;
};

// A snapshot of a running upload, counted in whole finished parts.
struct FileUploadProgress {
    int64_t uploadedBytes = 0;
    int64_t totalBytes = 0;
    int64_t partsDone = 0;
    int64_t partCount = 0;

    double fraction() const;
    bool operator==(const FileUploadProgress &) const = default;
};

} // namespace VornAPIKit
