#pragma once
// The parser's `key: value` body lines as the ledger's properties, one to one, in authored order and
// untrimmed: the ledger's row builder drops the blank ones later, so every card that lists settings
// reads them alike.
#include "VornDocKit/Primitives/VornDocPropertiesLedger.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <vector>

namespace VornDocKit {

inline VornDocLedgerProperty ledgerProperty(const VorndocRender::NativeStyleProperty& property)
{
    return {property.key, property.value};
}

inline QList<VornDocLedgerProperty> ledgerProperties(const std::vector<VorndocRender::NativeStyleProperty>& properties)
{
    QList<VornDocLedgerProperty> mapped;
    mapped.reserve(qsizetype(properties.size()));
    for (const auto& property : properties) mapped.append(ledgerProperty(property));
    return mapped;
}

} // namespace VornDocKit
