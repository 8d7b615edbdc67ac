#pragma once
// The FX screen: the current FX board as a pedalboard in a 3D room (the "pedals3D" setting, on unless
// turned off, where the platform can draw 3D) or as a row of flat pedal faces, the host's
// message, and under them the aisle chips and the chosen aisle (the pedal picker, the genre boards
// or the bundles). The aisle is kept in the user's settings under "fxAisle".
#include "OxbaneStudio/Views/FX/FXCatalog.h"
#include "RuruvavOzed/Boards/PedalDesign.h"

#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace OxbaneStudio {

class EffectsRack;
class PedalBoard3D;
class PedalPicker;
class StudioMenu;
class StudioText;

class EffectsView : public QWidget {
public:
    explicit EffectsView(EffectsRack& rack, QWidget* parent = nullptr);

    // The capture-made designs the shop offers as the studio's own; the host's, each time its
    // registry changes.
    void setDesigns(std::vector<RuruvavOzed::PedalDesign> designs);

    // What "New pedal › Create Pedal…" does: the window entry opens the Create-pedal window.
    void setOnCreatePedal(std::function<void()> open) { onCreatePedal_ = std::move(open); }
    StudioMenu* newPedalMenu() const { return newPedal_; }

    FXAisle aisle() const { return aisle_; }
    FXAisleChips* aisleChips() const { return chips_; }
    QWidget* aisleView() const { return aisleView_; }
    PedalPicker* picker() const;
    StudioText* message() const { return message_; }
    QWidget* board() const { return board_; }
    // The 3D board while it is on show.
    PedalBoard3D* board3D() const { return board3D_; }
    static constexpr const char* pedals3DKey = "pedals3D";

private:
    void followAisle();
    void followRack();
    void rebuildBoard();

    EffectsRack& rack_;
    std::vector<RuruvavOzed::PedalDesign> designs_;
    FXAisle aisle_ = FXAisle::pedals;
    QWidget* board_;
    PedalBoard3D* board3D_ = nullptr;
    StudioText* message_;
    FXAisleChips* chips_;
    QVBoxLayout* aisleSlot_;
    QWidget* aisleView_ = nullptr;
    QString boardShown_;
    StudioMenu* newPedal_;
    std::function<void()> onCreatePedal_;
};

}  // namespace OxbaneStudio
