#pragma once
// The toolbar's page in the component gallery, whose component is the glyph button: its entry, six
// examples, six named states, parameters, metrics and five knobs. Every list is built once.
#include "VornDocKit/Blocks/Toolbar/VornToolbarButton.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct ToolbarKnobProps {
    QString glyph;
    QString label;
    bool isEnabled = true;
    bool isToggled = false;
    VornToolbarButtonStyle::Role role = VornToolbarButtonStyle::Role::normal;
    VornToolbarButtonStyle::Ground ground = VornToolbarButtonStyle::Ground::strip;
    friend bool operator==(const ToolbarKnobProps&, const ToolbarKnobProps&) = default;
};

inline constexpr double toolbarButtonExampleWidth = 320;
inline const QString toolbarMenuItem = QStringLiteral("Show in the file manager");

const VornBlockEntry& toolbarButton();
const QList<VornBlockExample>& toolbarButtonExamples();
const QList<VornBlockState>& toolbarButtonStates();
QList<VornBlockState::Value> toolbarStateValues(const VornToolbarButtonStyle& style);
const QList<VornBlockProp>& toolbarButtonProps();
const QList<VornBlockMetric>& toolbarButtonMetrics();
const VornBlockKnobs& toolbarButtonKnobs();
ToolbarKnobProps toolbarKnobProps(const VornBlockKnobValues& values);
QString toolbarKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
