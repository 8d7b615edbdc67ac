/*
 * Reduces authored strings to the items worth drawing and joins them into the accessible label.
 */
#include "VornDocKit/Blocks/Marquee/VornMarqueeStyle.h"

namespace VornDocKit {

QList<VornMarqueeItem> VornMarqueeStyle::kept(const QStringList& items)
{
    QList<VornMarqueeItem> kept;
    kept.reserve(items.size());
    for (const QString& item : items) {
        const QString trimmed = item.trimmed();
        // The index is the count kept so far, so dropped blanks leave no gaps: " A ", "", "B"
        // become 0 "A" and 1 "B".
        if (!trimmed.isEmpty()) kept.append({static_cast<int>(kept.size()), trimmed});
    }
    return kept;
}

VornMarqueeStyle VornMarqueeStyle::resolve(const QStringList& items)
{
    VornMarqueeStyle style;
    style.items = kept(items);
    style.isEmpty = style.items.isEmpty();
    QStringList texts;
    texts.reserve(style.items.size());
    for (const VornMarqueeItem& item : style.items) texts << item.text;
    style.accessibilityLabel = texts.join(QStringLiteral(", "));
    return style;
}

} // namespace VornDocKit
