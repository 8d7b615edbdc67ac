#pragma once
// The FX board's pedals standing in a 3D room: one shared board scene per room theme, drawn by a Qt
// Quick 3D view inside the widget tree, on a drawing thread of its own. Mouse and drops act on the effects host: a knob turns by
// dragging up or down, the footswitch bypasses, a double click elsewhere on a pedal opens its page,
// and a pedal's id dropped on the board moves it to the place under the pointer.
#include "OxbaneStudio/Views/PedalScreens/BoardColumns.h"
#include "PedalKit/Board/PedalBoardScene.h"
#include "PedalKit/Views/ThreadedQuickView.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QMimeData;
class QQmlEngine;

namespace PedalKitViews {
class LiveScene;
}

namespace OxbaneStudio {

class BoardSceneView : public PedalKitViews::ThreadedQuickView {
public:
    explicit BoardSceneView(QWidget* parent = nullptr);
    ~BoardSceneView() override;

    // Held weakly: with the host gone, clicks and drops change nothing.
    void setRack(EffectsRack* rack) { rack_ = rack; }
    EffectsRack* rack() const { return rack_; }
    // Where the readout texts go.
    void setSay(std::function<void(const QString&)> say) { say_ = std::move(say); }

    // Puts the columns on the theme's board, in the middle of the view with `floorCm` of room
    // round them, half on either side.
    void show(std::vector<BoardColumn> columns, double floorCm, PedalKit::RoomTheme theme);
    // Where the first column starts in the view, in points.
    double boardLeft() const;

    // One engine for every 3D view of the process, on the main thread.
    static QQmlEngine& engine();
    // Puts a live scene's view into a view's quick window at `size`. Until the scene is lit the view
    // draws only its clear colour, the page's ground: never a scene without its room's light, nor
    // one with parts missing.
    static void place(PedalKitViews::ThreadedQuickView& host, PedalKitViews::LiveScene& live, QSizeF size);
    // The scene of a room theme, made on first use and shared by every board view for good.
    static PedalKit::PedalBoardScene& stage(PedalKit::RoomTheme theme);

    struct Hit {
        int column = 0;
        std::optional<QString> part; // "knob-N", "foot", another named part; none: the pedal's body
    };
    // The pedal and its part drawn at a point of the view.
    std::optional<Hit> part(QPointF at) const;
    // Whether the board itself (its body or a pedal on it) is drawn at a point of the view, not
    // the room round it.
    bool showsBoard(QPointF at) const;
    // The pedal of the shown board a drag carries, by its id as text.
    std::optional<QUuid> dragged(const QMimeData* data) const;

    const std::vector<BoardColumn>& columns() const { return columns_; }
    const PedalKit::PedalBoardScene& current() const { return *stage_; }
    const std::optional<KnobTurn>& turning() const { return turning_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The board while the drawing thread does not answer: each pedal's picture (or its body colour)
    // in its place on the page's ground.
    void paintFlat(QPainter& painter) override;
    void press(const Hit& hit, double y);
    void openPage(const BoardColumn& column);
    void hover(QPointF at);
    void followGround();
    void say(const QString& text) { if (say_) say_(text); }
    std::optional<int> knobOf(const Hit& hit) const;

    QPointer<EffectsRack> rack_;
    std::function<void(const QString&)> say_;
    PedalKit::PedalBoardScene* stage_;
    std::vector<BoardColumn> columns_;
    std::optional<KnobTurn> turning_;
    std::unique_ptr<PedalKitViews::LiveScene> live_;
    // What the live view was built from: a new stage or another slot list needs a new one.
    const PedalKit::PedalBoardScene* builtFor_ = nullptr;
    std::vector<PedalKit::PedalBoardScene::Slot> builtSlots_;
};

}  // namespace OxbaneStudio
