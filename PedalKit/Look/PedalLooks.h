#pragma once

#include <QString>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace PedalKit {

// The look table's memory of renamed pedals.
namespace PedalLooks {

// The pedals of the look table whose names changed: (former name, current name).
const std::vector<std::pair<QString, QString>>& renamed();

// The current name of a pedal known under a former name (ignoring case); any other name as given.
QString currentName(const QString& name);

// A name as an id: lower-case ASCII letters, digits and single hyphens; "pedal" when none is left.
std::string slug(std::string_view name);
// The look ids of renamed pedals: former id to current id.
const std::map<std::string, std::string>& formerIDs();
// A pedal's look id: its name's slug, carried to the current id when the pedal was renamed.
std::string id(std::string_view name);

} // namespace PedalLooks
} // namespace PedalKit
