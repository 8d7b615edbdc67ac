#pragma once
// What the gallery pages of the manifest and infrastructure cards write alike: chips and ledger rows as
// state values, and sample data as host code (a sample of the catalogue by its member's name).
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"
#include "VornDocKit/Primitives/VornDocCardWords.h"
#include "VornDocKit/Primitives/VornDocFactCardStyle.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

namespace VornDocKit::VornBlockCatalog {

// The chips as key "=" value joined by " · ", or "—" without any.
QString chipsWord(const QList<VornDocFactChip>& chips);
// The first row as key ": " value, or "—" without any.
QString firstRowWord(const QList<VornDocLedgerRow>& rows);
// Every row as key ": " value joined by " · ", or "—" without any.
QString rowsWord(const QList<VornDocLedgerRow>& rows);
// A card of fact chips over a ledger: its chips, its rows and whether it shows the placard.
QList<VornBlockState::Value> factCardValues(const VornDocFactCardStyle& style);

// A sample of the catalogue and the member function that returns it.
template <class T>
struct NamedSample {
    QString member;
    const T* sample = nullptr;
};

// The member call of the first sample equal to `value`; none when `value` is no sample.
template <class T>
std::optional<QString> sampleMemberCode(const T& value, std::initializer_list<NamedSample<T>> samples)
{
    for (const NamedSample<T>& named : samples)
        if (value == *named.sample) return codeMember(named.member);
    return std::nullopt;
}

// A sample list by its member call; any other list braced, each item as `item` writes it.
template <class T, class Item>
QString sampleListCode(const QList<T>& list, std::initializer_list<NamedSample<QList<T>>> samples, const Item& item)
{
    if (std::optional<QString> member = sampleMemberCode(list, samples)) return *member;
    QStringList written;
    written.reserve(list.size());
    for (const T& each : list) written << item(each);
    return codeList(written);
}

// Settings as host code: a sample by its member call, any other list as {key, value} literals.
QString ledgerPropertiesCode(const QList<VornDocLedgerProperty>& properties,
                             std::initializer_list<NamedSample<QList<VornDocLedgerProperty>>> samples);

// A placard bound through one optional source (block editor, problem list): whether it is bound, its
// detail and source line, and its label.
QList<VornBlockState::Value> boundPlacardValues(bool isBound, const std::optional<QString>& detail,
                                                const std::optional<QString>& sourceLine, const QString& label);
// `callee` with its source, or the bare call without one.
QString sourceCode(const QString& callee, const std::optional<QString>& source);
// The kit's placard constants as gallery metrics, for the kinds that draw it as their whole view.
const QList<VornBlockMetric>& placardMetrics();

// The mount card's constants (dashboard, feed, editor) as gallery metrics, in the cards' order.
const QList<VornBlockMetric>& mountMetrics();

} // namespace VornDocKit::VornBlockCatalog
