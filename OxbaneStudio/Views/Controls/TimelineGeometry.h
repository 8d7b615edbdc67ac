#pragma once
// Timeline arithmetic shared by the scrub lane, the track lanes and the status bar.
#include <QString>
#include <QtGlobal>

namespace OxbaneStudio {

namespace TimelineGeometry {
// The sample under a horizontal position over a strip `width` points wide showing 0…end; a position
// outside the strip counts as its nearer edge, a position that is not a number as sample 0.
qint64 sample(double x, double width, qint64 end);
}  // namespace TimelineGeometry

// The scrub bar's texts; its view is built with the screen that shows it.
class ScrubBar {
public:
    // "32 bars · 1:04".
    static QString span(qint64 bars, qint64 seconds);
};

}  // namespace OxbaneStudio
