/*
 * Fills the card from one content value: a head row with glyph, title and chips, then either the
 * selectable source line or a quiet label. Each call starts the frame anew, makes fresh widgets
 * and ends with finish(), so the pointers the accessors hand out hold only until the next
 * showMount().
 */
#include "VornDocKit/Primitives/VornDocMountCard.h"

#include "VornDocKit/Primitives/VornDocSelectableLine.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLabel>

namespace VornDocKit {

namespace MountM = VornDocMountMetrics;

void VornDocMountCard::showMount(const VornDocMountContent& content)
{
    showFrame(MountM::spacing, MountM::padding);
    // Emptied before any widget is made, since only one of source_ and missing_ is set below and
    // the other must read as null.
    chips_.clear();
    source_ = nullptr;
    missing_ = nullptr;
    VornDocCardHead* head = addHead(content.glyph, content.title,
                                    {cardTitleFont(), Ink::primary, false, MountM::glyphSize, QFont::Medium, MountM::headSpacing});
    const VornDocChipLook look{MountM::chipPaddingHorizontal, MountM::chipPaddingVertical, MountM::chipCornerRadius, MountM::chipTintAlpha};
    for (const VornDocMountChip& chip : content.chips) {
        VornDocChip::Look chipLook = cardChipLook(look, chip.isActive ? Ink::accent : Ink::secondary);
        // A monospaced chip keeps the font cardChipLook gave it.
        if (!chip.isMonospaced) chipLook.font = VornDocTypography::meta();
        auto* view = new VornDocChip(chip.text, chipLook);
        view->setObjectName(QStringLiteral("mount.chip"));
        head->add(view);
        chips_ << view;
    }
    // Tests presence, not length: a declared but empty source still gets the selectable line.
    if (content.source) {
        source_ = new VornDocSelectableLine(*content.source, VornDocTypography::bodyCode());
        source_->setObjectName(QStringLiteral("mount.source"));
        setInk(source_, Ink::primary);
        add(source_);
    } else {
        missing_ = new QLabel(content.missingSource);
        missing_->setObjectName(QStringLiteral("mount.source"));
        missing_->setTextFormat(Qt::PlainText);
        missing_->setFont(VornDocTypography::meta());
        setInk(missing_, Ink::secondary);
        add(missing_);
    }
    setAccessibleLabel(content.accessibilityLabel);
    finish();
}

} // namespace VornDocKit
