/*
 * Looks up a type word by reducing the display name to an id, moving it along the rename list, and
 * searching the table.
 */
#include "PedalKit/Look/PedalTypes.h"

#include "PedalKit/Look/PedalLooks.h"

#include <QList>

namespace PedalKit::PedalTypes {

QString lookID(const QString& name) {
    QString id;
    bool dash = false;
    for (char32_t c : name.toLower().toUcs4()) {
        if (QChar::isLetterOrNumber(c)) {
            // The dash is written only once another letter or number follows, so none can lead or
            // trail.
            if (dash && !id.isEmpty()) id += u'-';
            dash = false;
            id += QString::fromUcs4(&c, 1);
        } else {
            dash = true;
        }
    }
    return id;
}

const std::map<QString, QString>& table() {
    // The type words belong to the face art's table; this build carries none yet.
    static const std::map<QString, QString> words;
    return words;
}

std::optional<QString> of(const QString& displayName) {
    QString id = lookID(displayName);
    // The loop goes on after a match, so renames listed in sequence are followed to the last one.
    for (const auto& [former, current] : PedalLooks::renamed())
        if (lookID(former) == id) id = lookID(current);
    const auto it = table().find(id);
    if (it == table().end()) return std::nullopt;
    return it->second;
}

} // namespace PedalKit::PedalTypes
