#pragma once
// The chrome palette: ten named colours for the grounds, panels, hairlines and texts around and between
// document blocks, with the kit's built-in light and dark palettes. Channels are stored on 0…255 and
// divided only when a colour is made for drawing; alpha is stored on 0…1.
#include "Platform/ViewKit/ColorScheme.h"

#include <QColor>
#include <QtGlobal>

namespace VornDocKit {

struct VornChromePalette {
    struct RGBA {
        double red = 0;
        double green = 0;
        double blue = 0;
        double alpha = 0;

        constexpr RGBA() = default;
        constexpr RGBA(double r, double g, double b, double a) : red(r), green(g), blue(b), alpha(a) {}
        // 0xRRGGBB; the top eight bits are ignored.
        static constexpr RGBA hex(quint32 number, double alpha)
        {
            return {double((number >> 16) & 0xFF), double((number >> 8) & 0xFF), double(number & 0xFF), alpha};
        }
        // sRGB, channels divided by 255 without clamping (above 255 is an extended-range colour).
        QColor color() const;
        friend constexpr bool operator==(const RGBA&, const RGBA&) = default;
    };

    RGBA background;
    RGBA surface;
    RGBA surfaceSolid;
    RGBA surfaceAlt;
    RGBA text;
    RGBA muted;
    RGBA faint;
    RGBA border;
    RGBA accent;
    RGBA accentSoft;

    friend constexpr bool operator==(const VornChromePalette&, const VornChromePalette&) = default;

    static const VornChromePalette& light();
    static const VornChromePalette& dark();
    // The built-in palette of a colour scheme.
    static const VornChromePalette& resolve(Platform::ViewKit::Scheme scheme);

    // Corner radii of chrome panels and of smaller chrome elements, in points.
    static constexpr qreal radius = 14;
    static constexpr qreal radiusSmall = 10;
};

} // namespace VornDocKit
