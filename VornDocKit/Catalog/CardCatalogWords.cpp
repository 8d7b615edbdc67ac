#include "VornDocKit/Catalog/CardCatalogWords.h"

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

} // namespace VornDocKit::VornBlockCatalog
