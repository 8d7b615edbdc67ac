#pragma once
// The FX board in 3D, one column per pedal of the current board: what the 3D strip shows of each
// pedal (its look and knob parameters while its unit is loaded), how wide it stands, the readout
// texts, and a knob turn by drag.
#include "PedalKit/Look/PedalLook.h"
#include "Platform/Units/UnitParameter.h"
#include "RuruvavOzed/Boards/Pedal.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace OxbaneStudio {

class EffectsRack;

struct BoardColumn {
    RuruvavOzed::Pedal pedal;
    // Absent while the pedal's unit is not loaded, and for the studio's EQ: such a pedal stands as
    // its flat face.
    std::optional<PedalKit::PedalLook> look;
    std::vector<Platform::Units::UnitParameter> knobs;  // empty without a look
    bool on = true;
    bool operator==(const BoardColumn&) const = default;
};

namespace BoardColumns {
// The board draws 30 points per centimetre both ways.
inline constexpr double pointsPerCm = 30;
// The least room either side of the pedals, as much as the view leaves in front of them: the
// board's end margin (2.2 cm) and 1.5 cm of floor.
inline constexpr double sideRoomCm = 3.7;
// A pedal's place along the board, by its enclosure; a column without a look stands 8.7 cm wide.
double widthCm(const std::optional<PedalKit::PedalLook>& look);
double widthPoints(const std::optional<PedalKit::PedalLook>& look);

std::vector<BoardColumn> of(const EffectsRack& rack, const std::vector<RuruvavOzed::Pedal>& board);

// The knob's position 0…1 in its parameter's range; 0 for a range of no width.
double position(const Platform::Units::UnitParameter& knob, float value);

// "Name  ·  Drive 0.50" (the units carry no unit names); the pedal's name alone for a knob index past its knobs.
QString describe(const BoardColumn& column, int knob, const RuruvavOzed::ParameterValues& values);
// What a click on the footswitch will do.
QString footswitch(const BoardColumn& column);
}  // namespace BoardColumns

// A knob turned by dragging: held by the pedal's id and the parameter's address, so that a board
// changed under the drag (a removal, the assistant's board tools) never turns another pedal's knob.
// 140 points of travel sweep the whole range, measured from the press, up turning up.
class KnobTurn {
public:
    static constexpr double travel = 140;

    // A press at window height y (growing downwards) on knob `knob` of the column.
    static std::optional<KnobTurn> press(const EffectsRack& rack, const BoardColumn& column, int knob, double y);

    const QUuid& pedal() const { return pedal_; }
    std::uint64_t address() const { return address_; }

    // The position the pointer at window height y gives, written to the unit; none (and nothing
    // written) when the pedal is off the board or no longer has the parameter: the turn is over.
    std::optional<double> drag(EffectsRack& rack, const std::vector<BoardColumn>& columns, double y) const;
    // Keeps the unit's values in the registry, when the pedal is still on the board.
    void release(EffectsRack& rack, const std::vector<BoardColumn>& columns) const;

    // The column and knob index the turn's pedal and parameter stand at now, if they still do.
    std::optional<std::pair<int, int>> place(const std::vector<BoardColumn>& columns) const;

private:
    KnobTurn(QUuid pedal, std::uint64_t address, double start, double y) : pedal_(pedal), address_(address), start_(start), y_(y) {}
    QUuid pedal_;
    std::uint64_t address_;
    double start_;
    double y_;
};

}  // namespace OxbaneStudio
