#pragma once
// The thin bar under the transport: the timeline's span (the tracks screen's tools in the tracks
// section) and the scrub lane, where a drag moves the shown playhead while the song keeps playing and
// the release seeks, to the nearer bar start unless Alt is held.
#include "OxbaneStudio/Model/Controller/StudioSection.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "Platform/ViewKit/AccessibleControl.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace OxbaneStudio {

class AppModel;
class StudioText;

// The hand-drawn lane: bars numbered, count-in bars shaded, the playhead as a line under a triangle.
class ScrubLaneView : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    struct Values {
        RuruvavOzed::TempoGrid grid;
        qint64 bars = 32;
        qint64 countIn = 0;
        qint64 end = 1;
        qint64 playhead = 0;
        bool recording = false;
        double gutter = 0;
        std::function<void(qint64)> scrub;
        std::function<void(qint64, bool alt)> release;
    };

    explicit ScrubLaneView(QWidget* parent = nullptr);
    void refresh(Values values);

    // The width the time axis covers: the gutter stays free at the right end.
    double laneWidth() const;
    qint64 sampleAt(double x) const;
    double playheadX() const;
    // Numbers every this many bars: the first of 1, 2, 4, 8, … whose bars take at least 34 points.
    static qint64 barStep(double pixelsPerBar);
    // A bar's number where the lane draws it: `box` is the text's box, in the lane's coordinates.
    struct Label {
        qint64 bar = 0;   // 0-based; the number shown is bar + 1
        QString text;
        QRectF box;
    };
    // The numbers drawn at the present width, left to right.
    std::vector<Label> labels() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Slider; }
    QString accessibleLabel() const override { return QStringLiteral("Scrubber"); }
    QString accessibleValueText() const override;
    // Read as the bar its words say, of the song's bars.
    double accessibleCurrent() const override;
    double accessibleMinimum() const override { return 1; }
    double accessibleMaximum() const override { return double(values_.bars); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Values values_;
    bool dragging_ = false;
};

class ScrubBarView : public QWidget {
public:
    static constexpr int height = 19;

    // `tools` is what the left cell shows in the tracks section (the tracks screen's tool row).
    ScrubBarView(AppModel& model, StudioSection section, QWidget* tools, QWidget* parent = nullptr);
    ScrubLaneView* lane() const { return lane_; }
    StudioText* spanText() const { return span_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    AppModel& model_;
    StudioText* span_ = nullptr;
    ScrubLaneView* lane_;
};

}  // namespace OxbaneStudio
