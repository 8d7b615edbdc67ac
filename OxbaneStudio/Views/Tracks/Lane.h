#pragma once
// One track's timeline across the whole song, drawn in one paint: count-in, bar lines, the selected
// chunk, chunk edges and the waveform overview. A press selects the chunk under it and moves the shown
// playhead; a drag scrubs; the release seeks to the nearer bar start (exactly, with Alt held).
// Tab reaches it, so that its menu (Split at Playhead, Delete Chunk) opens from the keyboard too.
#include "Platform/ViewKit/AccessibleControl.h"
#include "RuruvavOzed/Song/Render.h"
#include "RuruvavOzed/Song/Segment.h"
#include "RuruvavOzed/Song/TempoGrid.h"

#include <QRectF>
#include <QUuid>
#include <QWidget>

#include <limits>
#include <optional>
#include <vector>

class QMenu;

namespace OxbaneStudio {

class AppModel;

class Lane : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    static constexpr double leastBarSpacing = 12;
    static constexpr double waveformMargin = 3;
    static constexpr double leastHalfHeight = 0.5;

    // What a lane draws, as the screen gives it.
    struct Input {
        const RuruvavOzed::Render::Overview* overview = nullptr;
        RuruvavOzed::TempoGrid grid;
        std::int64_t bars = 32;
        std::int64_t countIn = 0;
        bool flagged = false;
        std::vector<RuruvavOzed::Segment> chunks;
        std::optional<QUuid> selected;
    };
    // Where each part goes in a lane of w × h points; waveform columns only within [left, right).
    struct Drawing {
        std::optional<QRectF> countIn;
        std::vector<QRectF> barLines;
        std::optional<QRectF> selection;
        struct Edge {
            QRectF rect;
            bool selected;
        };
        std::vector<Edge> edges;
        std::vector<QRectF> waveform;
    };
    // The step between drawn bar lines for that many points per bar: 1, 2, 4 … 32 bars, else 64.
    static std::int64_t barStep(double pointsPerBar);
    static Drawing draw(const Input& input, double w, double h, double left = 0,
                        double right = std::numeric_limits<double>::infinity());

    Lane(AppModel& model, std::int64_t track, int index, QWidget* parent = nullptr);
    void setRow(std::int64_t track, int index);
    // Repaints when what the lane draws changed since it was last drawn.
    void refresh();
    std::int64_t track() const { return track_; }
    // What the open song and the controller give this lane now.
    Input input() const;
    void buildMenu(QMenu& menu) const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }
    QString accessibleLabel() const override { return QStringLiteral("Timeline"); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::int64_t sampleAt(double x) const;

    // What was drawn last, with its own copy of the overview, so that an unchanged lane is not
    // repainted when the controller publishes something else.
    struct Shown {
        RuruvavOzed::Render::Overview overview;
        RuruvavOzed::TempoGrid grid;
        std::int64_t bars = 0, countIn = 0;
        bool flagged = false;
        std::vector<RuruvavOzed::Segment> chunks;
        std::optional<QUuid> selected;
        bool operator==(const Shown&) const = default;
    };

    AppModel& model_;
    std::int64_t track_;
    int index_;
    std::optional<QPointF> pressAt_;
    Shown shown_;
};

}  // namespace OxbaneStudio
