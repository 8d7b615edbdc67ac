/*
 * Picks the palette for a requested light or dark scheme and derives the quieter inks from it. The
 * secondary and tertiary foregrounds go through palette(), so they follow the desktop's own text
 * colour whenever its palette is the one chosen. The accent and the gray depend on the scheme
 * alone.
 */
#include "VornDocKit/SystemChrome.h"

#include <QApplication>

namespace VornDocKit::SystemChrome {

namespace {

QPalette darkPalette()
{
    QPalette p;
    const QColor text(232, 232, 232), disabledText(128, 128, 128);
    p.setColor(QPalette::Window, QColor(50, 50, 50));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::AlternateBase, QColor(42, 42, 42));
    p.setColor(QPalette::ToolTipBase, QColor(60, 60, 60));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(58, 58, 58));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, QColor(72, 72, 72));
    p.setColor(QPalette::Midlight, QColor(62, 62, 62));
    // Mid serves as the separator, so it has to stand out from Window: lighter here, 84 against
    // 50, and darker in the light palette, 184 against 239.
    p.setColor(QPalette::Mid, QColor(84, 84, 84));
    p.setColor(QPalette::Dark, QColor(24, 24, 24));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(46, 138, 216));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(96, 165, 250));
    p.setColor(QPalette::LinkVisited, QColor(167, 139, 250));
    // Setting a role without a group sets it for all groups, so these disabled colours must come
    // after the general ones or they would be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    return p;
}

QPalette lightPalette()
{
    // Fusion's own, the style every window of the program uses.
    QPalette p;
    p.setColor(QPalette::Window, QColor(239, 239, 239));
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(247, 247, 247));
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Button, QColor(239, 239, 239));
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(202, 202, 202));
    p.setColor(QPalette::Mid, QColor(184, 184, 184));
    p.setColor(QPalette::Dark, QColor(159, 159, 159));
    p.setColor(QPalette::Shadow, QColor(118, 118, 118));
    p.setColor(QPalette::Highlight, QColor(48, 140, 198));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

} // namespace

QPalette palette(Platform::ViewKit::Scheme scheme)
{
    // Read afresh at each call, so a changed application palette takes effect at the next one.
    const QPalette desktop = QApplication::palette();
    // Lightness runs from 0 to 255 and is split in the middle: a window gray of 50 counts as dark,
    // one of 239 as light.
    const bool desktopIsDark = desktop.color(QPalette::Window).lightness() < 128;
    if (desktopIsDark == (scheme == Platform::ViewKit::Scheme::dark)) return desktop;
    // Both palettes are built once, the first time the desktop disagrees with the requested
    // scheme.
    static const QPalette dark = darkPalette(), light = lightPalette();
    return scheme == Platform::ViewKit::Scheme::dark ? dark : light;
}

QColor secondaryForeground(Platform::ViewKit::Scheme scheme)
{
    QColor ink = palette(scheme).color(primary);
    // Replaces the ink's alpha rather than scaling it, so the result is half opaque whatever alpha
    // the palette's colour had.
    ink.setAlphaF(0.5f);
    return ink;
}

QColor tertiaryForeground(Platform::ViewKit::Scheme scheme)
{
    QColor ink = palette(scheme).color(primary);
    ink.setAlphaF(0.3f);
    return ink;
}

QColor accent(Platform::ViewKit::Scheme scheme)
{
    // Fixed per scheme, so it does not follow the Highlight colour of the palette in use.
    return scheme == Platform::ViewKit::Scheme::dark ? QColor(10, 132, 255) : QColor(0, 122, 255);
}

QColor gray(Platform::ViewKit::Scheme scheme)
{
    return scheme == Platform::ViewKit::Scheme::dark ? QColor(152, 152, 157) : QColor(142, 142, 147);
}

} // namespace VornDocKit::SystemChrome
