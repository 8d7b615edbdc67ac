#pragma once
// The colours of a flat pedal drawing, chosen by the pedal's paint name, and the paints' titles.
#include <QColor>
#include <QMap>
#include <QString>

#include <cstdint>

namespace PedalKit {

struct PedalPaint {
    QColor body;       // enclosure
    QColor bodyDeep;   // darker shade of the enclosure
    QColor ink;        // lettering and printed marks
    QColor knob;       // knob caps
    QColor knobMark;   // the pointer line on a knob cap
    QColor metal;      // jacks, footswitch
    QColor metalDeep;  // shaded metal
    QColor ledOn;      // the lamp when lit
    QColor ledOff;     // the lamp when dark

    // The table row of a paint, as 0xRRGGBB numbers; names compare exactly, and every name outside the
    // table (including "black") takes the dark last row.
    struct Colours {
        std::uint32_t body;
        std::uint32_t deep;
        std::uint32_t ink;
        bool operator==(const Colours&) const = default;
    };
    static Colours colours(const QString& paintName);
    static PedalPaint named(const QString& paintName);
    // Paint name → title, the registry's eight paints.
    static const QMap<QString, QString>& titles();
    // The title of a paint, or the name itself when it has none.
    static QString title(const QString& paintName);

    bool operator==(const PedalPaint&) const = default;
};

}  // namespace PedalKit
