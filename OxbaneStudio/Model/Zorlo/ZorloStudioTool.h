#pragma once
// The verbs the assistant's model may call on the running studio, each described to the model as
// a function tool: its wire name, what it does and the JSON Schema of its arguments.

#include "OxbaneStudio/Model/Zorlo/VornAgentRequest.h"

#include "VornAPIKit/Core/JSONValue.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace OxbaneStudio {

class ZorloStudioTool {
public:
    // In the order the model sees them; each named after its wire name.
    enum Value {
        list_board,
        swap_board,
        set_knob,
        set_pedal,
        list_pedals,
        open_pedal_report,
        make_playable,
        list_tracks,
        arm_track,
        transport,
        record,
        bounce_track,
        start_sitting,
        name_card,
        export_package,
        list_exports,
        hear_track,
        hear_mix,
        compare_to_reference,
        set_level,
        set_pan,
        set_board,
        set_send,
        set_master,
        print_and_grade,
        mix_song,
        set_eq,
        set_drum_bus,
        ride_level,
        clear_rides,
    };
    static constexpr int count = clear_rides + 1;

    constexpr ZorloStudioTool(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static const std::array<ZorloStudioTool, count> &allCases();
    // The tool whose wire name is exactly `name` (case and blanks count).
    static std::optional<ZorloStudioTool> fromRawValue(const QString &name);

    QString rawValue() const;
    QString baseSummary() const;
    // The base summary; the tools that move one track's strip add what their result carries.
    QString summary() const;
    // {"type": "function", "function": {"name", "description", "parameters"}}.
    VornAPIKit::JSONValue schema() const;
    // {"type": "object", "properties", "required"}; both members always present.
    VornAPIKit::JSONValue parameters() const;

    static QStringList names();
    static std::vector<VornAPIKit::JSONValue> schemas();
    static std::vector<VornClientToolDef> clientToolDefs();

    bool operator==(const ZorloStudioTool &) const = default;

private:
    Value value_;
};

} // namespace OxbaneStudio
