/*
 * Keeps the card's inputs and redraws from them: the constructor and setProps both end in
 * refresh(), which resolves a fresh style and shows either the placard or the mount.
 */
#include "VornDocKit/Blocks/Dashboard/VornDashboard.h"

namespace VornDocKit {

VornDashboard::VornDashboard(Props props, QWidget* parent) : VornDocMountCard(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("dashboard"));
    refresh();
}

void VornDashboard::setProps(Props props)
{
    // Equal inputs stop here, so setting the same props again rebuilds nothing.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornDashboard::refresh()
{
    const VornDashboardStyle resolved = style();
    // A blank source ends here whatever the cadence, so the mount below can count on a source.
    if (resolved.isEmpty) {
        showPlacard(VornDashboardStyle::headSymbol(), VornDashboardStyle::title(), VornDashboardStyle::emptyDetail());
        finish();
        return;
    }
    showMount({VornDashboardStyle::glyph(), VornDashboardStyle::title(), {{resolved.cadenceChip, resolved.hasCadence, false}},
               resolved.source, QString(), resolved.accessibilityLabel});
}

} // namespace VornDocKit
