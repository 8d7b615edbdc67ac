/*
 * Turns authored references into the finished lines, counts and spoken label of the related card
 * in one pass. `resolve` cleans each item, drops those with nothing to show, and derives the
 * totals from the rows it kept, so the count in the head agrees with the list below it.
 */
#include "VornDocKit/Blocks/Related/VornRelatedStyle.h"

#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VornDocKit/Words.h"

namespace VornDocKit {

std::optional<QString> VornRelatedStyle::text(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

bool VornRelatedStyle::isLive(const QString& href)
{
    const QString trimmed = href.trimmed();
    return !trimmed.isEmpty() && trimmed != refusedHref();
}

QString VornRelatedStyle::hint(const QString& href) { return VornDocHrefActivation::hint(href.trimmed()); }

QString VornRelatedStyle::countSentenceFor(int count)
{
    if (count == 0) return emptyCountSentence();
    return QString::number(count) + QStringLiteral(" reference") + (count == 1 ? QString() : QStringLiteral("s"));
}

VornRelatedStyle VornRelatedStyle::resolve(const QList<VornRelatedItem>& items)
{
    VornRelatedStyle style;
    for (const VornRelatedItem& item : items) {
        const std::optional<QString> title = text(item.title);
        const QString href = item.href.trimmed();
        // A relation alone does not earn a line: with neither title nor target the item is
        // dropped.
        if (!title && href.isEmpty()) continue;
        VornRelatedRow row;
        // Numbered by rows kept, so a dropped item leaves no gap: if the second of three goes, the
        // indexes are 0 and 1.
        row.index = int(style.rows.size());
        row.label = title ? *title : href;
        row.href = href;
        row.relation = text(item.relation);
        // Without a title the href is already the label and is not repeated.
        row.showsHref = title && !href.isEmpty();
        row.isLive = isLive(href);
        if (row.isLive) row.hint = hint(href);
        style.liveCount += row.isLive ? 1 : 0;
        style.rows << std::move(row);
    }
    style.referenceCount = int(style.rows.size());
    style.isEmpty = style.rows.isEmpty();
    style.countSentence = countSentenceFor(style.referenceCount);
    style.accessibilityLabel = title() + QStringLiteral(" — ") + style.countSentence.toLower();
    return style;
}

} // namespace VornDocKit
