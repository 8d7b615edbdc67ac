#pragma once

#include "PedalKit/Look/LookKinds.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace PedalKit {

// How a pedal is drawn, as a value. Colours are 0xRRGGBB (written "#RRGGBB"). The registry and the
// song keep a look whole: every field this build does not know is carried through unchanged, so a
// look made by a newer look model survives a save.
struct PedalLook {
    QStringList name; // the lines printed on the face, one or two
    PedalFamily family = PedalFamily::other;
    PedalBox box = PedalBox::small;
    PedalFinish finish = PedalFinish::gloss;
    std::uint32_t body = 0x1C1C1C;
    std::uint32_t ink = 0xF4F1E8;
    std::uint32_t accent = 0xC8A24A;
    KnobStyle knob = KnobStyle::skirted;
    std::uint32_t cap = 0x161616; // the knobs' colour
    QStringList knobs;            // knob legends in face order; their count is the number of knobs
    QString template_;            // the face template's name ("template" in JSON); empty: the plain face
    QString motif;                // a motif drawn on the face; empty: none
    std::uint32_t led = 0xFF2A1A;
    QString tag;                  // the small line printed under the name (the type word); empty: none
    std::optional<QString> toggle; // the toggle switch's legend; none: no toggle
    int feet = 1;                  // footswitches
    std::optional<std::uint32_t> accent2;
    std::optional<Artwork> artwork;
    std::optional<PrintLevel> level;
    // Every other field of the look object, as read.
    QJsonObject fields;

    // The face lines for a pedal name: upper-cased; two lines of nearly equal length once there
    // are two words or more.
    static QStringList lines(const QString& pedalName);
    // A look whose face says the pedal's name.
    static PedalLook made(const QString& pedalName);
    // 64-bit FNV-1a of the lower-cased text's UTF-8 bytes: stable across runs and machines.
    static std::uint64_t stable(const QString& text);

    QJsonObject toJSON() const;
    // None when the object is not a look: a known field of the wrong type, an unknown word, or a
    // colour that is not "#RRGGBB".
    static std::optional<PedalLook> fromJSON(const QJsonObject& object);

    bool operator==(const PedalLook&) const = default;
};

} // namespace PedalKit
