/*
 * Turns the words and numbers an author wrote into the plain values the card is sized by and read
 * out with. resolve() reads the position through from(), screens the height and builds the spoken
 * value from authoredWord(). The height it lets through is still in points; widgetLength() makes a
 * whole widget size of it afterwards.
 */
#include "VornDocKit/Blocks/Panel/VornPanelStyle.h"

#include "VornDocKit/Blocks/TabContent/VornTabContentStyle.h"
#include "VornDocKit/Words.h"

#include <QWidget>

#include <cmath>

namespace VornDocKit {

namespace VornPanelPositions {

QString authoredWord(VornPanelPosition position)
{
    switch (position) {
    case VornPanelPosition::bottom: return QStringLiteral("bottom");
    case VornPanelPosition::right: return QStringLiteral("right");
    case VornPanelPosition::left: return QStringLiteral("left");
    }
    return QStringLiteral("bottom");
}

std::optional<VornPanelPosition> fromRaw(QStringView raw)
{
    // Compares with authoredWord(), so the two stay inverses; case counts, and "Right" gives
    // nothing.
    for (const VornPanelPosition position : allCases)
        if (raw == authoredWord(position)) return position;
    return std::nullopt;
}

VornPanelPosition from(const std::optional<QString>& word)
{
    // toString() copies while the temporary behind the trimmed text still lives. " Trailing "
    // becomes "trailing" and so right.
    const QString w = trimSpacesAndTabs(word.value_or(QString())).toString().toLower();
    if (w == u"right" || w == u"trailing" || w == u"end") return VornPanelPosition::right;
    if (w == u"left" || w == u"leading" || w == u"start") return VornPanelPosition::left;
    return VornPanelPosition::bottom;
}

} // namespace VornPanelPositions

VornPanelStyle VornPanelStyle::resolve(const std::optional<QString>& position, bool resizable, std::optional<double> height,
                                       bool hasHostBody, int childCount, const QString& gate)
{
    VornPanelStyle style;
    style.position = VornPanelPositions::from(position);
    style.isResizable = resizable;
    // Zero, negatives and not-a-number are no height at all.
    style.isIntrinsic = !height || !(*height > 0);
    style.height = style.isIntrinsic ? std::nullopt : height;
    // Set even beside a fixed height; VornPanel::apply() settles which one wins.
    style.fillsColumn = hasHostBody;
    style.isEmpty = childCount == 0;
    style.gate = recordedGate(gate);
    style.accessibilityValue = VornPanelPositions::authoredWord(style.position);
    // A resizable right panel reads "right, resizable".
    if (resizable) style.accessibilityValue += QStringLiteral(", ") + resizableWord();
    return style;
}

int widgetLength(double points)
{
    // The negated test also catches not-a-number, for which > is false. The upper bound comes
    // before lround, whose result is unspecified beyond the range of long. 139.5 becomes 140.
    if (!(points > 0)) return 0;
    if (points >= double(QWIDGETSIZE_MAX)) return QWIDGETSIZE_MAX;
    return int(std::lround(points));
}

} // namespace VornDocKit
