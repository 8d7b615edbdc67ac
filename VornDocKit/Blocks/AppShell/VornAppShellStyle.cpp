/*
 * Resolves the shell's inputs into one comparable style value and does the drawer's width
 * arithmetic and the stack ordering. Results depend only on the arguments or the resolved value,
 * so calls can come in any order. A drag step and a stored resized width go through the same
 * clamp, so both keep the same limits.
 */
#include "VornDocKit/Blocks/AppShell/VornAppShellStyle.h"

#include <algorithm>
#include <numeric>

namespace VornDocKit {

namespace ShellM = VornAppShellMetrics;

std::optional<VornAppShellSlot> VornAppShellSlots::fromRaw(int raw)
{
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<VornAppShellSlot>(raw);
}

VornAppShellStyle VornAppShellStyle::resolve(const Inputs& inputs)
{
    VornAppShellStyle style;
    // The parser has already degraded unknown words: the comparison is exact, case and blanks included.
    style.isSidebarMainPanel = inputs.layout == sidebarMainPanel;
    // The Mac band is tested before the width, so it also wins at a compact width; a Mac shell
    // with another layout word falls through to the width test.
    if (inputs.usesMacSpecShell && style.isSidebarMainPanel)
        style.arrangement = Arrangement::macBand(inputs.isRailed);
    else if (inputs.isRegularWidth)
        style.arrangement = Arrangement::splitView(style.isSidebarMainPanel && inputs.hasPanel && inputs.panelPresented);
    else
        style.arrangement = Arrangement::compactStack();
    style.resolvedLayout = inputs.resolvedLayout.value_or(inputs.layout);
    style.hasSidebar = inputs.hasSidebar;
    style.hasPanel = inputs.hasPanel;
    style.panelPresented = inputs.panelPresented;
    return style;
}

VornAppShellStyle::DrawerFrame VornAppShellStyle::resolvedDrawerFrame() const
{
    return drawerFrame(panelPresented, ShellM::inspectorWidth);
}

VornAppShellStyle::DrawerFrame VornAppShellStyle::drawerFrame(bool open, double width)
{
    return {open ? width : 0, open};
}

namespace {

double clampedDrawerWidth(double width) { return std::clamp(width, ShellM::drawerMinWidth, ShellM::drawerMaxWidth); }

} // namespace

double VornAppShellStyle::drawerWidth(bool resizable, std::optional<double> resized)
{
    if (!resizable || !resized) return ShellM::inspectorWidth;
    return clampedDrawerWidth(*resized);
}

// Travel toward the leading side is negative: 360 with -40 gives 400, and with -200 gives 560, cut
// to 520.
double VornAppShellStyle::resizeWidth(double start, double translation) { return clampedDrawerWidth(start - translation); }

QList<int> VornAppShellStyle::compactOrder(const QList<VornAppShellSlot>& slotList)
{
    QList<int> order(slotList.size());
    std::iota(order.begin(), order.end(), 0);
    // Stability keeps children of one slot in their given order: content, toolbar, content yields
    // 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&slotList](int a, int b) {
        return VornAppShellSlots::rawValue(slotList[a]) < VornAppShellSlots::rawValue(slotList[b]);
    });
    return order;
}

} // namespace VornDocKit
