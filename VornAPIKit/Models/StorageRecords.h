#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace VornAPIKit {

class JSONDecoder;

// The kinds of stored bytes the platform counts apart.
enum class StorageBucket { images, files, videoDerived, siteAssets, repoBlobs, docAttachments };

inline constexpr std::array<StorageBucket, 6> allStorageBuckets{StorageBucket::images,       StorageBucket::files,
                                                                 StorageBucket::videoDerived, StorageBucket::siteAssets,
                                                                 StorageBucket::repoBlobs,    StorageBucket::docAttachments};

// The wire key of a bucket, e.g. "video_derived".
QString storageBucketRawValue(StorageBucket bucket);
// Exact, case-sensitive: any other text names no bucket.
std::optional<StorageBucket> storageBucketFromRaw(const QString &raw);
// What the bucket holds, in the user's words.
QString storageBucketWords(StorageBucket bucket);

// Byte counts per bucket raw value; always exactly the six buckets once normalised.
using StorageBucketCounts = std::map<QString, int64_t>;

// The lenient byte-count rules the storage records share. The platform sends counts as signed,
// unsigned or floating-point numbers; all are clamped into [0, 2^63 - 1] rather than refused so a
// quirk of one server never hides a user's storage figures.
namespace StorageBytes {
// The count under `key`: none when missing, null or not a number.
std::optional<int64_t> decode(const nlohmann::json &object, const char *key);
// A floating-point count: not finite or 2^63 and more give the largest count, negatives give 0,
// fractions are cut towards zero.
int64_t clamp(double value);
// The six buckets taken from `counts` (0 where missing); other names are dropped.
StorageBucketCounts buckets(const std::optional<std::map<QString, double>> &counts);
} // namespace StorageBytes

// One of the largest stored items.
struct StorageTopRow {
    QString kind;
    QString id;
    QString name;
    int64_t bytes = 0;
    QString when;

    // "kind" and "id" must be text; the rest take their defaults.
    static StorageTopRow decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const StorageTopRow &) const = default;
};

struct StorageWarning {
    int level = 0;
    QString code;
    QString message;

    // All three members are required.
    static StorageWarning decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const StorageWarning &) const = default;
};

// A list element that never fails its list: an element that does not decode is none.
template<typename T>
struct StorageLossy {
    std::optional<T> value;
    static StorageLossy decode(const JSONDecoder &decoder);
};

// The storage allowance a user's profile carries.
struct StorageSummary {
    int64_t used = 0;
    int64_t included = 0;
    int64_t perFile = 0;

    // "included" and "per_file" are required; "used" defaults to 0.
    static StorageSummary decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const StorageSummary &) const = default;
};

// What a workspace stores against its allowance: per bucket, the caller's share, the largest items
// and the warnings. Read from the billing usage answer, or built by the in-memory accounting.
struct StorageUsage {
    static constexpr std::array<int, 2> warnLevels{80, 95};

    int64_t used = 0;
    int64_t included = 0;
    std::optional<int64_t> boost;
    int64_t perFile = 0;
    bool unlimited = false;
    int64_t reserved = 0;
    int64_t free = 0;
    int percent = 0;
    std::optional<QString> plan;
    std::optional<QString> planKey;
    StorageBucketCounts buckets = StorageBytes::buckets(std::nullopt);
    int64_t youUsed = 0;
    StorageBucketCounts youBuckets = StorageBytes::buckets(std::nullopt);
    QList<StorageTopRow> top;
    QList<StorageWarning> warnings;
    std::optional<QString> upgradeURL;

    StorageUsage() = default;
    // A missing `free` is the quota left; a missing `percent` is worked out against the quota. Both
    // bucket maps are normalised to the six buckets.
    StorageUsage(int64_t used, int64_t included, std::optional<int64_t> boost, int64_t perFile, bool unlimited,
                 int64_t reserved, std::optional<int64_t> free, std::optional<int> percent, std::optional<QString> plan,
                 std::optional<QString> planKey, const StorageBucketCounts &buckets, int64_t youUsed,
                 const StorageBucketCounts &youBuckets, QList<StorageTopRow> top, QList<StorageWarning> warnings,
                 std::optional<QString> upgradeURL);

    // Only a missing or unreadable "included" or "per_file" fails the report.
    static StorageUsage decode(const JSONDecoder &decoder);

    // `included` plus `boost`, the largest count on overflow.
    int64_t quota() const;
    int level() const { return levelOf(used, quota(), unlimited); }
    int64_t bytes(StorageBucket bucket) const;

    // 0 when unlimited; below the allowance never 100.
    static int percentOf(int64_t used, int64_t included, bool unlimited);
    // 0, 80, 95 or 100: the warning step `used` has reached.
    static int levelOf(int64_t used, int64_t included, bool unlimited);

    bool operator==(const StorageUsage &) const = default;
};

} // namespace VornAPIKit
