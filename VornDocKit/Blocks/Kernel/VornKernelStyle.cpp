/*
 * Decides what the kernel card shows. resolve() cleans the language and environment, lets ledger()
 * and packageList() turn the settings into ordered lines, and derives the count, the empty flag
 * and the spoken label from that result.
 */
#include "VornDocKit/Blocks/Kernel/VornKernelStyle.h"

namespace VornDocKit {

std::optional<QString> VornKernelStyle::packageList(const QStringList& packages)
{
    QStringList names;
    for (const QString& name : packages)
        if (auto kept = present(name)) names << *kept;
    if (names.isEmpty()) return std::nullopt;
    return names.join(packageSeparator());
}

QList<VornDocLedgerProperty> VornKernelStyle::ledger(const std::optional<QString>& runtime, const QStringList& packages,
                                                     const std::optional<QString>& sandbox,
                                                     const QList<VornDocLedgerProperty>& properties)
{
    QList<VornDocLedgerProperty> lines;
    if (auto value = present(runtime)) lines.append({runtimeKey(), *value});
    if (auto value = packageList(packages)) lines.append({packagesKey(), *value});
    if (auto value = present(sandbox)) lines.append({sandboxKey(), *value});
    // The further properties are appended as given, in their own order; this step does not filter
    // or merge them, even if a key repeats a named one.
    lines.append(properties);
    return lines;
}

VornKernelStyle VornKernelStyle::resolve(const std::optional<QString>& lang, const std::optional<QString>& env,
                                         const std::optional<QString>& runtime, const QStringList& packages,
                                         const std::optional<QString>& sandbox, const QList<VornDocLedgerProperty>& properties)
{
    VornKernelStyle style;
    style.lang = present(lang);
    style.env = present(env);
    style.rows = VornDocLedgerRow::rows(ledger(runtime, packages, sandbox, properties));
    // Counts rows, not inputs: two packages share one line and add one to the count.
    style.settingCount = int(style.rows.size());
    style.countSentence = countSentenceOf(style.settingCount);
    // Tested on the cleaned values, so a card given only blanks counts as empty.
    style.isEmpty = !style.lang && !style.env && style.rows.isEmpty();
    QStringList head{title()};
    if (style.lang) head << *style.lang;
    if (style.env) head << *style.env;
    // Only the count sentence is lower-cased. The full sample begins "kernel, python, analysis",
    // followed by the spoken separator and the count.
    style.accessibilityLabel = head.join(QStringLiteral(", ")) + VornDocCardWords::spokenSeparator() + style.countSentence.toLower();
    return style;
}

} // namespace VornDocKit
