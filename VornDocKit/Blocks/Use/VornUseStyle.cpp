/*
 * Turns declared crates into what the card displays: resolve filters and trims each crate through
 * the smaller helpers, then derives the emptiness flag, count and spoken label from the rows that
 * remain.
 */
#include "VornDocKit/Blocks/Use/VornUseStyle.h"

#include "VornDocKit/Primitives/VornDocCardWords.h"

namespace VornDocKit {

std::optional<QString> VornUseStyle::version(const std::optional<QString>& text) { return VornDocCardWords::present(text); }

QStringList VornUseStyle::features(const QStringList& names)
{
    QStringList kept;
    for (const QString& name : names)
        if (const QString word = name.trimmed(); !word.isEmpty()) kept << word;
    return kept;
}

QString VornUseStyle::countSentenceOf(qsizetype count)
{
    return VornDocCardWords::countSentence(count, QStringLiteral("crate"), QStringLiteral("crates"));
}

VornUseStyle VornUseStyle::resolve(const QList<VornCrateDep>& crates)
{
    VornUseStyle style;
    for (const VornCrateDep& crate : crates) {
        const QString name = crate.name.trimmed();
        if (name.isEmpty()) continue;
        // The index is the number of rows already kept, so it has no gaps: for a blank name
        // followed by serde, serde gets 0.
        style.rows.append({int(style.rows.size()), name, version(crate.version), features(crate.features)});
    }
    style.isEmpty = style.rows.isEmpty();
    style.countSentence = countSentenceOf(style.rows.size());
    // Needs countSentence to be set first.
    style.accessibilityLabel = title() + VornDocCardWords::spokenSeparator() + style.countSentence.toLower();
    return style;
}

}  // namespace VornDocKit
