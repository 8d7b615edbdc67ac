/*
 * Turns a split pane's raw inputs into finished display values, so a view can read the answers
 * without parsing anything. `resolve` takes the rail from `authoredRail`, falls back to the
 * default width when there is none, then derives the back control's fields from the label and the
 * trimmed action. `railWidthFromRatio` applies the same fallback by itself. The functions keep no
 * state, so equal inputs give equal styles.
 */
#include "VornDocKit/Blocks/SplitPane/VornSplitPaneStyle.h"

#include "VornDocKit/Words.h"

#include <QStringList>

#include <cmath>

namespace VornDocKit {

namespace VornSplitPaneArms {
QString word(VornSplitPaneArm arm)
{
    return arm == VornSplitPaneArm::filling ? QStringLiteral("filling") : QStringLiteral("flowing");
}
} // namespace VornSplitPaneArms

std::optional<double> VornSplitPaneStyle::authoredRail(const QString& ratio)
{
    // Empty pieces are skipped, so ":300" still authors 300. "280:1fr" gives 280, while "1fr:280"
    // gives no rail because its leading term holds letters.
    const QStringList pieces = ratio.split(u':', Qt::SkipEmptyParts);
    const QString term = trimSpacesAndTabs(pieces.isEmpty() ? QString() : pieces.front()).toString();
    if (term.isEmpty()) return std::nullopt;
    for (const QChar c : term)
        if (!c.isDigit()) return std::nullopt;
    bool ok = false;
    const double value = term.toDouble(&ok);
    // Zero passes the digit test but is no width. A digit run too long for a double fails here
    // too, whereas "5000" is finite and is held at 4096 below.
    if (!ok || !std::isfinite(value) || !(value > 0)) return std::nullopt;
    return std::min(value, VornSplitPaneMetrics::maxAuthoredRail);
}

double VornSplitPaneStyle::railWidthFromRatio(const QString& ratio)
{
    return authoredRail(ratio).value_or(VornSplitPaneMetrics::railWidth);
}

bool VornSplitPaneStyle::showsBackControlAt(double paneWidth)
{
    return paneWidth <= VornSplitPaneMetrics::backControlMaxWidth;
}

VornSplitPaneStyle VornSplitPaneStyle::resolve(const QString& ratio, const std::optional<QString>& backLabel,
                                               const std::optional<QString>& backAction, bool showsBackControl,
                                               VornSplitPaneArm arm, int leftCount, int rightCount)
{
    VornSplitPaneStyle style;
    style.ratio = ratio;
    const std::optional<double> rail = authoredRail(ratio);
    style.railWidth = rail.value_or(VornSplitPaneMetrics::railWidth);
    style.usesAuthoredRail = rail.has_value();
    style.arm = arm;
    style.isFilling = arm == VornSplitPaneArm::filling;
    style.backLabel = backLabel.value_or(defaultBackLabel());
    style.backAction = backAction.value_or(QString()).trimmed();
    // A label counts as authored even when empty, but an action of blanks alone does not, since it
    // was trimmed first. The caller's flag can hide an authored control, never show an unauthored
    // one.
    style.authorsBackControl = backLabel.has_value() || !style.backAction.isEmpty();
    style.showsBackControl = showsBackControl && style.authorsBackControl;
    style.isBackActionRoute = style.backAction.startsWith(u'/');
    style.backActionRow = style.backAction.isEmpty() ? QStringLiteral("\u2014") : style.backAction;
    style.backHint = backHintFor(style.backLabel);
    style.leftCount = leftCount;
    style.rightCount = rightCount;
    style.isEmpty = leftCount == 0 && rightCount == 0;
    return style;
}

} // namespace VornDocKit
