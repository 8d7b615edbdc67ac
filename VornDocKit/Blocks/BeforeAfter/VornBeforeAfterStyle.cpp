/*
 * Works out from the item lists, the transition and the width what the pair shows, and converts
 * its axis to and from text.
 */
#include "VornDocKit/Blocks/BeforeAfter/VornBeforeAfterStyle.h"

#include "VornDocKit/Words.h"

namespace VornDocKit {

QString rawValue(VornBeforeAfterAxis axis) { return axis == VornBeforeAfterAxis::sideBySide ? QStringLiteral("sideBySide") : QStringLiteral("stacked"); }

// The inverse of rawValue. The match is exact, case included, and other text gives no axis.
std::optional<VornBeforeAfterAxis> beforeAfterAxisFromRaw(QStringView raw)
{
    if (raw == u"sideBySide") return VornBeforeAfterAxis::sideBySide;
    if (raw == u"stacked") return VornBeforeAfterAxis::stacked;
    return std::nullopt;
}

VornBeforeAfterStyle VornBeforeAfterStyle::resolve(const QList<VornBeforeAfterItem>& before, const QList<VornBeforeAfterItem>& after,
                                                   const std::optional<QString>& transition, bool isRegularWidth)
{
    VornBeforeAfterStyle style;
    style.showsBefore = !before.isEmpty();
    style.showsAfter = !after.isEmpty();
    style.isEmpty = before.isEmpty() && after.isEmpty();
    // A missing transition counts as an empty one. Two filled sides with "after rewrite" give
    // true; three spaces, or one empty side, give false.
    style.showsTransition = style.showsBefore && style.showsAfter && !trimSpacesAndTabs(transition.value_or(QString())).isEmpty();
    // Width alone decides the axis, even for a lone card.
    style.axis = isRegularWidth ? VornBeforeAfterAxis::sideBySide : VornBeforeAfterAxis::stacked;
    return style;
}

} // namespace VornDocKit
