/*
 * Turns card data into the strings and lists that gallery pages show. Chips and ledger rows become
 * single strings that factCardValues pairs with their state names, while settings and sources are
 * written as C++ through the helpers of CatalogWords. The two metric lists take their numbers from
 * the primitives' own metrics namespaces, so a changed constant needs no edit here.
 */
#include "VornDocKit/Catalog/CardCatalogWords.h"

#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocMountCard.h"

namespace VornDocKit::VornBlockCatalog {

QString chipsWord(const QList<VornDocFactChip>& chips)
{
    return chips.isEmpty() ? QStringLiteral("—") : VornDocCardWords::chipTexts(chips, QStringLiteral(" · "));
}

QString firstRowWord(const QList<VornDocLedgerRow>& rows)
{
    // The empty check has to come first, since first() must not be called on an empty list.
    return rows.isEmpty() ? QStringLiteral("—") : rows.first().key + QStringLiteral(": ") + rows.first().value;
}

QString rowsWord(const QList<VornDocLedgerRow>& rows)
{
    QStringList written;
    written.reserve(rows.size());
    for (const VornDocLedgerRow& row : rows) written << row.key + QStringLiteral(": ") + row.value;
    // The dash stands for a list without rows; a row whose key and value are both empty still
    // prints, as ": ".
    return written.isEmpty() ? QStringLiteral("—") : written.join(QStringLiteral(" · "));
}

QList<VornBlockState::Value> factCardValues(const VornDocFactCardStyle& style)
{
    return {{QStringLiteral("chips"), chipsWord(style.chips)},
            {QStringLiteral("rows"), rowsWord(style.rows)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

QString ledgerPropertiesCode(const QList<VornDocLedgerProperty>& properties,
                             std::initializer_list<NamedSample<QList<VornDocLedgerProperty>>> samples)
{
    // With no equal sample, one property of key "a" and value "b" prints as {{"a", "b"}}: the
    // lambda writes the inner braces, sampleListCode the outer pair.
    return sampleListCode(properties, samples,
                          [](const VornDocLedgerProperty& property) { return codeList({codeString(property.key), codeString(property.value)}); });
}

QList<VornBlockState::Value> boundPlacardValues(bool isBound, const std::optional<QString>& detail,
                                                const std::optional<QString>& sourceLine, const QString& label)
{
    return {{QStringLiteral("isBound"), flagWord(isBound)},
            {QStringLiteral("detail"), textWord(detail)},
            {QStringLiteral("sourceLine"), textWord(sourceLine)},
            {QStringLiteral("label"), label}};
}

QString sourceCode(const QString& callee, const std::optional<QString>& source)
{
    // Only a missing source gives the bare call; one that is present but empty is still printed,
    // as .source = "".
    if (!source) return codeCall(callee, {});
    return codeCall(callee, {{QStringLiteral("source"), codeString(*source)}});
}

const QList<VornBlockMetric>& placardMetrics()
{
    namespace M = VornDocChromeEmptyStateMetrics;
    const QString pt = QStringLiteral("pt");
    // Built on the first call and kept, so the returned reference stays valid afterwards.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("textSpacing"), M::textSpacing, pt},
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
    };
    return metrics;
}

const QList<VornBlockMetric>& mountMetrics()
{
    namespace M = VornDocMountMetrics;
    const QString pt = QStringLiteral("pt");
    // The tint alpha is the one entry not in points, so it names its own unit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipCornerRadius"), M::chipCornerRadius, pt},
        {QStringLiteral("chipTintAlpha"), M::chipTintAlpha, QStringLiteral("alpha")},
    };
    return metrics;
}

} // namespace VornDocKit::VornBlockCatalog
