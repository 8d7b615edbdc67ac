#pragma once
// The assistant's ten chrome colours, one per palette slot. Each resolves afresh wherever it is drawn,
// against the window chrome and colour scheme of that place, so views coloured with them follow the
// appearance and a host's chrome theme without reading either themselves.
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornTheme.h"

namespace VornDocKit {

struct VornTheme::MacChrome {
    static constexpr VornChromeColorStyle background{VornChromeColorStyle::Source::of(VornChromeSlot::background)};
    static constexpr VornChromeColorStyle surface{VornChromeColorStyle::Source::of(VornChromeSlot::surface)};
    static constexpr VornChromeColorStyle surfaceSolid{VornChromeColorStyle::Source::of(VornChromeSlot::surfaceSolid)};
    static constexpr VornChromeColorStyle surfaceAlt{VornChromeColorStyle::Source::of(VornChromeSlot::surfaceAlt)};
    static constexpr VornChromeColorStyle text{VornChromeColorStyle::Source::of(VornChromeSlot::text)};
    static constexpr VornChromeColorStyle muted{VornChromeColorStyle::Source::of(VornChromeSlot::muted)};
    static constexpr VornChromeColorStyle faint{VornChromeColorStyle::Source::of(VornChromeSlot::faint)};
    static constexpr VornChromeColorStyle border{VornChromeColorStyle::Source::of(VornChromeSlot::border)};
    static constexpr VornChromeColorStyle accent{VornChromeColorStyle::Source::of(VornChromeSlot::accent)};
    static constexpr VornChromeColorStyle accentSoft{VornChromeColorStyle::Source::of(VornChromeSlot::accentSoft)};
};

} // namespace VornDocKit
