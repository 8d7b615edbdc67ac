#pragma once
// Authored colours: the hex words ("#2563eb", "abc") documents and themes write.
#include <QColor>
#include <QStringView>

#include <optional>

namespace VornDocKit::Color {

// "#rrggbb", "rrggbb", "#rgb" or "rgb", spaces and tabs around allowed, as an opaque sRGB colour;
// none for anything else (an alpha digit pair included), so the caller's fallback applies.
std::optional<QColor> hex(QStringView text);

} // namespace VornDocKit::Color
