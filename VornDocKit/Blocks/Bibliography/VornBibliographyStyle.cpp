/*
 * Turns a raw heading and entry count into what the list shows, and gives the entries row ids that
 * are unique within one call.
 */
#include "VornDocKit/Blocks/Bibliography/VornBibliographyStyle.h"

#include "VornDocKit/Words.h"

#include <QSet>

namespace VornDocKit {

VornBibliographyStyle VornBibliographyStyle::resolve(const QString& heading, qsizetype count)
{
    VornBibliographyStyle style;
    const QString trimmed = trimBlanks(heading).toString();
    style.heading = trimmed.isEmpty() ? defaultHeading() : trimmed;
    style.count = std::max<qsizetype>(0, count);
    // Only the count decides this: a heading without entries still leaves the list empty, and a
    // negative count reads as none.
    style.isEmpty = count < 1;
    return style;
}

QList<VornBibliographyStyle::Row> VornBibliographyStyle::rows(const QList<VornReferenceEntry>& entries)
{
    QList<Row> rows;
    rows.reserve(entries.size());
    QSet<QString> used;
    used.reserve(entries.size());
    for (qsizetype position = 0; position < entries.size(); ++position) {
        const VornReferenceEntry& entry = entries[position];
        QString id = trimBlanks(entry.key).toString();
        // With the keys "#1" and blank, row 0 takes #1, so row 1 finds its fallback #1 used and
        // becomes #1-2.
        if (id.isEmpty() || used.contains(id)) {
            const QString fallback = u'#' + QString::number(position);
            id = fallback;
            // A key may be written like a fallback ("#1"): the next free counter keeps the two apart.
            for (int counter = 2; used.contains(id); ++counter) id = fallback + u'-' + QString::number(counter);
        }
        used.insert(id);
        rows.append({id, entry});
    }
    return rows;
}

} // namespace VornDocKit
