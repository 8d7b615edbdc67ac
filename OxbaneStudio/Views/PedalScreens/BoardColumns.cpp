/*
 * Gathers what the 3D board needs to know of its pedals and turns pointer travel into parameter
 * values. The columns are a snapshot of the rack, to be built again when the board or its units
 * change. A knob turn starts from one column, but finds its pedal and parameter anew in the
 * columns given to a later drag. Dragging only applies values; the release has the rack remember
 * them.
 */
#include "OxbaneStudio/Views/PedalScreens/BoardColumns.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"

#include <QStringList>

#include <algorithm>
#include <string>

namespace OxbaneStudio {

namespace BoardColumns {

double widthCm(const std::optional<PedalKit::PedalLook>& look) {
    if (!look) return 8.7;
    switch (look->box) {
    case PedalKit::PedalBox::mini: return 5.3;
    case PedalKit::PedalBox::small: return 7.9;
    case PedalKit::PedalBox::wide: return 13.3;
    case PedalKit::PedalBox::wedge: return 10.1;
    case PedalKit::PedalBox::large: return 18.8;
    }
    return 8.7;
}

// Must stay widthCm times pointsPerCm, box by box: mini is 5.3 × 30 = 159, large 18.8 × 30 = 564.
// The scene is laid out in centimetres, while the flat painting and the accessible squares use
// points, so a change to one table alone would shift them apart.
double widthPoints(const std::optional<PedalKit::PedalLook>& look) {
    if (!look) return 261;
    switch (look->box) {
    case PedalKit::PedalBox::mini: return 159;
    case PedalKit::PedalBox::small: return 237;
    case PedalKit::PedalBox::wide: return 399;
    case PedalKit::PedalBox::wedge: return 303;
    case PedalKit::PedalBox::large: return 564;
    }
    return 261;
}

std::vector<BoardColumn> of(const EffectsRack& rack, const std::vector<RuruvavOzed::Pedal>& board) {
    const std::set<QUuid> bypassed = rack.bypassed();
    std::vector<BoardColumn> columns;
    for (const RuruvavOzed::Pedal& pedal : board) {
        BoardColumn column{pedal, std::nullopt, {}, !bypassed.count(pedal.id)};
        // Failing either test leaves both the look and the knobs empty, but the column is still
        // added, so that the pedal keeps its place in the row.
        if (rack.units().count(pedal.id) && pedal.component != RuruvavOzed::EffectComponent::eq) {
            column.knobs = rack.knobs(pedal);
            column.look = PedalFaces::look(pedal, rack);
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

double position(const Platform::Units::UnitParameter& knob, float value) {
    const float range = knob.maximum - knob.minimum;
    // Not clamped: 12 in a range of 0 to 10 gives 1.2. Callers that need 0…1 clamp it themselves.
    return range > 0 ? double((value - knob.minimum) / range) : 0.0;
}

QString describe(const BoardColumn& column, int knob, const RuruvavOzed::ParameterValues& values) {
    const QString name = QString::fromStdString(column.pedal.name);
    if (knob < 0 || knob >= int(column.knobs.size())) return name;
    const Platform::Units::UnitParameter& parameter = column.knobs[size_t(knob)];
    const auto value = values.find(std::to_string(parameter.address));
    QString text = name + QStringLiteral("  \u00B7  ") + QString::fromStdString(parameter.name) + u' ' +
                   QString::asprintf("%.2f", double(value != values.end() ? value->second : parameter.initial));
    return text;
}

QString footswitch(const BoardColumn& column) {
    // BoardAccessibility splits this text at the separator, so both must use the same one.
    return QString::fromStdString(column.pedal.name) + QStringLiteral("  \u00B7  footswitch: ") +
           (column.on ? QStringLiteral("bypass") : QStringLiteral("engage"));
}

}  // namespace BoardColumns

std::optional<KnobTurn> KnobTurn::press(const EffectsRack& rack, const BoardColumn& column, int knob, double y) {
    if (knob < 0 || knob >= int(column.knobs.size())) return std::nullopt;
    const Platform::Units::UnitParameter& parameter = column.knobs[size_t(knob)];
    const RuruvavOzed::ParameterValues values = rack.values(column.pedal.id);
    const auto value = values.find(std::to_string(parameter.address));
    const double start = BoardColumns::position(parameter, value != values.end() ? value->second : parameter.initial);
    // Clamped so that a value outside the range does not leave a dead stretch at the start of the
    // drag.
    return KnobTurn(column.pedal.id, parameter.address, std::clamp(start, 0.0, 1.0), y);
}

std::optional<std::pair<int, int>> KnobTurn::place(const std::vector<BoardColumn>& columns) const {
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].pedal.id != pedal_) continue;
        const auto& knobs = columns[c].knobs;
        for (size_t k = 0; k < knobs.size(); ++k)
            if (knobs[k].address == address_) return std::pair{int(c), int(k)};
        // The pedal is there but the parameter is not, so the search ends here.
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> KnobTurn::drag(EffectsRack& rack, const std::vector<BoardColumn>& columns, double y) const {
    const auto at = place(columns);
    if (!at) return std::nullopt;
    const Platform::Units::UnitParameter& parameter = columns[size_t(at->first)].knobs[size_t(at->second)];
    // Window y grows downwards here: a drag up is a smaller y and turns the knob up.
    const double v = std::clamp(start_ + (y_ - y) / travel, 0.0, 1.0);
    // Pressed at 0.5 and dragged 35 points up, v is 0.5 + 35 / 140 = 0.75, which in a range of 0
    // to 10 is 7.5. As the start never moves, 100 points up stops at 1, and the pointer must come
    // back 30 before the knob turns down.
    const float value = parameter.minimum + (parameter.maximum - parameter.minimum) * float(v);
    rack.apply({{std::to_string(address_), value}}, pedal_);
    return v;
}

void KnobTurn::release(EffectsRack& rack, const std::vector<BoardColumn>& columns) const {
    // Asks only for the pedal, not the parameter: values already applied are still kept if the
    // turned parameter has gone.
    if (std::any_of(columns.begin(), columns.end(), [&](const BoardColumn& c) { return c.pedal.id == pedal_; })) rack.remember(pedal_);
}

}  // namespace OxbaneStudio
