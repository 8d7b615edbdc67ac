/*
 * Turns raw entries into finished rows in two passes: the first trims and drops, the second
 * numbers the survivors and places the heads. The order matters, because positions, the total and
 * the last-row flag count only kept entries. The functions are static and keep no state, so a
 * result depends on the arguments alone.
 */
#include "VornDocKit/Blocks/Timeline/VornTimelineStyle.h"

namespace VornDocKit {

std::optional<QString> VornTimelineStyle::text(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

std::optional<QString> VornTimelineStyle::groupHead(const std::optional<QString>& group, const std::optional<QString>& previous)
{
    // The comparison is exact, so both sides should already have been through text(), as they have
    // in resolve().
    if (!group || (previous && *previous == *group)) return std::nullopt;
    return group;
}

QString VornTimelineStyle::spoken(int position, int count, const std::optional<QString>& when, const QString& label)
{
    QString spoken = QString::number(position) + QStringLiteral(" of ") + QString::number(count) + QStringLiteral(": ");
    if (when) spoken += *when + QStringLiteral(", ");
    return spoken + label;
}

QString VornTimelineStyle::countSentenceFor(int count)
{
    if (count == 0) return emptyCountSentence();
    if (count == 1) return QStringLiteral("1 entry");
    return QString::number(count) + QStringLiteral(" entries");
}

VornTimelineStyle VornTimelineStyle::resolve(const std::optional<QString>& title, const QList<VornTimelineEntry>& entries)
{
    QList<VornTimelineEntry> kept;
    for (const VornTimelineEntry& entry : entries) {
        const QString label = entry.label.trimmed();
        if (label.isEmpty()) continue;
        kept << VornTimelineEntry{text(entry.when), label, text(entry.group)};
    }
    VornTimelineStyle style;
    const int count = static_cast<int>(kept.size());
    std::optional<QString> previous;
    for (int i = 0; i < count; ++i) {
        const VornTimelineEntry& entry = kept[i];
        VornTimelineRow row{i, entry.when, entry.label, entry.group, groupHead(entry.group, previous), i == count - 1,
                            spoken(i + 1, count, entry.when, entry.label)};
        // An ungrouped row is remembered too: the group after it opens a head again.
        previous = entry.group;
        // Tested before the row is moved away. This counts heads, so groups A, B, A make 3.
        if (row.groupHead) ++style.groupCount;
        style.rows << std::move(row);
    }
    style.title = text(title);
    style.countSentence = countSentenceFor(count);
    style.isEmpty = count == 0;
    // Only the count sentence is lowercased, never the title: "Roadmap — 5 entries", or "Timeline
    // — no entries" when there is no title.
    style.accessibilityLabel = style.title.value_or(fallbackTitle()) + QStringLiteral(" — ") + style.countSentence.toLower();
    return style;
}

} // namespace VornDocKit
