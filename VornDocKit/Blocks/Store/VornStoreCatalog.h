#pragma once
// The storefront's page in the component gallery: its entry, four sample lists, four examples, six named
// states, its parameters, metrics and three knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/Store/VornStore.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct StoreKnobProps {
    bool hasTitle = false;
    QString currency;
    bool hasItems = false;
    friend bool operator==(const StoreKnobProps&, const StoreKnobProps&) = default;
};

inline constexpr double storeExampleWidth = 480;

const QList<VornStoreItem>& storeItems();
const QList<VornStoreItem>& storeUnfiledItems();
const QList<VornStoreItem>& storeOneItem();
const QList<VornStoreItem>& storeRaggedItems();
const QStringList& storeKnobCurrencies();

const VornBlockEntry& store();
const QList<VornBlockExample>& storeExamples();
const QList<VornBlockState>& storeStates();
QList<VornBlockState::Value> storeStateValues(const VornStoreStyle& style);
const QList<VornBlockProp>& storeProps();
const QList<VornBlockMetric>& storeMetrics();
const VornBlockKnobs& storeKnobs();
StoreKnobProps storeKnobProps(const VornBlockKnobValues& values);
QString storeKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
