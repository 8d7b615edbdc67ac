#pragma once
// The studio's 20 named colours, one fixed dark and one fixed light set. Every screen draws with the
// palette it finds in its environment (see ThemeRoot.h); a view with no themed root above it gets dark.
#include <QColor>
#include <QMetaType>

namespace OxbaneStudio {

struct StudioPalette {
    QColor background;
    QColor surface;
    QColor surfaceAlt;
    QColor hover;
    QColor border;
    QColor text;
    QColor muted;
    QColor faint;
    QColor accent;
    QColor accentSoft;
    QColor onAccent;
    QColor record;
    QColor recordSoft;
    QColor warn;
    QColor meterLow;
    QColor meterMid;
    QColor meterHigh;
    QColor waveform;
    QColor countIn;
    QColor scrim;

    static const StudioPalette& dark();
    static const StudioPalette& light();
    // The fully transparent colour.
    static const QColor& clear();

    friend bool operator==(const StudioPalette&, const StudioPalette&) = default;
};

}  // namespace OxbaneStudio

Q_DECLARE_METATYPE(OxbaneStudio::StudioPalette)
