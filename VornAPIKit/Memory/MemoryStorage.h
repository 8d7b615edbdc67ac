#pragma once

#include "VornAPIKit/Models/StorageRecords.h"
#include "VornAPIKit/Models/StoredFile.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <map>

namespace VornAPIKit {

// The in-memory platform's storage accounting: what the platform would report for a list of stored
// files on a plan. Pure functions of their arguments and the plan table; nothing is kept.
namespace MemoryStorage {

// One plan's room: its name, the bytes it includes and the largest file it takes.
struct Plan {
    QString name;
    int64_t included = 0;
    int64_t perFile = 0;
    bool operator==(const Plan &) const = default;
};

// "free", "pro", "ultra" and "studio".
const std::map<QString, Plan> &room();
// The plan of a key matched exactly, else Free.
const Plan &plan(const QString &key);

// "1023 MiB" below 1 GiB, "2 GiB" for whole GiB, else "1.5 GiB"; never in the process locale.
QString words(int64_t bytes);

// The report: used bytes, the ten largest files, the warning once 80 %, 95 % or all is used.
StorageUsage usage(const QList<StoredFile> &files, const QString &planKey);

} // namespace MemoryStorage

} // namespace VornAPIKit
