/*
 * Draws the timeline lane and turns mouse drags on it into sample positions. On each change of the
 * model or its live state the bar's follow() gathers a fresh Values and hands it to the lane,
 * which never reads the model itself and reaches it only through the two callbacks in that struct.
 * A press and the moves after it call scrub, and letting go calls release, where the bar decides
 * whether to seek. Ticks, numbers, playhead and hit positions all take their scale from
 * laneWidth(), so a change there moves them together.
 */
#include "OxbaneStudio/Views/Shell/ScrubBarView.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Controller/ShownSong.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/TimelineGeometry.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Rule.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace OxbaneStudio {

namespace {
const QString scrubHelp = QStringLiteral(
    "Drag to scrub \u2014 the song keeps playing and jumps when you let go. Release snaps to the bar; hold Alt to "
    "land anywhere. \u2190 \u2192 move a bar, Shift+\u2190 Shift+\u2192 four, Home is bar 1.");
const QString recordingHelp = QStringLiteral("Stop recording to scrub.");

}  // namespace

ScrubLaneView::ScrubLaneView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScrubLane"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(ScrubBarView::height);
    // The lane paints every pixel it covers, so the playhead moving repaints nothing behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Its bar and beat move with every beat while the song plays.
    Platform::ViewKit::AccessibleControl::pace(this);
}

void ScrubLaneView::refresh(Values values) {
    // The lower bounds keep later divisions by bars and end away from zero: an empty timeline
    // becomes one bar and one sample long.
    values.bars = std::max<qint64>(values.bars, 1);
    values.end = std::max<qint64>(values.end, 1);
    values.gutter = std::max(values.gutter, 0.0);
    // Taken before the values are replaced, so the comparison at the end can tell whether the bar
    // or beat moved.
    const QString before = accessibleValueText();
    values_ = std::move(values);
    setToolTip(values_.recording ? recordingHelp : scrubHelp);
    // Qt tells every setting of a description as a change, and the bar refreshes at every tick.
    const QString description = values_.recording ? recordingHelp : QStringLiteral("Drag to move the song");
    if (accessibleDescription() != description) setAccessibleDescription(description);
    update();
    // The bar refreshes at every tick of the live state, its bar and beat far less often.
    if (accessibleValueText() != before) AccessibleControl::valueChanged(this);
}

double ScrubLaneView::laneWidth() const {
    const double w = width();
    // The gutter yields on a narrow lane: width 500 with gutter 80 leaves 420, but width 50 with
    // the same gutter leaves 1, so the result is never below 1.
    return std::max(w - std::min(w - 1, values_.gutter), 1.0);
}

qint64 ScrubLaneView::sampleAt(double x) const { return TimelineGeometry::sample(x, laneWidth(), values_.end); }

// A plain proportion: on a lane 400 wide with end 96000, a playhead at 24000 stands at 100. It
// isn't clamped, so a playhead past the end is drawn right of the time axis.
double ScrubLaneView::playheadX() const { return laneWidth() / double(values_.end) * double(values_.playhead); }

// With 10 points per bar the steps 1 and 2 give 10 and 20, both under 34, and 4 gives 40, so every
// fourth bar is numbered.
qint64 ScrubLaneView::barStep(double pixelsPerBar) {
    // Past 32 the step keeps doubling: a two-hour take gives thousands of bars, and numbers 64 bars
    // apart would still run together there. The bound only stops a lane with no width at all.
    qint64 step = 1;
    while (double(step) * pixelsPerBar < 34 && step < (qint64(1) << 40)) step *= 2;
    return step;
}

std::vector<ScrubLaneView::Label> ScrubLaneView::labels() const {
    const double p = laneWidth() / double(values_.bars);
    const qint64 step = barStep(p);
    const QFontMetricsF fm(Fonts::mono(9));
    std::vector<Label> out;
    // Walks the same bars as the ticks in paintEvent(), since both take the step from barStep()
    // with the same points per bar; changing one alone would part numbers from ticks.
    for (qint64 bar = 0; bar < values_.bars; bar += step) {
        const QString text = QString::number(bar + 1);
        const double width = fm.horizontalAdvance(text);
        // A number that would run past the lane's end moves back to end a point before it (its last
        // glyph's ink reaches past its advance), beside its tick; one that would then touch the number
        // before it is left out (its tick stays).
        const double x = std::min(p * double(bar) + 3, double(this->width()) - width - 2);
        if (!out.empty() && x < out.back().box.right() + 3) continue;
        out.push_back({bar, text, QRectF(x, 0, width, fm.height())});
    }
    return out;
}

QString ScrubLaneView::accessibleValueText() const {
    const auto at = values_.grid.barBeat(values_.playhead);
    return QStringLiteral("bar %1, beat %2").arg(at.bar).arg(at.beat);
}

double ScrubLaneView::accessibleCurrent() const { return double(values_.grid.barBeat(values_.playhead).bar); }

void ScrubLaneView::mousePressEvent(QMouseEvent* event) {
    // A press refused here leaves dragging_ false, so the moves and the release that follow it do
    // nothing either.
    if (values_.recording || event->button() != Qt::LeftButton) return;
    // Whatever held the keyboard in this window loses it before the scrub callback runs.
    if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
    dragging_ = true;
    if (values_.scrub) values_.scrub(sampleAt(event->position().x()));
}

void ScrubLaneView::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && values_.scrub) values_.scrub(sampleAt(event->position().x()));
}

void ScrubLaneView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) return;
    dragging_ = false;
    // Alt goes along as it is; the bar's handler turns it into the choice between snapping and
    // landing anywhere.
    if (values_.release) values_.release(sampleAt(event->position().x()), event->modifiers() & Qt::AltModifier);
}

void ScrubLaneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const StudioPalette palette = studioPalette(this);
    const double w = width(), h = height(), lane = laneWidth();
    // Covers the gutter too: with WA_OpaquePaintEvent set Qt clears nothing beforehand, so any
    // pixel missed here would keep its old content.
    painter.fillRect(rect(), palette.background);
    const double p = lane / double(values_.bars);
    if (values_.countIn >= 1) painter.fillRect(QRectF(0, 0, p * double(values_.countIn), h), palette.countIn);
    const qint64 step = barStep(p);
    // At height 19 a tick runs from 13 to 18 and ends right above the border line in the last row.
    for (qint64 bar = 0; bar < values_.bars; bar += step) painter.fillRect(QRectF(p * double(bar), h - 6, 1, 5), palette.muted);
    painter.setFont(Fonts::mono(9));
    painter.setPen(palette.muted);
    const QFontMetricsF fm(painter.font());
    // drawText() takes the baseline, not the top, hence the ascent.
    for (const Label& label : labels()) painter.drawText(QPointF(label.box.left(), fm.ascent()), label.text);
    painter.fillRect(QRectF(0, h - 1, w, 1), palette.border);
    const double x = playheadX();
    const QColor head = values_.recording ? palette.record : palette.accent;
    // Turned on only now: ticks and border stay crisp, while the playhead, 1.5 wide and at
    // fractional positions, moves smoothly. It comes last so it lies over the numbers.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(x - 0.75, 0, 1.5, h), head);
    QPainterPath triangle(QPointF(x - 4, 0));
    triangle.lineTo(x + 4, 0);
    triangle.lineTo(x, 5);
    triangle.closeSubpath();
    painter.fillPath(triangle, head);
}

// Takes over `tools` in every case: in the tracks section it becomes a child of the cell,
// elsewhere it is deleted, so a caller must not go on using it there. In the tracks section with
// tools span_ stays null, which follow() checks and users of spanText() must too.
ScrubBarView::ScrubBarView(AppModel& model, StudioSection section, QWidget* tools, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("ScrubBar"));
    setFixedHeight(height);
    auto* cell = new QWidget(this);
    cell->setObjectName(QStringLiteral("ScrubBarCell"));
    cell->setFixedSize(300, height);
    auto* cellLayout = new QHBoxLayout(cell);
    cellLayout->setContentsMargins(14, 0, 0, 0);
    if (section == StudioSection::tracks && tools) {
        tools->setParent(cell);
        cellLayout->addWidget(tools, 0, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        span_ = new StudioText(QString(), Fonts::mono(10), &StudioPalette::muted, cell);
        span_->setObjectName(QStringLiteral("ScrubSpan"));
        span_->setToolTip(QStringLiteral("The timeline's span"));
        cellLayout->addWidget(span_, 1, Qt::AlignVCenter);
        if (tools) tools->deleteLater();
    }
    // Placed by hand, outside the cell's layout, and raised over its siblings. Its y of 18 matches
    // the border the lane paints, so the two read as one line.
    auto* rule = new Rule(false, cell);
    rule->setGeometry(0, height - 1, 300, 1);
    rule->raise();
    lane_ = new ScrubLaneView(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(cell);
    row->addWidget(lane_, 1);
    connect(&model_, &AppModel::changed, this, &ScrubBarView::follow);
    connect(model_.live, &LiveState::changed, this, &ScrubBarView::follow);
    // The signals tell only later changes; without this call the lane would start on the defaults
    // of Values.
    follow();
}

void ScrubBarView::follow() {
    const RuruvavOzed::Song& song = shownSong(model_);
    const qint64 end = model_.timelineEnd();
    // Whole seconds, cut off: 500000 samples at 48000 give 10. A sample rate of 0 gives 0 instead
    // of a division by zero.
    if (span_)
        span_->setText(ScrubBar::span(model_.timelineBars, song.sampleRate > 0 ? qint64(double(end) / double(song.sampleRate)) : 0));
    ScrubLaneView::Values values;
    values.grid = song.grid();
    values.bars = model_.timelineBars;
    values.countIn = song.countInBars;
    values.end = end;
    values.playhead = model_.live->playhead;
    values.recording = model_.isRecording;
    values.gutter = model_.laneGutter;
    values.scrub = [this](qint64 sample) { model_.scrub(sample); };
    values.release = [this](qint64 sample, bool alt) {
        // A release without a scrub under way in the model does nothing. Recording is asked again
        // because the lane checks it only on the press: if it began in mid-drag, the scrub ends
        // but the song isn't moved.
        if (!model_.scrubbing) return;
        model_.scrubbing = false;
        if (!model_.isRecording) model_.seek(sample, !alt);
    };
    lane_->refresh(std::move(values));
}

void ScrubBarView::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), studioPalette(this).background); }

}  // namespace OxbaneStudio
