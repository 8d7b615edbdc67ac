/*
 * Maps an authored layout word and a child count to a layout decision. resolve() reads the word
 * and settles whether the first child is a banner; arrangement() then derives from that style how
 * the remaining children are placed, and descriptor() gives the result as text.
 */
#include "VornDocKit/Blocks/Page/VornPageStyle.h"

#include <algorithm>

namespace VornDocKit {

QString VornPageStyle::rawValue(Layout layout)
{
    switch (layout) {
    case Layout::defaultColumn: return QStringLiteral("default");
    case Layout::hero: return QStringLiteral("hero");
    case Layout::cards: return QStringLiteral("cards");
    case Layout::split: return QStringLiteral("split");
    }
    // Reached only for a value outside the enum.
    return QStringLiteral("default");
}

VornPageStyle::Layout VornPageStyle::layoutFrom(const std::optional<QString>& word)
{
    if (!word) return Layout::defaultColumn;
    // The input is lowercased, so the words in rawValue() must stay lower case to match; " Cards "
    // reads as cards.
    const QString w = word->trimmed().toLower();
    for (const Layout layout : allLayouts)
        if (w == rawValue(layout)) return layout;
    return Layout::defaultColumn;
}

QString VornPageStyle::Arrangement::descriptor() const
{
    switch (kind) {
    case Case::grid: return QStringLiteral("grid(%1)").arg(minimum);
    case Case::columns: return QStringLiteral("columns(%1, %2)").arg(left).arg(right);
    case Case::column: break;
    }
    return QStringLiteral("column");
}

VornPageStyle::Arrangement VornPageStyle::arrangement() const
{
    // Kept at zero or above because VornPage passes the split counts to mid(), where -1 would mean
    // all the rest.
    const int rest = std::max(0, leadsWithBanner ? childCount - 1 : childCount);
    switch (layout) {
    case Layout::cards: return Arrangement::grid(VornPageMetrics::cardsMinimum);
    // The left column takes the odd child: five give 3 and 2, one gives 1 and 0.
    case Layout::split: return Arrangement::columns(rest - rest / 2, rest / 2);
    case Layout::defaultColumn:
    // Hero shares the plain column, since VornPage places the banner itself.
    case Layout::hero: break;
    }
    return Arrangement::column();
}

VornPageStyle VornPageStyle::resolve(const std::optional<QString>& layout, int childCount)
{
    VornPageStyle style;
    style.layout = layoutFrom(layout);
    style.childCount = childCount;
    style.leadsWithBanner = style.layout == Layout::hero && childCount > 0;
    return style;
}

} // namespace VornDocKit
