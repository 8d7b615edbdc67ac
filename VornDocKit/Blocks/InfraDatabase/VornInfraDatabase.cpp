/*
 * Builds the database card from its Props: each change re-resolves the style and rebuilds the
 * whole content, either as the placard or as a head with optional chips and ledger.
 */
#include "VornDocKit/Blocks/InfraDatabase/VornInfraDatabase.h"

namespace VornDocKit {

namespace DatabaseM = VornInfraDatabaseMetrics;

VornInfraDatabase::VornInfraDatabase(Props props, QWidget* parent)
    : VornDocCard(Reading::wholeCard, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("infraDatabase"));
    refresh();
}

VornInfraDatabase::VornInfraDatabase(QWidget* parent) : VornInfraDatabase(Props{}, parent) {}

void VornInfraDatabase::setProps(Props props)
{
    // Equal props leave the built content alone, so pointers from chipRows() and ledger() stay
    // current; after a real change they must be fetched again.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornInfraDatabase::refresh()
{
    const VornInfraDatabaseStyle resolved = style();
    // Cleared before either arm runs, so the accessors return null for the placard and for a part
    // this pass leaves out, never a widget from the previous pass.
    chips_ = nullptr;
    ledger_ = nullptr;
    if (resolved.isEmpty) {
        showPlacard(VornInfraDatabaseStyle::headSymbol(), VornInfraDatabaseStyle::title(), VornInfraDatabaseStyle::emptyDetail());
        finish();
        return;
    }
    showFrame(DatabaseM::spacing, DatabaseM::padding);
    addHead(VornInfraDatabaseStyle::glyph(), VornInfraDatabaseStyle::title());
    if (!resolved.chips.isEmpty())
        chips_ = addChipRows({resolved.chips},
                             {DatabaseM::chipPaddingHorizontal, DatabaseM::chipPaddingVertical, DatabaseM::chipCornerRadius,
                              DatabaseM::chipTintAlpha},
                             DatabaseM::chipSpacing);
    if (!resolved.rows.isEmpty()) ledger_ = addLedger(resolved.rows, DatabaseM::keyWidth, DatabaseM::rowSpacing, DatabaseM::columnSpacing);
    setAccessibleLabel(resolved.accessibilityLabel);
    finish();
}

} // namespace VornDocKit
