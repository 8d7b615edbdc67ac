/*
 * Fills a card with a head and one row per domain, or a placard when there are none. The
 * constructor and setProps both end in refresh, which builds the content anew from the resolved
 * style and closes it with finish on either path.
 */
#include "VornDocKit/Blocks/Domains/VornDomains.h"

#include "VornDocKit/Primitives/VornDocListRow.h"


namespace VornDocKit {

namespace DomainsM = VornDomainsMetrics;

VornDomains::VornDomains(Props props, QWidget* parent) : VornDocCard(Reading::labelledGroup, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("domains"));
    setFrameLook({.cornerRadius = DomainsM::cornerRadius, .outlined = false});
    refresh();
}

VornDomains::VornDomains(QWidget* parent) : VornDomains(Props{}, parent) {}

void VornDomains::setProps(Props props)
{
    // Equal props leave the existing rows and head in place instead of rebuilding them.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornDomains::refresh()
{
    const VornDomainsStyle resolved = style();
    // Reset first because the empty path returns without making rows, so rows() gives null for an
    // empty card.
    rows_ = nullptr;
    showFrame(DomainsM::spacing, DomainsM::padding);
    head_ = addQuietHead(VornDomainsStyle::glyph(), VornDomainsStyle::title(), resolved.countSentence, DomainsM::headGlyph, DomainsM::headSpacing);
    setAccessibleLabel(resolved.accessibilityLabel);
    if (resolved.isEmpty) {
        addPlacard(VornDomainsStyle::headSymbol(), VornDomainsStyle::title(), VornDomainsStyle::emptyDetail());
        finish();
        return;
    }
    QList<VornDocListRowContent> rows;
    for (const VornDomainsRow& row : resolved.rows) rows.append({row.domain, row.description, {}});
    rows_ = new VornDocListRows(rows, DomainsM::rowSpacing, DomainsM::rowTextSpacing);
    add(rows_);
    finish();
}

} // namespace VornDocKit
