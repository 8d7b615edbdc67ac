#include "OxbaneStudio/Views/Theme/StudioPalette.h"

namespace OxbaneStudio {

namespace {
QColor rgb(int r, int g, int b, double opacity = 1.0) {
    QColor c(r, g, b);
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}
QColor grey(int n, double opacity = 1.0) { return rgb(n, n, n, opacity); }
QColor withOpacity(QColor c, double opacity) {
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

// The two greens both palettes share.
const QColor green = rgb(67, 160, 71);
const QColor greenDeep = rgb(46, 125, 50);
}  // namespace

const StudioPalette& StudioPalette::dark() {
    static const StudioPalette palette{
        .background = grey(0),
        .surface = grey(22),
        .surfaceAlt = grey(11),
        .hover = grey(36),
        .border = grey(44),
        .text = grey(255),
        .muted = grey(163),
        .faint = grey(58),
        .accent = green,
        .accentSoft = withOpacity(green, 0.2),
        .onAccent = grey(0),
        .record = rgb(255, 69, 58),
        .recordSoft = rgb(255, 69, 58, 0.28),
        .warn = rgb(255, 176, 32),
        .meterLow = green,
        .meterMid = rgb(255, 214, 10),
        .meterHigh = rgb(255, 69, 58),
        .waveform = green,
        .countIn = withOpacity(green, 0.13),
        .scrim = grey(0, 0.55),
    };
    return palette;
}

const StudioPalette& StudioPalette::light() {
    static const StudioPalette palette{
        .background = grey(255),
        .surface = grey(242),
        .surfaceAlt = grey(250),
        .hover = grey(228),
        .border = grey(210),
        .text = grey(0),
        .muted = grey(92),
        .faint = grey(220),
        .accent = greenDeep,
        .accentSoft = withOpacity(greenDeep, 0.14),
        .onAccent = grey(255),
        .record = rgb(198, 40, 40),
        .recordSoft = rgb(198, 40, 40, 0.22),
        .warn = rgb(138, 82, 0),
        .meterLow = green,  // the brighter green in both palettes
        .meterMid = rgb(224, 168, 0),
        .meterHigh = rgb(198, 40, 40),
        .waveform = greenDeep,
        .countIn = withOpacity(greenDeep, 0.1),
        .scrim = grey(0, 0.3),
    };
    return palette;
}

const QColor& StudioPalette::clear() {
    static const QColor transparent(0, 0, 0, 0);
    return transparent;
}

}  // namespace OxbaneStudio
