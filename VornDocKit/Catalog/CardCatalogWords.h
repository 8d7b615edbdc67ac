#pragma once
// What the gallery pages of the manifest and infrastructure cards write alike: chips and ledger rows as
// state values, and a list of settings as host code (a sample list of the catalogue by its name).
#include "VornDocKit/Catalog/VornBlockEntry.h"
#include "VornDocKit/Primitives/VornDocCardWords.h"

#include <QList>
#include <QString>

#include <utility>

namespace VornDocKit::VornBlockCatalog {

// The chips as key "=" value joined by " · ", or "—" without any.
QString chipsWord(const QList<VornDocFactChip>& chips);
// The first row as key ": " value, or "—" without any.
QString firstRowWord(const QList<VornDocLedgerRow>& rows);
// A sample list of the catalogue is printed as its member call; any other list as a braced list of
// {key, value} literals.
using NamedProperties = std::pair<QString, const QList<VornDocLedgerProperty>*>;
QString ledgerPropertiesCode(const QList<VornDocLedgerProperty>& properties, const QList<NamedProperties>& samples);

// The mount card's constants (dashboard, feed, editor) as gallery metrics, in the cards' order.
const QList<VornBlockMetric>& mountMetrics();

} // namespace VornDocKit::VornBlockCatalog
