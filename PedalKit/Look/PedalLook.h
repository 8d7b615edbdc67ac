#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace PedalKit {

// How a pedal is drawn. The registry and the song keep a look whole: it is read and written as one
// JSON object, and every field this build does not draw itself is carried through unchanged, so a
// look made by a newer look model survives a save.
struct PedalLook {
    // The lines printed on the face, one or two.
    QStringList name;
    // Every other field of the look object, as read.
    QJsonObject fields;

    // The face lines for a pedal name: upper-cased; two lines of nearly equal length once there
    // are two words or more.
    static QStringList lines(const QString& pedalName);
    // A look whose face says the pedal's name.
    static PedalLook made(const QString& pedalName);

    QJsonObject toJSON() const;
    // None when the object is not a look (its "name" is not a list of texts).
    static std::optional<PedalLook> fromJSON(const QJsonObject& object);

    bool operator==(const PedalLook&) const = default;
};

} // namespace PedalKit
