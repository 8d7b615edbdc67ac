#pragma once
// The volume card's page in the component gallery: three examples, four named states, its one
// parameter, metrics and one knob. Built once, on first use.
#include "VornDocKit/Blocks/Volumes/VornVolumes.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct VolumesKnobProps {
    bool hasEntries = false;
    friend bool operator==(const VolumesKnobProps&, const VolumesKnobProps&) = default;
};

const VornBlockEntry& volumes();

inline constexpr double volumesExampleWidth = 440;
// data -> /data; cache -> /var/cache.
const QList<VornVolumeEntry>& volumesUsageEntries();
// uploads -> /srv/uploads.
const QList<VornVolumeEntry>& volumesOneEntry();
// A blank name, a blank mount, then " data " -> " /data ".
const QList<VornVolumeEntry>& volumesRaggedEntries();

const QList<VornBlockExample>& volumesExamples();
const QList<VornBlockState>& volumesStates();
QList<VornBlockState::Value> volumesStateValues(const VornVolumesStyle& style);
const QList<VornBlockProp>& volumesProps();
const QList<VornBlockMetric>& volumesMetrics();
const VornBlockKnobs& volumesKnobs();
VolumesKnobProps volumesKnobProps(const VornBlockKnobValues& values);
QString volumesKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
