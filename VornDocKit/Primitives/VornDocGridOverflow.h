#pragma once
// The kit's one rule for grid-shaped blocks (columns, comparison tables): a grid either shares the width
// it is given among its columns, or, when its columns could not each keep a minimum width, sits in a
// sideways scroll area with every cell at least that wide. The width comes from `VornDocWidthProbe`.
//
// A grid kind keeps a measured width that starts at `unmeasured`, resolves the rule on every layout pass,
// and probes the outermost of the grid and its scroll area, so the width it reads is the width offered
// to the block rather than the width of its scrolled content.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace VornDocKit {

struct VornDocGridOverflow {
    enum class Case : quint8 { fits, scrolls };

    Case kind = Case::fits;
    // Only for `scrolls`: the least width of every cell.
    double cellMinWidth = 0;

    static VornDocGridOverflow fits() { return {}; }
    static VornDocGridOverflow scrolls(double cellMinWidth) { return {Case::scrolls, cellMinWidth}; }
    bool isScrolling() const { return kind == Case::scrolls; }

    // `columns`: grid columns, not cells. A width that is not a positive finite number (the unmeasured
    // start, zero, NaN, infinity) fits: a block that has not been measured never scrolls. Half a point of
    // slack keeps a grid that fits exactly from flipping to scrolling on a rounding of its width.
    static VornDocGridOverflow resolve(int columns, double availableWidth, double cellMinWidth, double spacing);

    friend bool operator==(const VornDocGridOverflow&, const VornDocGridOverflow&) = default;
};

namespace VornDocGridOverflowMetrics {
// The least cell width of both kit grids.
inline constexpr double cellMinWidth = 140;
// The measured width before the first report.
inline constexpr double unmeasured = -1;
} // namespace VornDocGridOverflowMetrics

// Measures a widget's width into a value its owner holds: on every resize of the watched widget it
// compares the new width with the stored one and writes it only when they differ by more than half a
// point (exactly half a point, or a NaN width, writes nothing), then tells the owner. The owner stays the
// only holder of the value; the probe keeps no copy.
class VornDocWidthProbe final : public QObject {
public:
    using Changed = std::function<void(double width)>;

    // `width` outlives the probe (the owner's member); `changed` runs after each write.
    VornDocWidthProbe(double* width, Changed changed, QObject* parent = nullptr);

    // Watches `target` from now on (none: watches nothing). Moving between the grid and its scroll area
    // reads the new target's width at once.
    void watch(QWidget* target);
    QWidget* watched() const { return target_; }

    // The write rule: stores `measured` into `stored` and returns true when it moved by more than 0.5.
    static bool write(double& stored, double measured);
    // Feeds one reported width through the rule, as a resize of the watched widget does.
    void report(double measured);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double* width_;
    Changed changed_;
    QPointer<QWidget> target_;
};

} // namespace VornDocKit
