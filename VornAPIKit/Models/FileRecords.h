#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/Permissions.h"
#include "VornAPIKit/Models/ServiceEnums.h"
#include "VornAPIKit/Models/StorageRecords.h"
#include "VornAPIKit/Models/StoredFile.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace VornAPIKit {

class JSONDecoder;

// Records of file share links and the media library; storage use is in StorageRecords.h.

// --- Share links ---

// One share link of a file. Every value of the wrong type fails the link.
struct FileShare {
    QString id;
    QString fileId;
    QString status = QStringLiteral("active");
    std::optional<QString> createdBy;
    std::optional<QString> createdAt;
    std::optional<QString> expiresAt;
    std::optional<QString> revokedAt;
    bool hasPassword = false;
    std::optional<int64_t> maxDownloads; // none: no cap
    int64_t downloadCount = 0;
    std::optional<QString> lastDownloadAt;
    std::optional<QString> url;
    std::optional<QString> token;

    // Only the exact word "active" is usable.
    bool isActive() const { return status == u"active"; }

    static FileShare decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const FileShare &) const = default;
};

// The fixed limits and choices of share links.
namespace FileShareRules {
inline constexpr int64_t defaultDays = 7;
inline constexpr std::array<std::optional<int64_t>, 4> expiryChoices{1, 7, 30, std::nullopt}; // none: never
inline constexpr int64_t maxDays = 365;
inline constexpr qsizetype passwordMin = 4; // user-perceived characters
inline constexpr qsizetype passwordMax = 128;
inline constexpr int64_t maxDownloads = 10000;
} // namespace FileShareRules

// The wish for a new link; body() checks it against the rules before anything is sent.
struct FileShareRequest {
    struct Expiry {
        enum class Kind { days, serverDefault, never };
        Kind kind = Kind::serverDefault;
        int64_t days = 0; // only for Kind::days

        static Expiry inDays(int64_t days) { return {Kind::days, days}; }
        static Expiry serverDefault() { return {Kind::serverDefault, 0}; }
        static Expiry never() { return {Kind::never, 0}; }
        bool operator==(const Expiry &other) const { return kind == other.kind && (kind != Kind::days || days == other.days); }
    };

    Expiry expiry;
    std::optional<QString> password;
    std::optional<int64_t> maxDownloads;

    // None gives never; a number is taken as it is (body() checks the range).
    static Expiry expiryFor(std::optional<int64_t> days) { return days ? Expiry::inDays(*days) : Expiry::never(); }

    // {"expires_in_days", "password", "max_downloads"} as far as given; refuses 400
    // "invalid_expiry", "invalid_password" or "invalid_max_downloads", checked in that order.
    JSONValue::Object body() const;

    bool operator==(const FileShareRequest &) const = default;
};

// A file's links: one element that fails is skipped, a "shares" that is no array fails the list.
struct FileSharesEnvelope {
    QList<FileShare> shares;
    static FileSharesEnvelope decode(const JSONDecoder &decoder);
};

// The answer to revoking a link: "share" is required.
struct FileShareRevoked {
    FileShare share;
    static FileShareRevoked decode(const JSONDecoder &decoder);
};

// --- Media library ---

// The wire word of a family filter, and whether it takes an item's (singular) family word.
QString rawValue(MediaFamily family);
std::optional<MediaFamily> mediaFamily(const QString &word);
bool admits(MediaFamily family, const QString &itemFamily);
inline constexpr std::array<MediaFamily, 5> allMediaFamilies{MediaFamily::all, MediaFamily::images, MediaFamily::video,
                                                             MediaFamily::audio, MediaFamily::files};
QString rawValue(MediaScope scope);
std::optional<MediaScope> mediaScope(const QString &word);
inline constexpr std::array<MediaScope, 3> allMediaScopes{MediaScope::mine, MediaScope::workspace, MediaScope::public_};

namespace MediaPaging {
inline constexpr int pageSize = 500; // items asked for per request of a followed listing
inline constexpr int maxPages = 40;  // requests one followed listing makes at most
} // namespace MediaPaging

// The platform's automatic analysis of an item; every key falls back quietly.
struct MediaAnalysis {
    QStringList tags;
    std::optional<QString> description;
    std::optional<QString> text;
    QString analyzedAt;

    static MediaAnalysis decode(const JSONDecoder &decoder);
    bool operator==(const MediaAnalysis &) const = default;
};

// One entry of the media library.
struct MediaItem {
    static inline const QString kindImage = QStringLiteral("image");
    static inline const QString kindFile = QStringLiteral("file");
    static inline const QString familyImage = QStringLiteral("image");
    static inline const QString familyVideo = QStringLiteral("video");
    static inline const QString familyAudio = QStringLiteral("audio");
    static inline const QString familyFile = QStringLiteral("file");

    QString id;
    QString kind = kindFile;
    QString family = familyFile;
    QString title;
    std::optional<QString> originalFilename;
    QString contentType;
    int64_t sizeBytes = 0;
    QString createdAt;
    QString createdBy;
    FileState state = FileState::ready;
    QString publicPath;
    std::optional<QString> thumbPath;
    QList<FileUse> usedBy;
    Permissions permissions;
    std::optional<MediaAnalysis> analysis;
    std::optional<QString> docId;
    std::optional<int64_t> durationMs;
    std::optional<int> sampleRate;
    std::optional<int> bitDepth;
    std::optional<int> channels;

    bool isImage() const { return kind == kindImage; }
    bool isVideo() const { return family == familyVideo; }
    bool isAudio() const { return family == familyAudio; }
    bool isUsed() const { return !usedBy.isEmpty(); }
    QString audioSubtitle() const;

    // The family word of a stored file of this kind and category.
    static QString familyOf(const QString &kind, const QString &category);
    // 0 for a title or filename hit (and a blank query), 1 for an analysis hit, none for no match.
    std::optional<int> matchRank(const QString &query) const;
    // The matching items, title and filename hits first, each group in input order.
    static QList<MediaItem> search(const QList<MediaItem> &items, const QString &query);

    static MediaItem decode(const JSONDecoder &decoder);
    bool operator==(const MediaItem &) const = default;
};

// One page of a listing; no next offset means the last page.
struct MediaPage {
    QList<MediaItem> media;
    std::optional<int> nextOffset;

    // One item that fails fails the page; a next offset that is no whole number is none.
    static MediaPage decode(const JSONDecoder &decoder);
    bool operator==(const MediaPage &) const = default;
};

} // namespace VornAPIKit
