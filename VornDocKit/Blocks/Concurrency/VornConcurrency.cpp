/*
 * Fills the card from its props. Construction and a change of props both end in refresh(), which
 * resolves a fresh style and draws either the placard or a head with chip rows. Both arms close
 * with finish().
 */
#include "VornDocKit/Blocks/Concurrency/VornConcurrency.h"

#include "VornDocKit/VornDocTypography.h"

namespace VornDocKit {

namespace ConcurrencyM = VornConcurrencyMetrics;

VornConcurrency::VornConcurrency(Props props, QWidget* parent) : VornDocCard(Reading::wholeCard, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("concurrency"));
    refresh();
}

VornConcurrency::VornConcurrency(QWidget* parent) : VornConcurrency(Props{}, parent) {}

void VornConcurrency::setProps(Props props)
{
    // Equal props leave the drawn card alone, so the pointer from chipRows() stays as it was.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornConcurrency::refresh()
{
    const VornConcurrencyStyle resolved = style();
    // Cleared before the arms part, so chipRows() gives null on the placard and not the rows of an
    // earlier draw.
    chips_ = nullptr;
    if (resolved.isEmpty) {
        showPlacard(VornConcurrencyStyle::headSymbol(), VornConcurrencyStyle::title(), VornConcurrencyStyle::emptyDetail());
        finish();
        return;
    }
    showFrame(ConcurrencyM::spacing, ConcurrencyM::padding);
    VornDocCardHead* head = addHead(VornConcurrencyStyle::glyph(), VornConcurrencyStyle::title());
    head->addText(resolved.countSentence, VornDocTypography::meta(), Ink::secondary);
    chips_ = addChipRows(resolved.chipRows,
                         {ConcurrencyM::chipPaddingHorizontal, ConcurrencyM::chipPaddingVertical, ConcurrencyM::chipCornerRadius,
                          ConcurrencyM::chipTintAlpha},
                         ConcurrencyM::chipSpacing, ConcurrencyM::chipRowSpacing);
    setAccessibleLabel(resolved.accessibilityLabel);
    finish();
}

} // namespace VornDocKit
