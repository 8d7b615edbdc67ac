/*
 * Filters and trims the authored entries in one pass, then derives the empty flag, count and
 * spoken label from the rows that remain.
 */
#include "VornDocKit/Blocks/Domains/VornDomainsStyle.h"

#include "VornDocKit/Primitives/VornDocCardWords.h"

namespace VornDocKit {

std::optional<QString> VornDomainsStyle::description(const std::optional<QString>& text) { return VornDocCardWords::present(text); }

QString VornDomainsStyle::countSentenceOf(qsizetype count)
{
    return VornDocCardWords::countSentence(count, QStringLiteral("domain"), QStringLiteral("domains"));
}

VornDomainsStyle VornDomainsStyle::resolve(const QList<VornDomainEntry>& entries)
{
    VornDomainsStyle style;
    for (const VornDomainEntry& entry : entries) {
        const QString domain = entry.domain.trimmed();
        if (domain.isEmpty()) continue;
        // The index is the row count before the append, so kept rows number 0, 1, 2 without gaps
        // even when a blank entry came between.
        style.rows.append({int(style.rows.size()), domain, description(entry.description)});
    }
    style.isEmpty = style.rows.isEmpty();
    style.countSentence = countSentenceOf(style.rows.size());
    // Built from countSentence, so it has to follow that assignment.
    style.accessibilityLabel = title() + VornDocCardWords::spokenSeparator() + style.countSentence.toLower();
    return style;
}

} // namespace VornDocKit
