/*
 * Computes the storage report of a workspace from its list of files and a plan key. The key picks
 * a row of a fixed plan table, the file sizes are summed, and the sum against the plan's room
 * gives the free bytes, the percentage, the level and the warning text. All byte arithmetic that
 * could leave the 64-bit range is checked and clamped instead of wrapping.
 */
#include "VornAPIKit/Memory/MemoryStorage.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace VornAPIKit {

namespace {

constexpr int64_t mebibyte = 1024 * 1024;
constexpr int64_t gibibyte = 1024 * mebibyte;
constexpr size_t topRowCount = 10;

int64_t usedBytes(const QList<StoredFile> &files)
{
    // Saturates: a sum past the 64-bit range is simply full.
    int64_t sum = 0;
    for (const StoredFile &file : files) {
        // An addition overflows only when both terms have the same sign, so the sign of this
        // file's size tells which end was passed. The remaining files are not counted after that.
        if (__builtin_add_overflow(sum, file.sizeBytes, &sum))
            return file.sizeBytes < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return sum;
}

QList<StorageTopRow> largestFiles(const QList<StoredFile> &files)
{
    QList<StorageTopRow> rows;
    rows.reserve(files.size());
    for (const StoredFile &file : files)
        rows.append({QStringLiteral("file"), file.id, file.originalFilename.value_or(QStringLiteral("Untitled file")),
                     file.sizeBytes, file.createdAt});
    // Largest first, then the later creation time, then the smaller id, so files of equal size
    // keep the same order whatever order they arrive in.
    std::sort(rows.begin(), rows.end(), [](const StorageTopRow &a, const StorageTopRow &b) {
        if (a.bytes != b.bytes)
            return a.bytes > b.bytes;
        if (a.when != b.when)
            return a.when > b.when;
        return a.id < b.id;
    });
    // Cut only after sorting, since any file in the list may be among the largest.
    if (rows.size() > qsizetype(topRowCount))
        rows.resize(topRowCount);
    return rows;
}

QList<StorageWarning> warningsFor(int level, const MemoryStorage::Plan &plan, int64_t used, int64_t free)
{
    using MemoryStorage::words;
    // Reads as "the Free plan's 1 GiB" and is placed in the middle of each sentence below.
    const QString phrase = QStringLiteral("the ") + plan.name + QStringLiteral(" plan's ") + words(plan.included);
    // The level is matched exactly, so any value other than these three gives an empty list, and
    // at most one warning is returned.
    switch (level) {
    case 80:
        return {{80, QStringLiteral("storage_80"),
                 QStringLiteral("This workspace has used 80 % of ") + phrase + QStringLiteral(" \u2014 ") + words(free) +
                     QStringLiteral(" free.")}};
    case 95:
        return {{95, QStringLiteral("storage_95"),
                 QStringLiteral("This workspace has used 95 % of ") + phrase + QStringLiteral(" \u2014 ") + words(free) +
                     QStringLiteral(" free. Delete what you no longer need, or upgrade your plan for more space.")}};
    case 100:
        return {{100, QStringLiteral("storage_full"),
                 QStringLiteral("This workspace's storage is full \u2014 ") + words(used) + QStringLiteral(" of ") + phrase +
                     QStringLiteral(". Uploads stop until something is deleted or the plan is upgraded.")}};
    default:
        return {};
    }
}

} // namespace

const std::map<QString, MemoryStorage::Plan> &MemoryStorage::room()
{
    // Built once on the first call and kept, so the references handed out by plan() stay valid.
    static const std::map<QString, Plan> plans{
        {QStringLiteral("free"), {QStringLiteral("Free"), gibibyte, gibibyte}},
        {QStringLiteral("pro"), {QStringLiteral("Pro"), 10 * gibibyte, 5 * gibibyte}},
        {QStringLiteral("ultra"), {QStringLiteral("Ultra"), 200 * gibibyte, 20 * gibibyte}},
        {QStringLiteral("studio"), {QStringLiteral("Studio"), 1024 * gibibyte, 50 * gibibyte}},
    };
    return plans;
}

const MemoryStorage::Plan &MemoryStorage::plan(const QString &key)
{
    const auto &plans = room();
    const auto found = plans.find(key);
    // The "free" row must stay in the table, because at() throws when its key is absent.
    return found != plans.end() ? found->second : plans.at(QStringLiteral("free"));
}

QString MemoryStorage::words(int64_t bytes)
{
    // Whole MiB, rounded down: one byte short of 1 GiB gives "1023 MiB", and less than 1 MiB gives
    // "0 MiB".
    if (bytes < gibibyte)
        return QString::number(bytes / mebibyte) + QStringLiteral(" MiB");
    // Only an exact multiple drops the decimal; 1 GiB and one byte reads "1.0 GiB".
    if (bytes % gibibyte == 0)
        return QString::number(bytes / gibibyte) + QStringLiteral(" GiB");
    // The decimal point is always a point: these sentences are the platform's, not the desktop's.
    return QLocale::c().toString(double(bytes) / double(gibibyte), 'f', 1) + QStringLiteral(" GiB");
}

StorageUsage MemoryStorage::usage(const QList<StoredFile> &files, const QString &planKey)
{
    const Plan &room = plan(planKey);
    const int64_t used = usedBytes(files);
    int64_t free = 0;
    // The subtraction can overflow when the sum is hugely negative; the free space is then the
    // largest value.
    if (__builtin_sub_overflow(room.included, used, &free))
        free = used < 0 ? std::numeric_limits<int64_t>::max() : 0;
    // Use beyond the plan shows as no free space: 3 GiB on the Free plan gives -2 GiB, reported as
    // 0.
    free = std::max<int64_t>(free, 0);
    const int level = StorageUsage::levelOf(used, room.included, false);
    // Files are the one kind counted here, so this bucket equals the total.
    const StorageBucketCounts buckets{{QStringLiteral("files"), used}};
    // The lower-case name matches the table's key for each plan, so an unknown key is reported as
    // "free".
    return StorageUsage(used, room.included, std::nullopt, room.perFile, false, 0, free,
                        StorageUsage::percentOf(used, room.included, false), room.name, room.name.toLower(), buckets,
                        used, buckets, largestFiles(files), warningsFor(level, room, used, free),
                        QStringLiteral("/settings/billing"));
}

} // namespace VornAPIKit
