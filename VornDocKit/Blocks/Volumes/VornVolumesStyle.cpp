/*
 * Resolves a volume list in one pass, then derives the empty flag, count sentence and spoken label
 * from the rows kept, so they can't disagree with them.
 */
#include "VornDocKit/Blocks/Volumes/VornVolumesStyle.h"

#include "VornDocKit/Primitives/VornDocCardWords.h"

namespace VornDocKit {

QString VornVolumesStyle::countSentenceOf(qsizetype count)
{
    return VornDocCardWords::countSentence(count, QStringLiteral("volume"), QStringLiteral("volumes"));
}

VornVolumesStyle VornVolumesStyle::resolve(const QList<VornVolumeEntry>& entries)
{
    VornVolumesStyle style;
    for (const VornVolumeEntry& entry : entries) {
        const QString name = entry.name.trimmed();
        const QString mount = entry.mount.trimmed();
        if (name.isEmpty() || mount.isEmpty()) continue;
        // Numbered by the rows already kept, so dropped entries leave no gap: two blank entries,
        // then " data ", give row 0, "data".
        style.rows.append({int(style.rows.size()), name, mount});
    }
    style.isEmpty = style.rows.isEmpty();
    style.countSentence = countSentenceOf(style.rows.size());
    style.accessibilityLabel = title() + VornDocCardWords::spokenSeparator() + style.countSentence.toLower();
    return style;
}

}  // namespace VornDocKit
