/*
 * Fills the crates card from its props. Construction and each real change of props go through
 * refresh(), which resolves the style afresh and lays out frame, head and body in that order; both
 * the placard path and the row path end in finish().
 */
#include "VornDocKit/Blocks/Crates/VornCrates.h"

#include "VornDocKit/Primitives/VornDocListRow.h"


namespace VornDocKit {

namespace CratesM = VornCratesMetrics;

VornCrates::VornCrates(Props props, QWidget* parent) : VornDocCard(Reading::labelledGroup, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("crates"));
    setFrameLook({.cornerRadius = CratesM::cornerRadius, .outlined = false});
    refresh();
}

VornCrates::VornCrates(QWidget* parent) : VornCrates(Props{}, parent) {}

void VornCrates::setProps(Props props)
{
    // Equal props return early, so setting the same list again does not rebuild the card.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornCrates::refresh()
{
    const VornCratesStyle resolved = style();
    // Cleared first because the placard path returns without making a list; rows() is then null,
    // and callers must allow for that.
    rows_ = nullptr;
    showFrame(CratesM::spacing, CratesM::padding);
    head_ = addQuietHead(VornCratesStyle::glyph(), VornCratesStyle::title(), resolved.countSentence, CratesM::headGlyph, CratesM::headSpacing);
    setAccessibleLabel(resolved.accessibilityLabel);
    if (resolved.isEmpty) {
        addPlacard(VornCratesStyle::headSymbol(), VornCratesStyle::title(), VornCratesStyle::emptyDetail());
        finish();
        return;
    }
    QList<VornDocListRowContent> rows;
    // Copies the resolved rows, not the authored entries, so dropped crates do not appear.
    for (const VornCratesRow& row : resolved.rows) rows.append({row.name, row.source, row.features});
    rows_ = new VornDocListRows(rows, CratesM::rowSpacing, CratesM::rowTextSpacing,
                                {CratesM::pillSpacing, CratesM::pillPaddingHorizontal, CratesM::pillPaddingVertical,
                                 CratesM::pillCornerRadius, CratesM::pillTintAlpha});
    add(rows_);
    finish();
}

} // namespace VornDocKit
