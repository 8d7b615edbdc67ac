#pragma once
// The code plate's page in the component gallery: its entry, four examples, six named states, three
// parameters, four metrics and three knobs. Every list is built once, on first use from any thread.
#include "VornDocKit/Blocks/Qr/VornQr.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct QrKnobProps {
    VornQrMode mode = VornQrMode::show;
    std::optional<QString> onResolveAction;
    bool isWired = false;
    // An empty callback when wired.
    std::function<void()> onActivate() const;
    friend bool operator==(const QrKnobProps&, const QrKnobProps&) = default;
};

const VornBlockEntry& qr();

inline constexpr double qrExampleWidth = 260;
inline const QString qrKnobRoute = QStringLiteral("/devices/pair");
const QStringList& qrModes();

const QList<VornBlockExample>& qrExamples();
const QList<VornBlockState>& qrStates();
QList<VornBlockState::Value> qrStateValues(const VornQrStyle& style);
const QList<VornBlockProp>& qrProps();
const QList<VornBlockMetric>& qrMetrics();
const VornBlockKnobs& qrKnobs();
QrKnobProps qrKnobProps(const VornBlockKnobValues& values);
QString qrKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
