#pragma once
// The playhead over every lane, and while recording the part recorded so far on each armed track's row.
// It takes no clicks. On each tick it repaints only the strips that moved; it also tells the controller
// the gutter between the lanes' trailing edge and the screen's edge, for the scrub bar to line up.
#include <QRectF>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace OxbaneStudio {

class AppModel;

class PlayheadOverlay : public QWidget {
public:
    static constexpr double lineWidth = 1.5;
    static constexpr double rowHeight = 108;
    static constexpr double rowPitch = 109;
    static constexpr double controlsWidth = 300;

    struct Drawing {
        std::vector<QRectF> recorded;  // one per armed track, at its row
        QRectF playhead;
        bool recording = false;
    };
    // `armed` holds each track's armed flag in song order; `recordStart` is given only while recording.
    static Drawing draw(double w, double h, std::int64_t end, std::int64_t playhead, bool recording,
                        std::optional<std::int64_t> recordStart, const std::vector<bool>& armed);
    static double gutter(double outerWidth, double w) { return std::max(outerWidth - controlsWidth - w, 0.0); }

    PlayheadOverlay(AppModel& model, QWidget* parent = nullptr);
    // The whole screen's width, from which the gutter is measured.
    void setOuterWidth(double outerWidth);
    Drawing drawing() const;
    // The area the last tick asked to repaint (tests and the benchmark read it).
    QRegion lastDirty() const { return lastDirty_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void tick();
    void writeGutter();

    AppModel& model_;
    double outerWidth_ = 0;
    Drawing shown_;
    QRegion lastDirty_;
};

}  // namespace OxbaneStudio
