/*
 * Fills the dependency card from its props, running refresh() at construction and after each real
 * change. The base card supplies the frame, head and placard; the code here chooses between the
 * placard and the rows.
 */
#include "VornDocKit/Blocks/Use/VornUse.h"

#include "VornDocKit/Primitives/VornDocListRow.h"

namespace VornDocKit {

namespace UseM = VornUseMetrics;

VornUse::VornUse(Props props, QWidget* parent) : VornDocCard(Reading::labelledGroup, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("use"));
    setFrameLook({.cornerRadius = UseM::cornerRadius, .outlined = false});
    refresh();
}

VornUse::VornUse(QWidget* parent) : VornUse(Props{}, parent) {}

void VornUse::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornUse::refresh()
{
    const VornUseStyle resolved = style();
    // Cleared before the branch, so the empty path leaves no pointer to rows from an earlier
    // refresh.
    rows_ = nullptr;
    showFrame(UseM::spacing, UseM::padding);
    head_ = addQuietHead(VornUseStyle::glyph(), VornUseStyle::title(), resolved.countSentence, UseM::headGlyph, UseM::headSpacing);
    setAccessibleLabel(resolved.accessibilityLabel);
    if (resolved.isEmpty) {
        addPlacard(VornUseStyle::headSymbol(), VornUseStyle::title(), VornUseStyle::emptyDetail());
        // This path returns early, so it needs its own finish(), like the call that closes the row
        // path.
        finish();
        return;
    }
    QList<VornDocListRowContent> rows;
    rows.reserve(resolved.rows.size());
    // Features become the row's pills and the version its aside, in the order the style resolved
    // them.
    for (const VornUseRow& row : resolved.rows)
        rows.append({.name = row.name, .pills = row.features, .aside = row.version, .asideSpacing = UseM::nameSpacing});
    rows_ = new VornDocListRows(rows, UseM::rowSpacing, UseM::rowTextSpacing,
                                {UseM::pillSpacing, UseM::pillPaddingHorizontal, UseM::pillPaddingVertical, UseM::pillCornerRadius,
                                 UseM::pillTintAlpha});
    add(rows_);
    finish();
}

} // namespace VornDocKit
