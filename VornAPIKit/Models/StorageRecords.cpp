/*
 * Turns storage figures from JSON into records with bounded counts, and turns top rows, warnings
 * and summaries back into ordered JSON. Byte counts pass through StorageBytes, which saturates
 * out-of-range numbers instead of failing. Bucket maps are rebuilt on the raw bucket names, so
 * those strings serve as wire keys and as lookup keys alike. StorageUsage::decode gathers lenient
 * pieces and hands them to the constructor, which fills in the free space and percentage the input
 * left out. A list element that fails to decode is dropped, while a missing allowance fails the
 * whole record.
 */
#include "VornAPIKit/Models/StorageRecords.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Models/LenientJSON.h"

#include <cmath>
#include <limits>

namespace VornAPIKit {

namespace {

// The ceiling where counts stop: oversized input, an overflowing quota and an overflowing
// remainder all end here instead of wrapping round.
constexpr int64_t largestCount = std::numeric_limits<int64_t>::max();

// Builds the error that StorageSummary and StorageUsage both throw, so the two records fail alike.
// The path ends in "included" whichever of the two counts is missing, and the message names both.
DecodingError allowanceMissing(const JSONDecoder &decoder)
{
    std::vector<CodingKey> path = decoder.codingPath();
    path.emplace_back(QStringLiteral("included"));
    return DecodingError(DecodingError::Kind::dataCorrupted, std::move(path),
                         QStringLiteral("included and per_file are required"));
}

// An integer member: a whole floating-point number counts, a fraction or text does not.
std::optional<int> lenientInt(const nlohmann::json &object, const char *key)
{
    auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    // The unsigned test has to come first, because is_number_integer is also true for unsigned
    // values. Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check
    // below.
    if (it->is_number_unsigned()) {
        const uint64_t value = it->get<uint64_t>();
        return value <= uint64_t(std::numeric_limits<int>::max()) ? std::optional<int>(int(value)) : std::nullopt;
    }
    if (it->is_number_integer()) {
        const int64_t value = it->get<int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(value);
    }
    if (it->is_number_float()) {
        const double value = it->get<double>();
        // NaN differs from its own truncation and infinities fail the range test, so the cast
        // below only sees whole values an int can hold. 80.0 gives 80, while 80.5 gives nothing.
        if (std::trunc(value) != value || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(value);
    }
    return std::nullopt;
}

// A map of numbers; one member that is not a number makes the whole map missing.
std::optional<std::map<QString, double>> numberMap(const nlohmann::json &object, const char *key)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_object())
        return std::nullopt;
    std::map<QString, double> counts;
    // Leaving at the first bad member throws away what was already collected. {"images": 5,
    // "files": "x"} gives no map at all, which StorageBytes::buckets then turns into six zeros.
    for (auto member = it->begin(); member != it->end(); ++member) {
        if (!member->is_number())
            return std::nullopt;
        counts[QString::fromStdString(member.key())] = member->get<double>();
    }
    return counts;
}

// Lets the typed counts given to the StorageUsage constructor go through the same normalising as
// decoded ones. Doubles hold whole numbers exactly up to 2^53; the largest count rounds up to
// 2^63, which clamp brings back to the largest count.
std::map<QString, double> asDoubles(const StorageBucketCounts &counts)
{
    std::map<QString, double> doubles;
    for (const auto &[key, value] : counts)
        doubles[key] = double(value);
    return doubles;
}

// Reads a list in which bad elements cost only themselves. The survivors keep their order, but
// their positions can shift: if the second of three elements fails, the third lands at index 1.
template<typename T>
QList<T> lossyList(const JSONDecoder &decoder, const char *key)
{
    QList<T> list;
    const nlohmann::json &json = decoder.json();
    // The raw JSON is checked before the decoder is asked for the member, so a list that is absent
    // or not an array gives an empty result instead of an error.
    auto it = json.find(key);
    if (it == json.end() || !it->is_array())
        return list;
    const JSONDecoder elements = decoder.member(QString::fromUtf8(key));
    for (size_t index = 0; index < elements.count(); ++index) {
        if (auto element = StorageLossy<T>::decode(elements.element(index)).value)
            list.append(std::move(*element));
    }
    return list;
}

} // namespace

// The single source of the bucket names: parsing, normalising and lookup all call it, so changing
// a string here changes the wire format and the map keys together. The switch has no default,
// which lets a compiler warn about an enumerator without a name. A value outside the enum gives an
// empty string.
QString storageBucketRawValue(StorageBucket bucket)
{
    switch (bucket) {
    case StorageBucket::images:
        return QStringLiteral("images");
    case StorageBucket::files:
        return QStringLiteral("files");
    case StorageBucket::videoDerived:
        return QStringLiteral("video_derived");
    case StorageBucket::siteAssets:
        return QStringLiteral("site_assets");
    case StorageBucket::repoBlobs:
        return QStringLiteral("repo_blobs");
    case StorageBucket::docAttachments:
        return QStringLiteral("doc_attachments");
    }
    return {};
}

// Searches allStorageBuckets through storageBucketRawValue instead of keeping a second table. A
// new bucket is recognised only once it is in that array too.
std::optional<StorageBucket> storageBucketFromRaw(const QString &raw)
{
    for (StorageBucket bucket : allStorageBuckets) {
        if (storageBucketRawValue(bucket) == raw)
            return bucket;
    }
    return std::nullopt;
}

QString storageBucketWords(StorageBucket bucket)
{
    switch (bucket) {
    case StorageBucket::images:
        return QStringLiteral("Pictures");
    case StorageBucket::files:
        return QStringLiteral("Files");
    case StorageBucket::videoDerived:
        return QStringLiteral("Video copies and posters");
    case StorageBucket::siteAssets:
        return QStringLiteral("Site assets");
    case StorageBucket::repoBlobs:
        return QStringLiteral("Code repositories");
    case StorageBucket::docAttachments:
        return QStringLiteral("Doc attachments");
    }
    return {};
}

// The upper bound is tested before the cast because converting a double that int64_t cannot hold
// is undefined behaviour. Since the finite test shares that branch, NaN and negative infinity also
// give the largest count, not 0.
int64_t StorageBytes::clamp(double value)
{
    // 2^63 is exact as a double; anything from there up does not fit a signed count.
    if (!std::isfinite(value) || value >= 9223372036854775808.0)
        return largestCount;
    // Truncating first makes -0.5 a zero and 2.9 a 2; anything still at or below zero becomes 0.
    const double whole = std::trunc(value);
    return whole <= 0 ? 0 : int64_t(whole);
}

// None and 0 stay distinct: -5 decodes to 0, while text or null decodes to none. Callers depend on
// this to refuse a missing allowance and to choose their own default for the other counts.
std::optional<int64_t> StorageBytes::decode(const nlohmann::json &object, const char *key)
{
    if (!object.is_object())
        return std::nullopt;
    auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    // Unsigned values are handled before the integer test, which would accept them too and read
    // those above 2^63 - 1 as negative, ending at 0 instead of the largest count.
    if (it->is_number_unsigned()) {
        const uint64_t value = it->get<uint64_t>();
        return value > uint64_t(largestCount) ? largestCount : int64_t(value);
    }
    if (it->is_number_integer()) {
        const int64_t value = it->get<int64_t>();
        return value < 0 ? 0 : value;
    }
    if (it->is_number_float())
        return clamp(it->get<double>());
    return std::nullopt;
}

// Walks the known buckets, not the input, so the result has the same six keys whatever came in.
// {"images": 10.9, "other": 5} gives images 10, zero for the other five buckets and no "other".
StorageBucketCounts StorageBytes::buckets(const std::optional<std::map<QString, double>> &counts)
{
    StorageBucketCounts normalised;
    for (StorageBucket bucket : allStorageBuckets) {
        const QString key = storageBucketRawValue(bucket);
        double value = 0;
        if (counts) {
            if (auto it = counts->find(key); it != counts->end())
                value = it->second;
        }
        normalised[key] = clamp(value);
    }
    return normalised;
}

// Kind and id go through the decoder, so a bad one throws and lossyList drops the row. The other
// members are read leniently from the raw JSON and cannot cost the row its place.
StorageTopRow StorageTopRow::decode(const JSONDecoder &decoder)
{
    StorageTopRow row;
    row.kind = decoder.member(QStringLiteral("kind")).string();
    row.id = decoder.member(QStringLiteral("id")).string();
    const nlohmann::json &json = decoder.json();
    row.name = lenientText(json, "name").value_or(QString());
    row.bytes = StorageBytes::decode(json, "bytes").value_or(0);
    row.when = lenientText(json, "when").value_or(QString());
    return row;
}

// The defaults filled in by decode are written out as ordinary values, so a row read without a
// name is sent with an empty one.
nlohmann::ordered_json StorageTopRow::toWire() const
{
    return {{"kind", kind.toStdString()},
            {"id", id.toStdString()},
            {"name", name.toStdString()},
            {"bytes", bytes},
            {"when", when.toStdString()}};
}

StorageWarning StorageWarning::decode(const JSONDecoder &decoder)
{
    StorageWarning warning;
    const JSONDecoder level = decoder.member(QStringLiteral("level"));
    const auto value = lenientInt(decoder.json(), "level");
    // The value is dereferenced without another check, so typeMismatch must leave by throwing.
    // Calling it on the member's decoder ties the error to "level" instead of the whole warning.
    if (!value)
        level.typeMismatch("Int");
    warning.level = *value;
    warning.code = decoder.member(QStringLiteral("code")).string();
    warning.message = decoder.member(QStringLiteral("message")).string();
    return warning;
}

nlohmann::ordered_json StorageWarning::toWire() const
{
    return {{"level", level}, {"code", code.toStdString()}, {"message", message.toStdString()}};
}

// Only DecodingError is turned into an empty value; any other exception still passes through to
// the caller.
template<typename T>
StorageLossy<T> StorageLossy<T>::decode(const JSONDecoder &decoder)
{
    try {
        return {T::decode(decoder)};
    } catch (const DecodingError &) {
        return {};
    }
}

// The body of StorageLossy::decode lives in this source file, so other sources can link only
// against the types instantiated here. A further element type needs its own line.
template struct StorageLossy<StorageTopRow>;
template struct StorageLossy<StorageWarning>;

StorageSummary StorageSummary::decode(const JSONDecoder &decoder)
{
    const nlohmann::json &json = decoder.json();
    // Zero is a valid allowance and passes; only a count that is missing or not a number raises
    // the error.
    const auto included = StorageBytes::decode(json, "included");
    const auto perFile = StorageBytes::decode(json, "per_file");
    if (!included || !perFile)
        throw allowanceMissing(decoder);
    return {StorageBytes::decode(json, "used").value_or(0), *included, *perFile};
}

nlohmann::ordered_json StorageSummary::toWire() const
{
    return {{"used", used}, {"included", included}, {"per_file", perFile}};
}

// The parameters hide the members of the same name, hence this->free and this->percent below. The
// members quota() reads, included and boost, are already set by the initialiser list when the body
// runs.
StorageUsage::StorageUsage(int64_t used, int64_t included, std::optional<int64_t> boost, int64_t perFile,
                           bool unlimited, int64_t reserved, std::optional<int64_t> free, std::optional<int> percent,
                           std::optional<QString> plan, std::optional<QString> planKey,
                           const StorageBucketCounts &buckets, int64_t youUsed, const StorageBucketCounts &youBuckets,
                           QList<StorageTopRow> top, QList<StorageWarning> warnings, std::optional<QString> upgradeURL)
    : used(used), included(included), boost(boost), perFile(perFile), unlimited(unlimited), reserved(reserved),
      plan(std::move(plan)), planKey(std::move(planKey)), buckets(StorageBytes::buckets(asDoubles(buckets))),
      youUsed(youUsed), youBuckets(StorageBytes::buckets(asDoubles(youBuckets))), top(std::move(top)),
      warnings(std::move(warnings)), upgradeURL(std::move(upgradeURL))
{
    const int64_t room = quota();
    int64_t left = 0;
    // The subtraction overflows upwards only when used is negative, which gives the largest count;
    // otherwise it overflowed downwards and nothing is left. An ordinary overrun, such as quota
    // 100 and used 130, gives -30 and is raised to 0 on the next step.
    if (__builtin_sub_overflow(room, used, &left))
        left = used < 0 ? largestCount : 0;
    this->free = free.value_or(std::max<int64_t>(left, 0));
    this->percent = percent.value_or(percentOf(used, room, unlimited));
}

StorageUsage StorageUsage::decode(const JSONDecoder &decoder)
{
    const nlohmann::json &json = decoder.json();
    const auto included = StorageBytes::decode(json, "included");
    const auto perFile = StorageBytes::decode(json, "per_file");
    if (!included || !perFile)
        throw allowanceMissing(decoder);

    const nlohmann::json noYou;
    auto youIt = json.find("you");
    const nlohmann::json &you = youIt != json.end() && youIt->is_object() ? *youIt : noYou;

    QList<StorageTopRow> top = lossyList<StorageTopRow>(decoder, "top");
    QList<StorageWarning> warnings = lossyList<StorageWarning>(decoder, "warnings");

    // Free and percent stay optional here so that the constructor can tell an absent figure from a
    // zero. A percent of 45.5 is not whole, so it counts as absent and is worked out from used and
    // quota; a figure that does decode is kept as sent.
    return StorageUsage(StorageBytes::decode(json, "used").value_or(0), *included, StorageBytes::decode(json, "boost"),
                        *perFile, lenientBool(json, "unlimited").value_or(false),
                        StorageBytes::decode(json, "reserved").value_or(0), StorageBytes::decode(json, "free"),
                        lenientInt(json, "percent"), lenientText(json, "plan"), lenientText(json, "plan_key"),
                        StorageBytes::buckets(numberMap(json, "buckets")), StorageBytes::decode(you, "used").value_or(0),
                        StorageBytes::buckets(you.is_object() ? numberMap(you, "buckets") : std::nullopt),
                        std::move(top), std::move(warnings), lenientText(json, "upgrade_url"));
}

int64_t StorageUsage::quota() const
{
    if (!boost)
        return included;
    int64_t sum = 0;
    if (__builtin_add_overflow(included, *boost, &sum))
        return largestCount;
    return sum;
}

int64_t StorageUsage::bytes(StorageBucket bucket) const
{
    auto it = buckets.find(storageBucketRawValue(bucket));
    return it == buckets.end() ? 0 : it->second;
}

// 100 is kept for a used-up allowance. 999 of 1000 is 99.9 and floors to 99. The cap at 99 matters
// for huge counts: 2^63 - 2 of 2^63 - 1 become the same double, and the share would come out as
// 100.
int StorageUsage::percentOf(int64_t used, int64_t included, bool unlimited)
{
    if (unlimited)
        return 0;
    // Handles an empty allowance before the division: nothing stored is 0 percent, anything stored
    // is 100.
    if (included <= 0)
        return used <= 0 ? 0 : 100;
    if (used >= included)
        return 100;
    const double share = std::floor(double(std::max<int64_t>(used, 0)) * 100.0 / double(included));
    return int(std::min(share, 99.0));
}

int StorageUsage::levelOf(int64_t used, int64_t included, bool unlimited)
{
    if (unlimited)
        return 0;
    if (included <= 0)
        return used > 0 ? 100 : 0;
    if (used >= included)
        return 100;
    const double scaled = double(std::max<int64_t>(used, 0)) * 100.0;
    // Goes from the highest step down so that the first match is the right one, which needs
    // warnLevels in ascending order. With 96 of 100, 9600 reaches 9500 and gives 95; with 85, 8500
    // misses 9500 but reaches 8000 and gives 80. Multiplying both sides avoids a rounded
    // percentage at the thresholds.
    for (auto it = warnLevels.rbegin(); it != warnLevels.rend(); ++it) {
        if (scaled >= double(included) * double(*it))
            return *it;
    }
    return 0;
}

} // namespace VornAPIKit
