#pragma once
// The pedal page's pedal as a 3D model: it spins by dragging, keeps turning after a flick and slows
// down by itself, goes back to its resting pose on a double click, turns a knob dragged up or down
// and bypasses on a click of its footswitch. Knob turns reach the page's demo pedal and, while the
// pedal is loaded on the board, its live unit; the footswitch is the demo's.
#include "OxbaneStudio/Model/EffectsHost/PedalDetailsSubject.h"
#include "PedalKit/Board/PedalBoardScene.h"
#include "PedalKit/Views/ThreadedQuickView.h"
#include "Platform/Units/UnitParameter.h"

#include <QPointer>
#include <QQuaternion>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace PedalKitViews {
class LiveScene;
}

namespace OxbaneStudio {

class EffectsRack;

class PedalHeroView : public PedalKitViews::ThreadedQuickView {
public:
    // Tipped towards the viewer and turned slightly: where every pedal starts.
    static const QQuaternion home;
    // Full travel of a knob, in points of vertical drag.
    static constexpr double travel = 140;
    // A press on the footswitch that moves further than this becomes a spin.
    static constexpr double stompSlop = 4;

    explicit PedalHeroView(QWidget* parent = nullptr);
    ~PedalHeroView() override;

    // Follows the host for the subject: knob positions, on/off, and where turns and clicks go.
    void follow(EffectsRack& rack, PedalDetailsSubject subject);

    // Shows the look under the key with these knob positions (0…1; none: its resting ones).
    void show(const PedalKit::PedalLook& look, const QString& key, std::optional<std::vector<double>> values, bool on);
    std::optional<int> knob(QPointF at) const;
    bool footswitch(QPointF at) const;
    // Points along the bottom that something lies over (the page's hint): the pedal is framed in
    // the view above them, whole in every pose.
    void setBottomReserve(int points);
    // Where the 3D pedal is drawn in the view.
    QRect sceneArea() const;
    // Whether any part of the pedal is drawn at a point of the view.
    bool showsPedal(QPointF at) const;

    std::function<void(int knob, double position)> turned = [](int, double) {};
    std::function<void()> released = [] {};
    std::function<void()> stomped = [] {};

    const QQuaternion& orientation() const { return orientation_; }
    double velocity() const { return velocity_; }
    bool isSpinning() const;
    const PedalKit::PedalBoardScene* stage() const { return stage_.get(); }
    // The stage's width for a look, by its enclosure.
    static double widthCm(const PedalKit::PedalLook& look);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Turning {
        int knob;
        double start;
        double y;
    };
    struct Drag {
        double time;
        double dx;
    };
    struct Reset {
        double start;
        QQuaternion from;
    };

    void refresh();
    void frame();
    // The view's ground is the page's, in the appearance shown now.
    void followGround();
    std::vector<Platform::Units::UnitParameter> demoKnobs() const;
    void press(QMouseEvent* event, bool second);
    void apply();
    void tick();
    void stopSpinning();
    PedalKit::PedalModel* model() const;

    QPointer<EffectsRack> rack_;
    std::optional<PedalDetailsSubject> subject_;
    std::unique_ptr<PedalKit::PedalBoardScene> stage_;
    std::unique_ptr<PedalKitViews::LiveScene> live_;
    QString key_;
    QQuaternion orientation_ = home;
    double velocity_ = 0;
    std::optional<Drag> lastDrag_;
    std::optional<Turning> turning_;
    std::optional<QPointF> stomp_;
    std::optional<QPointF> lastPoint_;
    std::optional<Reset> reset_;
    double lastTick_ = 0;
    int reserve_ = 0;
    QTimer* spinning_;
};

}  // namespace OxbaneStudio
