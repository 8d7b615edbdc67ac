#pragma once
// The FX board as a pedalboard in a 3D room: the pedals in board order on the 3D strip (those it
// cannot draw in 3D stand as flat faces in their place), under it one tool strip per pedal exactly
// as wide as its pedal, and in the top left corner a capsule reading what lies under the pointer.
// 30 points per centimetre; the board stands in the middle of the width it is given, with room
// either side, and scrolls sideways when that is not enough.
#include "OxbaneStudio/Views/PedalScreens/BoardColumns.h"
#include "RuruvavOzed/Boards/Pedal.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QScrollArea;

namespace OxbaneStudio {

class BoardSceneView;
class EffectsRack;
class TextCapsule;

class PedalBoard3D : public QWidget {
public:
    static constexpr double toolHeight = 42;

    PedalBoard3D(EffectsRack& rack, std::vector<RuruvavOzed::Pedal> board, QWidget* parent = nullptr);

    // The board again after the host changed: cells are laid out afresh only when the columns'
    // pedals or looks changed; the 3D view takes the rest (knob positions, on and off) in place.
    void setBoard(std::vector<RuruvavOzed::Pedal> board);

    QString readout() const { return readout_; }
    void setReadout(const QString& text);
    BoardSceneView* scene() const { return scene_; }
    QWidget* strip() const { return strip_; }
    QScrollArea* scroller() const { return scroll_; }
    const std::vector<BoardColumn>& columns() const { return columns_; }
    QWidget* toolRow() const { return cells_; }
    double stripHeight() const { return stripHeight_; }
    // The floor the view has beyond the board's least room either side, in centimetres, shared
    // evenly between the two sides.
    double floorCm() const { return floorCm_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut();
    void showScene();

    EffectsRack& rack_;
    std::vector<RuruvavOzed::Pedal> board_;
    std::vector<BoardColumn> columns_;
    QString cellsShown_;
    QString readout_;
    double stripHeight_ = 0;
    double floorCm_ = 0;
    QScrollArea* scroll_;
    QWidget* strip_;
    BoardSceneView* scene_;
    QWidget* cells_;
    std::vector<QPointer<QWidget>> faces_;
    QWidget* frame_;
    TextCapsule* capsule_;
};

}  // namespace OxbaneStudio
