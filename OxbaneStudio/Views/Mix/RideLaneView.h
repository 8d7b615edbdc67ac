#pragma once
// One hand-drawn ride lane: a track's ride of one parameter across the song, drawn over bar lines and
// the rest line, edited with the mouse. A click adds a point, a drag moves one (Alt snaps to the bar),
// a double-click removes one, a dragged span and Backspace or Delete clears the points inside it.
// Every gesture starts with `begin` (one undo step) and hands the new list to `change`.
#include "OxbaneStudio/Views/Theme/StudioPalette.h"
#include "RuruvavOzed/Song/Rides.h"
#include "RuruvavOzed/Song/TempoGrid.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace OxbaneStudio {

// Where samples and values lie in a lane of a size: the inset of 6 points on every side, the points'
// hit radius of 7 points.
struct RideLaneGeometry {
    static constexpr double inset = 6;
    static constexpr double hit = 7;

    double width = 0, height = 0;
    std::int64_t length = 1;
    RuruvavOzed::RideParam param = RuruvavOzed::RideParam::level;

    double x(std::int64_t sample) const;
    std::int64_t sample(double x) const;
    double y(double value) const;
    // The value under a height, rounded to the parameter's step (0.1 for level, 0.01 for the rest).
    double value(double y) const;
    // The index of the nearest point within the hit radius; the earlier on a tie.
    std::optional<std::size_t> pointAt(const RuruvavOzed::RidePoints& points, QPointF at) const;
    // Which bars get a line: every bar, every fourth or every eighth, by the room a bar has.
    static int barLineStep(double pixelsPerBar);
};

class RideLaneView : public QWidget {
public:
    // What the list hands a lane at every change.
    struct Values {
        RuruvavOzed::RidePoints points;
        RuruvavOzed::RideParam param = RuruvavOzed::RideParam::level;
        std::int64_t length = 1;
        RuruvavOzed::TempoGrid grid;
        std::int64_t playhead = 0;
        bool playing = false;
        std::function<void()> begin;
        std::function<void(const RuruvavOzed::RidePoints&)> change;
    };

    explicit RideLaneView(QWidget* parent = nullptr);
    // Takes the list's values; while a point is dragged the lane keeps its own points.
    void refresh(Values values);

    const RuruvavOzed::RidePoints& points() const { return points_; }
    std::optional<std::pair<std::int64_t, std::int64_t>> span() const { return span_; }
    RideLaneGeometry geometry() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::int64_t sampleAt(double x, bool snap) const;
    void addAt(QPointF at, bool snap);

    RuruvavOzed::RidePoints points_;
    RuruvavOzed::RideParam param_ = RuruvavOzed::RideParam::level;
    std::int64_t length_ = 1;
    RuruvavOzed::TempoGrid grid_;
    std::int64_t playhead_ = 0;
    bool playing_ = false;
    std::function<void()> begin_ = [] {};
    std::function<void(const RuruvavOzed::RidePoints&)> change_ = [](const RuruvavOzed::RidePoints&) {};
    std::optional<std::size_t> dragging_;
    struct Selecting {
        double anchor, to;
    };
    std::optional<Selecting> selecting_;
    std::optional<std::pair<std::int64_t, std::int64_t>> span_;
};

}  // namespace OxbaneStudio
