#pragma once

#include <QString>

#include <map>
#include <optional>

namespace PedalKit {

// The type word a pedal's face shows under its name ("Overdrive", "Delay"...).
namespace PedalTypes {

// A pedal name reduced to its look id: lower case, runs of anything but letters and numbers made
// one "-", no leading or trailing "-".
QString lookID(const QString& name);

// The table of type words by look id.
const std::map<QString, QString>& table();

// The type word of a pedal by its display name (a renamed pedal is found under its current id),
// or none.
std::optional<QString> of(const QString& displayName);

} // namespace PedalTypes
} // namespace PedalKit
