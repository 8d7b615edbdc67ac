#pragma once
// The domains card's page in the component gallery: four examples, four named states, its parameter,
// metrics, two knobs and the sample lists. Built once, on first use.
#include "VornDocKit/Blocks/Domains/VornDomains.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct DomainsKnobProps {
    bool hasEntries = true;
    bool hasDescriptions = true;
    friend bool operator==(const DomainsKnobProps&, const DomainsKnobProps&) = default;
};

const VornBlockEntry& domains();

inline constexpr double domainsExampleWidth = 420;

const QList<VornDomainEntry>& domainsProductEntries();
const QList<VornDomainEntry>& domainsBareEntries();
const QList<VornDomainEntry>& domainsOneEntry();
const QList<VornDomainEntry>& domainsRaggedEntries();

const QList<VornBlockExample>& domainsExamples();
const QList<VornBlockState>& domainsStates();
QList<VornBlockState::Value> domainsStateValues(const VornDomainsStyle& style);
const QList<VornBlockProp>& domainsProps();
const QList<VornBlockMetric>& domainsMetrics();
const VornBlockKnobs& domainsKnobs();
DomainsKnobProps domainsKnobProps(const VornBlockKnobValues& values);
QString domainsKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
