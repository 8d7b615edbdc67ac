/*
 * Rebuilds the whole card from its stored props. Construction and setProps both lead to refresh,
 * which resolves the props once, adds the head, then adds either the placard or whichever of the
 * chips and ledger have content. Both paths end in finish.
 */
#include "VornDocKit/Blocks/AppDeploy/VornAppDeploy.h"

#include "VornDocKit/VornDocTypography.h"

namespace VornDocKit {

namespace AppDeployM = VornAppDeployMetrics;

VornAppDeploy::VornAppDeploy(Props props, QWidget* parent) : VornDocCard(Reading::wholeCard, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("appDeploy"));
    refresh();
}

VornAppDeploy::VornAppDeploy(QWidget* parent) : VornAppDeploy(Props{}, parent) {}

void VornAppDeploy::setProps(Props props)
{
    // Equal props return before refresh, so chipRows() and ledger() go on giving the same
    // pointers.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornAppDeploy::refresh()
{
    const VornAppDeployStyle resolved = style();
    // Cleared before each build because the placard path sets neither pointer and a card without
    // chips or rows skips one. The accessors then return null instead of a widget from the
    // previous build.
    chips_ = nullptr;
    ledger_ = nullptr;
    showFrame(AppDeployM::spacing, AppDeployM::padding);
    QFont title = VornDocTypography::body();
    title.setWeight(QFont::DemiBold);
    addHead(VornAppDeployStyle::headSymbol(), VornAppDeployStyle::title(),
            {.titleFont = title, .glyphSize = AppDeployM::glyphSize, .glyphWeight = QFont::Normal, .spacing = AppDeployM::headSpacing});
    setAccessibleLabel(resolved.accessibilityLabel);
    if (resolved.isEmpty) {
        addPlacard(VornAppDeployStyle::headSymbol(), VornAppDeployStyle::title(), VornAppDeployStyle::emptyDetail());
        finish();
        return;
    }
    // One row: these four facts never wrap.
    if (!resolved.chips.isEmpty())
        add(chipStrip(resolved.chips,
                      {AppDeployM::chipPaddingHorizontal, AppDeployM::chipPaddingVertical, AppDeployM::chipCornerRadius,
                       AppDeployM::chipTintAlpha},
                      AppDeployM::chipSpacing, &chips_));
    if (!resolved.rows.isEmpty())
        ledger_ = addLedger(resolved.rows, AppDeployM::keyWidth, AppDeployM::rowSpacing, AppDeployM::columnSpacing);
    finish();
}

} // namespace VornDocKit
