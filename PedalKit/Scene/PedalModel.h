#pragma once
// One pedal as a 3D node built from its look: base plate, enclosure with its finish, printed face,
// knobs, footswitches, LED, toggle and jacks. Callers set `values` and `on`, then `refresh`.
#include "PedalKit/Look/FaceLayout.h"
#include "PedalKit/Look/PedalLook.h"
#include "PedalKit/Look/PedalPress.h"
#include "PedalKit/Scene/SceneModel.h"

#include <optional>
#include <vector>

namespace PedalKit {

class PedalModel {
public:
    PedalModel(PedalLook look, const PedalPress& press, std::optional<std::vector<double>> values = std::nullopt);

    const PedalLook& look() const { return look_; }
    const FaceLayout& layout() const { return layout_; }
    const NodeRef& node() const { return node_; }
    const std::vector<NodeRef>& knobNodes() const { return knobNodes_; }
    const MaterialRef& lens() const { return lens_; }
    const NodeRef& glow() const { return glow_; }
    const MaterialRef& litPrint() const { return litPrint_; } // null unless the print glows
    const NodeRef& face() const { return face_; }

    std::vector<double> values; // knob positions 0…1 in layout order
    bool on = true;             // the footswitch: LED lit

    void refresh();

    // The knobs' positions before anyone turns them: stable per pedal name, 0.22…0.78.
    static std::vector<double> rest(const PedalLook& look);
    // The knob's turn about y for a position: 270° of sweep, 0.5 pointing straight back.
    static double knobAngle(double value);

private:
    PedalLook look_;
    FaceLayout layout_;
    NodeRef node_;
    NodeRef face_;
    std::vector<NodeRef> knobNodes_;
    MaterialRef lens_;
    NodeRef glow_;
    MaterialRef litPrint_;
};

} // namespace PedalKit
