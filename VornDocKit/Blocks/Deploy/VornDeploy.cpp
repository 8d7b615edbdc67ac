/*
 * Draws the deploy card from its props. The constructor and setProps both end in refresh, which
 * resolves a fresh style and rebuilds the content as either a placard or a head with optional
 * chips and ledger.
 */
#include "VornDocKit/Blocks/Deploy/VornDeploy.h"

#include "VornDocKit/VornDocTypography.h"


namespace VornDocKit {

namespace DeployM = VornDeployMetrics;

VornDeploy::VornDeploy(Props props, QWidget* parent) : VornDocCard(Reading::wholeCard, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("deploy"));
    refresh();
}

VornDeploy::VornDeploy(QWidget* parent) : VornDeploy(Props{}, parent) {}

VornDeployStyle VornDeploy::style() const
{
    return VornDeployStyle::resolve(props_.env, props_.app, props_.machines, props_.memory, props_.autoStop, props_.minMachines,
                                    props_.strategy, props_.properties);
}

void VornDeploy::setProps(Props props)
{
    // Equal props return early, which spares a full rebuild.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornDeploy::refresh()
{
    const VornDeployStyle resolved = style();
    // Cleared before either path, so the accessors return null for a piece this pass does not add,
    // as after a placard.
    head_ = nullptr;
    chips_ = nullptr;
    ledger_ = nullptr;
    if (resolved.isEmpty) {
        showPlacard(VornDeployStyle::headSymbol(), VornDeployStyle::title(), VornDeployStyle::emptyDetail());
        finish();
        return;
    }
    showFrame(DeployM::spacing, DeployM::padding);
    head_ = addHead(VornDeployStyle::glyph(), VornDeployStyle::title());
    head_->addText(VornDeployStyle::separator(), VornDocTypography::meta(), Ink::secondary);
    QFont envFont = VornDocTypography::monospaced(VornDocTypography::meta());
    envFont.setWeight(QFont::DemiBold);
    // The part is named so that envLabel() can look it up in the head; both places must use the
    // same string. A fallback env takes the secondary ink to look unlike an authored one.
    head_->addText(resolved.envLabel, envFont, resolved.usesFallbackEnv ? Ink::secondary : Ink::accent).name = QStringLiteral("deploy.env");
    if (!resolved.chipRows.isEmpty())
        chips_ = addChipRows(resolved.chipRows,
                             {DeployM::chipPaddingHorizontal, DeployM::chipPaddingVertical, DeployM::chipCornerRadius, DeployM::chipTintAlpha},
                             DeployM::chipSpacing, DeployM::chipRowSpacing);
    if (!resolved.rows.isEmpty()) ledger_ = addLedger(resolved.rows, DeployM::keyWidth, DeployM::rowSpacing, DeployM::columnSpacing);
    setAccessibleLabel(resolved.accessibilityLabel);
    finish();
}

} // namespace VornDocKit
