#pragma once
// A column count for each size class, as a `cols="1 2 3"` attribute gives it. The numbers are kept as
// authored: every grid that takes one clamps them by its own rule.
#include "VornDocKit/Renderer/SizeClass.h"

namespace VornDocKit {

struct VornPerClassColumns {
    int mobile = 0;
    int tablet = 0;
    int desktop = 0;

    constexpr VornPerClassColumns() = default;
    constexpr VornPerClassColumns(int mobileCount, int tabletCount, int desktopCount)
        : mobile(mobileCount), tablet(tabletCount), desktop(desktopCount)
    {
    }
    // One count for every class.
    constexpr explicit VornPerClassColumns(int all) : mobile(all), tablet(all), desktop(all) {}

    constexpr int value(VornDocSizeClass sizeClass) const
    {
        switch (sizeClass) {
        case VornDocSizeClass::mobile: return mobile;
        case VornDocSizeClass::tablet: return tablet;
        case VornDocSizeClass::desktop: return desktop;
        }
        return mobile;
    }

    // The parser's counts as whole numbers; a count past the largest whole number saturates there.
    static std::optional<VornPerClassColumns> from(const std::optional<VorndocRender::NativePerClassU32>& cols);

    friend constexpr bool operator==(const VornPerClassColumns&, const VornPerClassColumns&) = default;
};

} // namespace VornDocKit
