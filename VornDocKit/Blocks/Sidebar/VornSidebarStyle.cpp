/*
 * Settles what the sidebar card shows before it is drawn. VornSidebarStyle::resolve reads the
 * position word through named, normalises the cap, checks the fold against the permission to fold,
 * and then derives the toggle's words and glyph from those results.
 */
#include "VornDocKit/Blocks/Sidebar/VornSidebarStyle.h"

#include "VornDocKit/Blocks/TabContent/VornTabContentStyle.h"
#include "VornDocKit/Words.h"

namespace VornDocKit {

namespace VornSidebarPositions {

QString rawValue(VornSidebarPosition position)
{
    return position == VornSidebarPosition::trailing ? QStringLiteral("trailing") : QStringLiteral("leading");
}

// named reads these words, and those of rawValue, back to the same edge.
QString authoredWord(VornSidebarPosition position)
{
    return position == VornSidebarPosition::trailing ? QStringLiteral("right") : QStringLiteral("left");
}

QString toggleGlyph(VornSidebarPosition position)
{
    return position == VornSidebarPosition::trailing ? QStringLiteral("sidebar.trailing") : QStringLiteral("sidebar.leading");
}

VornSidebarPosition named(const std::optional<QString>& word)
{
    // A missing word becomes an empty string, matches none of the three and so means leading; "
    // Right\t" becomes "right" and means trailing.
    const QString w = trimSpacesAndTabs(word.value_or(QString())).toString().toLower();
    if (w == u"right" || w == u"trailing" || w == u"end") return VornSidebarPosition::trailing;
    return VornSidebarPosition::leading;
}

} // namespace VornSidebarPositions

VornSidebarStyle VornSidebarStyle::resolve(const std::optional<QString>& position, bool collapsible,
                                           std::optional<double> maxWidth, bool isCollapsed, int childCount,
                                           const QString& gate)
{
    VornSidebarStyle style;
    style.position = VornSidebarPositions::named(position);
    // The negated test makes NaN count as no cap, along with zero and negative widths: 0 gives
    // released and no width, 260 stays 260.
    style.isReleased = !maxWidth || !(*maxWidth > 0);
    style.maxWidth = style.isReleased ? std::nullopt : maxWidth;
    style.isCollapsible = collapsible;
    // A sidebar the reader cannot fold is never folded, whatever its state holds.
    style.isCollapsed = collapsible && isCollapsed;
    style.showsChildren = !style.isCollapsed;
    // The words name what a press will do, so a folded card says show. They follow
    // style.isCollapsed because the argument may be true on a sidebar that cannot fold.
    style.toggleLabel = style.isCollapsed ? showLabel() : hideLabel();
    style.toggleHint = style.isCollapsed ? showHint() : hideHint();
    style.toggleGlyph = VornSidebarPositions::toggleGlyph(style.position);
    style.isEmpty = childCount == 0;
    style.gate = recordedGate(gate);
    return style;
}

} // namespace VornDocKit
