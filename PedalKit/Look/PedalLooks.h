#pragma once

#include "PedalKit/Look/PedalLook.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace PedalKit {

// The look table's memory of renamed pedals.
namespace PedalLooks {

// The pedals of the look table whose names changed: (former name, current name).
const std::vector<std::pair<QString, QString>>& renamed();

// The current name of a pedal known under a former name (ignoring case) in `renames`; any other
// name as given.
QString currentName(const QString& name, const std::vector<std::pair<QString, QString>>& renames = renamed());

// A name as an id: lower-case ASCII letters, digits and single hyphens; "pedal" when none is left.
std::string slug(std::string_view name);
// The look ids of renamed pedals: former id to current id.
const std::map<std::string, std::string>& formerIDs();
// A pedal's look id: its name's slug, carried to the current id when the pedal was renamed.
std::string id(std::string_view name);

// The table look of an id, or none. The table carries no looks of its own yet: every pedal gets
// the plain look of its family.
std::optional<PedalLook> look(std::string_view id);
// The table look of the name's id, else a plain look of the family: its colours and knob style,
// the name's lines, the knob names given (the family's usual three without them) and a box wide
// enough for them.
PedalLook look(const QString& name, PedalFamily family, const std::optional<QStringList>& knobNames = std::nullopt);

} // namespace PedalLooks
} // namespace PedalKit
