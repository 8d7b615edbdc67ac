/*
 * Draws the kernel card from its props. Both the constructor and setProps() end in refresh(),
 * which resolves the props to a VornKernelStyle and then builds either the placard or the framed
 * head and ledger.
 */
#include "VornDocKit/Blocks/Kernel/VornKernel.h"

#include "VornDocKit/VornDocTypography.h"

namespace VornDocKit {

namespace KernelM = VornKernelMetrics;

VornKernel::VornKernel(Props props, QWidget* parent) : VornDocCard(Reading::headOnly, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("kernel"));
    refresh();
}

VornKernel::VornKernel(QWidget* parent) : VornKernel(Props{}, parent) {}

void VornKernel::setProps(Props props)
{
    // The raw props are compared, so identical input keeps the present head and ledger and skips
    // the rebuild.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornKernel::refresh()
{
    const VornKernelStyle resolved = style();
    // Cleared before either arm runs: the placard arm creates no head or ledger, and langChip()
    // and envChip() rely on a null head to return null.
    head_ = nullptr;
    ledger_ = nullptr;
    if (resolved.isEmpty) {
        showPlacard(VornKernelStyle::headSymbol(), VornKernelStyle::title(), VornKernelStyle::emptyDetail());
        finish();
        return;
    }
    showFrame(KernelM::spacing, KernelM::padding);
    VornDocCardHeadLook look;
    look.titleInk = Ink::secondary;
    look.upperCaseTitle = true;
    head_ = addHead(VornKernelStyle::glyph(), VornKernelStyle::title(), look);
    const VornDocChipLook chip{KernelM::chipPaddingHorizontal, KernelM::chipPaddingVertical, KernelM::chipCornerRadius, KernelM::chipTintAlpha};
    // The part name is the key langChip() looks up; the two strings must stay equal.
    if (resolved.lang) head_->addChip(*resolved.lang, Ink::accent, chip).name = QStringLiteral("kernel.lang");
    if (resolved.env) head_->addChip(*resolved.env, Ink::secondary, chip).name = QStringLiteral("kernel.env");
    head_->addText(resolved.countSentence, VornDocTypography::meta(), Ink::secondary);
    head_->setAccessibleLabel(resolved.accessibilityLabel);
    if (!resolved.rows.isEmpty()) ledger_ = addLedger(resolved.rows, KernelM::keyWidth, KernelM::rowSpacing, KernelM::columnSpacing);
    finish();
}

} // namespace VornDocKit
