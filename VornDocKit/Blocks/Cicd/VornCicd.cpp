/*
 * Rebuilds the card from its props whenever they change, as either the placard or a head with an
 * optional ledger; both arms end in finish().
 */
#include "VornDocKit/Blocks/Cicd/VornCicd.h"

#include "VornDocKit/VornDocTypography.h"

namespace VornDocKit {

namespace CicdM = VornCicdMetrics;

VornCicd::VornCicd(Props props, QWidget* parent) : VornDocCard(Reading::headOnly, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("cicd"));
    // Called directly because setProps returns early on equal props, which would leave a card
    // built from empty props undrawn.
    refresh();
}

VornCicd::VornCicd(QWidget* parent) : VornCicd(Props{}, parent) {}

void VornCicd::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornCicd::refresh()
{
    const VornCicdStyle resolved = style();
    // Cleared first so that head(), providerChip() and ledger() return null in the placard arm,
    // and ledger() also when there are no rows.
    head_ = nullptr;
    ledger_ = nullptr;
    if (resolved.isEmpty) {
        showPlacard(VornCicdStyle::headSymbol(), VornCicdStyle::title(), VornCicdStyle::emptyDetail());
        finish();
        return;
    }
    showFrame(CicdM::spacing, CicdM::padding);
    head_ = addHead(VornCicdStyle::glyph(), VornCicdStyle::title());
    // The name given to this chip is the key providerChip() looks up, so the two strings must stay
    // the same.
    head_->addChip(resolved.providerLabel, resolved.usesFallbackProvider ? Ink::secondary : Ink::accent,
                   {CicdM::chipPaddingHorizontal, CicdM::chipPaddingVertical, CicdM::chipCornerRadius, CicdM::chipTintAlpha})
        .name = QStringLiteral("cicd.provider");
    head_->addText(resolved.countSentence, VornDocTypography::meta(), Ink::secondary);
    head_->setAccessibleLabel(resolved.accessibilityLabel);
    if (!resolved.rows.isEmpty()) ledger_ = addLedger(resolved.rows, CicdM::keyWidth, CicdM::rowSpacing, CicdM::columnSpacing);
    finish();
}

} // namespace VornDocKit
