/*
 * Draws the build card from its Props. Construction and each real change of props end in
 * refresh(), which resolves the style afresh and lays out the head, then either the placard or the
 * chips and ledger. The style is not stored, so props_ is the one source for what is shown.
 */
#include "VornDocKit/Blocks/Build/VornBuildConfig.h"

#include "VornDocKit/VornDocTypography.h"

namespace VornDocKit {

namespace BuildM = VornBuildConfigMetrics;

VornBuildConfig::VornBuildConfig(Props props, QWidget* parent) : VornDocCard(Reading::wholeCard, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("build"));
    refresh();
}

VornBuildConfig::VornBuildConfig(QWidget* parent) : VornBuildConfig(Props{}, parent) {}

void VornBuildConfig::setProps(Props props)
{
    // Equal props return early, so repeated updates with the same values do not rebuild the card.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornBuildConfig::refresh()
{
    const VornBuildConfigStyle resolved = style();
    // Cleared before drawing, so chipRows() and ledger() return null when this pass adds no such
    // part, and not a widget from an earlier pass.
    chips_ = nullptr;
    ledger_ = nullptr;
    showFrame(BuildM::spacing, BuildM::padding);
    VornDocCardHeadLook look;
    look.titleFont = VornDocTypography::body();
    look.titleFont.setWeight(QFont::DemiBold);
    look.glyphSize = BuildM::glyphSize;
    look.glyphWeight = QFont::Normal;
    look.spacing = BuildM::headSpacing;
    addHead(ResolvedGlyph::systemSymbol(VornBuildConfigStyle::headSymbol()), VornBuildConfigStyle::title(), look);
    if (resolved.isEmpty) {
        addPlacard(VornBuildConfigStyle::headSymbol(), VornBuildConfigStyle::title(), VornBuildConfigStyle::emptyDetail());
    } else {
        // Chips and ledger are tested apart: a card may have either one alone, and an empty list
        // adds no widget.
        if (!resolved.chips.isEmpty())
            chips_ = addChipRows({resolved.chips},
                                 {BuildM::chipPaddingHorizontal, BuildM::chipPaddingVertical, BuildM::chipCornerRadius, BuildM::chipTintAlpha},
                                 BuildM::chipSpacing);
        if (!resolved.rows.isEmpty()) ledger_ = addLedger(resolved.rows, BuildM::keyWidth, BuildM::rowSpacing, BuildM::columnSpacing);
    }
    setAccessibleLabel(resolved.accessibilityLabel);
    finish();
}

} // namespace VornDocKit
