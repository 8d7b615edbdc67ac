/*
 * Settles a pane's raw inputs in one place, so that the widget and the gallery's state table read
 * the same decisions.
 */
#include "VornDocKit/Blocks/TabContent/VornTabContentStyle.h"

#include "VornDocKit/Renderer/SizeClass.h"
#include "VornDocKit/Words.h"

#include <cmath>

namespace VornDocKit {

QString recordedGate(const QString& gate)
{
    const QString trimmed = trimSpacesAndTabs(gate).toString();
    return trimmed.isEmpty() ? VornDocGateDecision::unconstrained().descriptor() : trimmed;
}

VornTabContentStyle VornTabContentStyle::resolve(const QString& tab, std::optional<double> maxWidth, bool isCentered,
                                                 int childCount, const QString& gate)
{
    VornTabContentStyle style;
    // Written as !(x > 0) so that a NaN width releases the column too, which x <= 0 would miss. 0
    // and -5 also release it; 360 stays a cap.
    style.isReleased = !maxWidth || !(*maxWidth > 0);
    style.maxWidth = style.isReleased ? std::nullopt : maxWidth;
    style.isCentered = isCentered && !style.isReleased;
    style.tab = trimSpacesAndTabs(tab).toString();
    style.isEmpty = childCount == 0;
    style.gate = recordedGate(gate);
    return style;
}

} // namespace VornDocKit
