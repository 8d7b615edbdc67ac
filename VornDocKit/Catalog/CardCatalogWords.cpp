#include "VornDocKit/Catalog/CardCatalogWords.h"

#include "VornDocKit/Primitives/VornDocMountCard.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

QString chipsWord(const QList<VornDocFactChip>& chips)
{
    return chips.isEmpty() ? QStringLiteral("—") : VornDocCardWords::chipTexts(chips, QStringLiteral(" · "));
}

QString firstRowWord(const QList<VornDocLedgerRow>& rows)
{
    return rows.isEmpty() ? QStringLiteral("—") : rows.first().key + QStringLiteral(": ") + rows.first().value;
}

QString ledgerPropertiesCode(const QList<VornDocLedgerProperty>& properties, const QList<NamedProperties>& samples)
{
    for (const auto& [name, sample] : samples)
        if (*sample == properties) return codeMember(name);
    QStringList pairs;
    for (const VornDocLedgerProperty& property : properties)
        pairs << codeList({codeString(property.key), codeString(property.value)});
    return codeList(pairs);
}

const QList<VornBlockMetric>& mountMetrics()
{
    namespace M = VornDocMountMetrics;
    const QString pt = QStringLiteral("pt");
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
