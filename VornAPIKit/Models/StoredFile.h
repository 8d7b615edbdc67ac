#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

class JSONDecoder;

enum class FileState { ready, processing, failed };

// A file the platform keeps, as far as uploads read it back: who it is, what it is and whether
// it is ready. The media details come with the files domain.
struct StoredFile {
    QString id;
    QString publicPath;
    std::optional<QString> originalFilename;
    QString contentType;
    QString category;
    int64_t sizeBytes = 0;
    QString createdAt;
    FileState state = FileState::ready; // "processing" and "failed" as such; anything else is ready
    std::optional<QString> failure;
    std::optional<QString> sha256;
    std::optional<QString> folderPath;
    std::optional<QString> folderId;
    bool compress = false;

    // "id" is required; every other member takes its default when missing or of another type.
    static StoredFile decode(const JSONDecoder &decoder);

    bool operator==(const StoredFile &) const = default;
};

} // namespace VornAPIKit
