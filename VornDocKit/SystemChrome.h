#pragma once
// The system arm of the window chrome: the other platform's system colours and materials stand for
// colours of the scheme's QPalette. This file is the one table of that mapping.
#include "Platform/ViewKit/ColorScheme.h"

#include <QPalette>

namespace VornDocKit::SystemChrome {

// The palette of the desktop when its lightness agrees with the scheme, else the kit's own palette for
// that scheme (Qt 6.4 has no dark standard palette, and the offscreen platform never gives one).
QPalette palette(Platform::ViewKit::Scheme scheme);

// System colours by the names the chrome uses, as palette roles.
inline constexpr QPalette::ColorRole textBackground = QPalette::Base;
inline constexpr QPalette::ColorRole controlBackground = QPalette::Base;
inline constexpr QPalette::ColorRole windowBackground = QPalette::Window;
inline constexpr QPalette::ColorRole separator = QPalette::Mid;
// The view framework's grounds and materials.
inline constexpr QPalette::ColorRole backgroundStyle = QPalette::Window;
inline constexpr QPalette::ColorRole secondaryBackgroundStyle = QPalette::AlternateBase;
inline constexpr QPalette::ColorRole barMaterial = QPalette::Button;
inline constexpr QPalette::ColorRole regularMaterial = QPalette::Light;
// The primary foreground (text and strokes drawn in the default ink).
inline constexpr QPalette::ColorRole primary = QPalette::WindowText;
// The quieter foregrounds: the primary ink at 50 % (secondary) and 30 % (tertiary) opacity.
QColor secondaryForeground(Platform::ViewKit::Scheme scheme);
QColor tertiaryForeground(Platform::ViewKit::Scheme scheme);
// The system accent (the desktop's default blue) and its neutral gray, for views that draw in the
// platform's colours rather than the document theme's.
QColor accent(Platform::ViewKit::Scheme scheme);
QColor gray(Platform::ViewKit::Scheme scheme);

} // namespace VornDocKit::SystemChrome
