#pragma once

#include "VornAPIKit/Models/Permissions.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace VornAPIKit {

class JSONDecoder;

// Where a stored file's processing stands: "ready", "processing", "failed".
enum class FileState { ready, processing, failed };
inline constexpr std::array<FileState, 3> allFileStates{FileState::ready, FileState::processing, FileState::failed};
QString rawValue(FileState state);
// Only the three words, letter case included.
std::optional<FileState> fileState(const QString &raw);
FileState decodeFileState(const JSONDecoder &decoder);

// A published site that uses a file.
struct FileUse {
    QString siteId;
    QString siteName;

    // A site id of another type fails the use; a bad or missing site name is an empty one.
    static FileUse decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const FileUse &) const = default;
};

// One line of an audio file's facts, "48 kHz / 24-bit / 2 ch / 3:05"; empty parts are left out.
QString audioSubtitle(std::optional<int> sampleRate, std::optional<int> bitDepth, std::optional<int> channels,
                      std::optional<int64_t> durationMs);
// "48 kHz", "44.1 kHz"; empty for no rate or one below 1 Hz.
QString sampleRateWords(std::optional<int> sampleRate);
// "3:05", "1:02:05"; empty for no duration or a negative one.
QString audioDurationWords(std::optional<int64_t> durationMs);

// A file a workspace keeps, with its media facts, the sites that use it and its access settings.
// Identity and the descriptive texts are strict; media facts, paths and uses fall back quietly.
struct StoredFile {
    QString id;
    QString publicPath;
    std::optional<QString> originalFilename;
    QString contentType;
    QString category;
    int64_t sizeBytes = 0;
    QString createdAt;
    FileState state = FileState::ready; // anything but the three words reads as ready
    std::optional<QString> failure;
    std::optional<int64_t> durationMs;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<bool> hasAudio;
    std::optional<int> sampleRate;
    std::optional<int> bitDepth;
    std::optional<int> channels;
    std::optional<QString> posterPath;
    std::optional<QString> playbackPath;
    std::optional<QString> mediaRef;
    QList<FileUse> usedBy; // one unreadable use empties the list
    Permissions permissions;
    std::optional<QString> sha256;
    std::optional<QString> folderPath;
    std::optional<QString> folderId;
    bool compress = true;

    // As callers give it: the compress choice before the audio facts, the folder id last.
    static StoredFile make(QString id, QString publicPath, std::optional<QString> originalFilename,
                           QString contentType, QString category, int64_t sizeBytes, QString createdAt,
                           FileState state, std::optional<QString> failure, std::optional<int64_t> durationMs,
                           std::optional<int> width, std::optional<int> height, std::optional<bool> hasAudio,
                           std::optional<QString> posterPath, std::optional<QString> playbackPath,
                           std::optional<QString> mediaRef, QList<FileUse> usedBy, Permissions permissions,
                           std::optional<QString> sha256, std::optional<QString> folderPath, bool compress,
                           std::optional<int> sampleRate, std::optional<int> bitDepth, std::optional<int> channels,
                           std::optional<QString> folderId);

    bool isReady() const { return state == FileState::ready; }
    bool isProcessing() const { return state == FileState::processing; }
    bool isFailed() const { return state == FileState::failed; }
    bool isVideo() const;
    QString audioSubtitle() const;

    static StoredFile decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const StoredFile &) const = default;
};

// A folder of the file store with its totals; identified by its path.
struct VornFolder {
    QString name;
    QString path;
    int64_t fileCount = 0;
    int64_t sizeBytes = 0;

    static VornFolder decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornFolder &) const = default;
};

// The answer of a file listing: one bad file fails it, one bad folder only empties the folders.
struct FilesListing {
    QList<StoredFile> files;
    QList<VornFolder> folders;

    static FilesListing decode(const JSONDecoder &decoder);
    bool operator==(const FilesListing &) const = default;
};

// A plain list of files under "files"; read only, its users take the list out.
struct FilesEnvelope {
    QList<StoredFile> files;
    static FilesEnvelope decode(const JSONDecoder &decoder);
};

// A picture the platform keeps.
struct StoredImage {
    QString id;
    QString publicPath;
    std::optional<QString> originalFilename;
    QString contentType;
    int64_t sizeBytes = 0;
    std::optional<QString> description;
    QString createdAt;
    QString source = QStringLiteral("upload");
    Permissions permissions;

    // Only "id" is required; unreadable "permissions" are the default.
    static StoredImage decode(const JSONDecoder &decoder);
    bool operator==(const StoredImage &) const = default;
};

} // namespace VornAPIKit
