#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace PedalKit {

// The look table's memory of renamed pedals.
namespace PedalLooks {

// The pedals of the look table whose names changed: (former name, current name).
const std::vector<std::pair<QString, QString>>& renamed();

// The current name of a pedal known under a former name (ignoring case); any other name as given.
QString currentName(const QString& name);

} // namespace PedalLooks
} // namespace PedalKit
