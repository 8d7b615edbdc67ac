/*
 * Maps a paint name to the full set of colours for a flat drawing. The table holds only body, deep
 * shade and ink; knob colours are derived from the ink, while metal and lamp colours are the same
 * for every paint. Titles live in a separate map, so a new paint needs an entry in both: without a
 * row it is drawn dark, without a title its raw name is shown.
 */
#include "PedalKit/Look/PedalPaint.h"

namespace PedalKit {

namespace {
struct Row {
    const char* name;
    PedalPaint::Colours colours;
};

constexpr Row rows[] = {
    {"fuzz-green", {0x43A047, 0x2E7D32, 0x000000}},
    {"cream", {0xEDE6D6, 0xCFC6B0, 0x111111}},
    {"orange", {0xE8771A, 0xB95A0C, 0x111111}},
    {"red", {0xB3261E, 0x861A14, 0xFFFFFF}},
    {"blue", {0x2C6FB7, 0x1E4F86, 0xFFFFFF}},
    {"purple", {0x5B3A8C, 0x422868, 0xFFFFFF}},
    {"silver", {0xB8BCC2, 0x8D9299, 0x111111}},
};
constexpr PedalPaint::Colours otherPaint{0x1C1C1C, 0x0A0A0A, 0xFFFFFF};

// Sets the alpha byte to opaque, since the table numbers carry none.
QColor rgb(std::uint32_t value) { return QColor::fromRgb(QRgb(0xFF000000u | value)); }
}  // namespace

PedalPaint::Colours PedalPaint::colours(const QString& paintName) {
    for (const Row& row : rows)
        if (paintName == QLatin1String(row.name)) return row.colours;
    return otherPaint;
}

PedalPaint PedalPaint::named(const QString& paintName) {
    const Colours c = colours(paintName);
    // White lettering means a dark paint: light knobs with dark marks; otherwise the reverse.
    const bool whiteInk = c.ink == 0xFFFFFF;
    // Cream has ink 0x111111, so its knobs are dark 0x161616 with white marks; an unknown name
    // falls to white ink and gets light knobs.
    return PedalPaint{
        .body = rgb(c.body),
        .bodyDeep = rgb(c.deep),
        .ink = rgb(c.ink),
        .knob = rgb(whiteInk ? 0xE9E9E9 : 0x161616),
        .knobMark = rgb(whiteInk ? 0x111111 : 0xFFFFFF),
        .metal = rgb(0xD6D8DB),
        .metalDeep = rgb(0x8E9196),
        .ledOn = rgb(0xFF3B30),
        .ledOff = rgb(0x4A1512),
    };
}

const QMap<QString, QString>& PedalPaint::titles() {
    static const QMap<QString, QString> table{
        {QStringLiteral("fuzz-green"), QStringLiteral("Fuzz green")}, {QStringLiteral("black"), QStringLiteral("Black")},
        {QStringLiteral("cream"), QStringLiteral("Cream")},           {QStringLiteral("orange"), QStringLiteral("Orange")},
        {QStringLiteral("red"), QStringLiteral("Red")},               {QStringLiteral("blue"), QStringLiteral("Blue")},
        {QStringLiteral("purple"), QStringLiteral("Purple")},         {QStringLiteral("silver"), QStringLiteral("Silver")},
    };
    return table;
}

QString PedalPaint::title(const QString& paintName) { return titles().value(paintName, paintName); }

}  // namespace PedalKit
