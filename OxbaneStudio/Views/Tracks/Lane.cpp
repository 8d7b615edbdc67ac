#include "OxbaneStudio/Views/Tracks/Lane.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/TimelineGeometry.h"
#include "OxbaneStudio/Views/Tracks/TrackControls.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/MenuOpening.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

using RuruvavOzed::Segment;

std::int64_t Lane::barStep(double pointsPerBar)
{
    for (const std::int64_t k : {1, 2, 4, 8, 16, 32})
        if (pointsPerBar * double(k) >= leastBarSpacing)
            return k;
    return 64;
}

Lane::Drawing Lane::draw(const Input& input, double w, double h, double left, double right)
{
    Drawing d;
    const std::int64_t bars = std::max<std::int64_t>(input.bars, 1);
    const double p = w / double(bars);
    if (input.countIn >= 1)
        d.countIn = QRectF(0, 0, p * double(input.countIn), h);
    const std::int64_t step = barStep(p);
    for (std::int64_t b = 0; b < bars; b += step)
        d.barLines.emplace_back(p * double(b), 0, 1, h);

    const std::int64_t end = input.grid.barStart(bars);
    const double q = w / double(std::max<std::int64_t>(end, 1));
    if (input.selected)
        for (const Segment& chunk : input.chunks)
            if (chunk.take == *input.selected) {
                d.selection = QRectF(q * double(chunk.from), 0, q * double(chunk.to - chunk.from), h);
                break;
            }
    for (const Segment& chunk : input.chunks)
        for (const std::int64_t at : {chunk.from, chunk.to})
            if (at > 0)
                d.edges.push_back({QRectF(q * double(at) - 0.5, 0, 1, h), chunk.take == input.selected});

    if (!input.overview || input.overview->empty() || w <= 0)
        return d;
    const std::vector<float>& overview = input.overview->peaks;
    const auto n = std::int64_t(overview.size());
    const auto columns = std::int64_t(w);
    const double perColumn = double(end) / double(std::max<std::int64_t>(input.overview->bucket, 1)) / w;
    const double reach = h / 2 - waveformMargin;
    const std::int64_t first = std::clamp<std::int64_t>(std::int64_t(std::floor(left)), 0, columns);
    const std::int64_t last = right >= double(columns) ? columns : std::clamp<std::int64_t>(std::int64_t(std::ceil(right)), 0, columns);
    for (std::int64_t i = first; i < last; ++i) {
        const auto lo = std::int64_t(perColumn * double(i));
        if (lo >= n)
            break;
        const std::int64_t hi = std::min(std::max(std::int64_t(perColumn * double(i + 1)), lo + 1), n);
        float peak = 0;
        for (std::int64_t k = lo; k < hi; ++k)
            peak = std::max(peak, overview[size_t(k)]);
        const double half = std::max(reach * std::min(double(peak), 1.0), leastHalfHeight);
        d.waveform.emplace_back(double(i), h / 2 - half, 1, 2 * half);
    }
    return d;
}

Lane::Lane(AppModel& model, std::int64_t track, int index, QWidget* parent)
    : QWidget(parent), model_(model), track_(track), index_(index)
{
    setObjectName(QStringLiteral("Lane"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab stops here, a click does not: pressing a lane seeks and selects, and leaves the keyboard where
    // it was (the song's name being typed keeps it).
    setFocusPolicy(Qt::TabFocus);
    Platform::ViewKit::FocusMark::wears(this);
    AccessibleControl::install();
}

void Lane::setRow(std::int64_t track, int index)
{
    if (track == track_ && index == index_)
        return;
    track_ = track;
    index_ = index;
    update();
}

void Lane::refresh()
{
    // Every row's lane reads alike: each says whose it is ("Timeline, track 2 Guitar"), as the row's
    // controls do.
    const RuruvavOzed::Track* shown = model_.doc ? model_.doc->song.track(track_) : nullptr;
    setAccessibleContext(TrackControls::accessibleContext(shown ? *shown : TrackControls::blankTrack(track_)));
    const Input in = input();
    static const RuruvavOzed::Render::Overview none;
    const RuruvavOzed::Render::Overview& overview = in.overview ? *in.overview : none;
    if (overview == shown_.overview && in.grid == shown_.grid && in.bars == shown_.bars &&
        in.countIn == shown_.countIn && in.flagged == shown_.flagged && in.chunks == shown_.chunks &&
        in.selected == shown_.selected)
        return;
    shown_ = {overview, in.grid, in.bars, in.countIn, in.flagged, in.chunks, in.selected};
    update();
}

Lane::Input Lane::input() const
{
    Input in;
    if (index_ >= 0 && size_t(index_) < model_.overviews.size())
        in.overview = &model_.overviews[size_t(index_)];
    in.grid = model_.grid();
    in.bars = model_.timelineBars;
    if (!model_.doc)
        return in;
    const RuruvavOzed::Song& song = model_.doc->song;
    in.countIn = song.countInBars;
    for (const auto& take : song.takesOnTrack(track_))
        in.flagged = in.flagged || take.dropouts > 0;
    in.chunks = song.segments(track_);
    if (model_.selectedChunk && model_.selectedChunk->track == track_)
        in.selected = model_.selectedChunk->take;
    return in;
}

void Lane::paintEvent(QPaintEvent* event)
{
    const StudioPalette palette = studioPalette(this);
    const QRectF exposed = event->rect();
    const Input in = input();
    const Drawing d = draw(in, width(), height(), exposed.left() - 1, exposed.right() + 2);
    QPainter painter(this);
    painter.setClipRect(exposed);
    painter.fillRect(exposed, palette.surfaceAlt);
    const auto fill = [&](const QRectF& r, const QColor& c) {
        if (r.intersects(exposed))
            painter.fillRect(r, c);
    };
    if (d.countIn)
        fill(*d.countIn, palette.countIn);
    for (const QRectF& line : d.barLines)
        fill(line, palette.faint);
    if (d.selection)
        fill(*d.selection, palette.accentSoft);
    for (const auto& edge : d.edges)
        fill(edge.rect, edge.selected ? palette.accent : palette.muted);
    if (d.waveform.empty())
        return;
    // One fill for the whole outline: a column per point, drawn in a single call.
    painter.setPen(Qt::NoPen);
    painter.setBrush(in.flagged ? palette.warn : palette.waveform);
    painter.drawRects(d.waveform.data(), int(d.waveform.size()));
}

std::int64_t Lane::sampleAt(double x) const
{
    return TimelineGeometry::sample(x, width(), model_.timelineEnd());
}

void Lane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressAt_ = event->position();
    const std::int64_t s = sampleAt(event->position().x());
    model_.selectChunk(track_, s);
    model_.scrub(s);
}

void Lane::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressAt_ || !(event->buttons() & Qt::LeftButton))
        return;
    model_.scrub(sampleAt(event->position().x()));
}

void Lane::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressAt_)
        return;
    pressAt_.reset();
    const std::int64_t s = sampleAt(event->position().x());
    if (!model_.scrubbing)
        return;
    model_.scrubbing = false;
    if (!model_.isRecording)
        model_.seek(s, !event->modifiers().testFlag(Qt::AltModifier));
}

void Lane::buildMenu(QMenu& menu) const
{
    AppModel* model = &model_;
    const std::int64_t track = track_;
    const bool hasTakes = model_.doc && !model_.doc->song.takesOnTrack(track_).empty();
    QAction* split = menu.addAction(QStringLiteral("Split at Playhead"));
    split->setEnabled(hasTakes && !model_.isPlaying);
    QObject::connect(split, &QAction::triggered, [model, track] { model->splitAtPlayhead(track); });
    QAction* remove = menu.addAction(QStringLiteral("Delete Chunk"));
    remove->setEnabled(model_.selectedChunk && model_.selectedChunk->track == track_ && !model_.isPlaying);
    QObject::connect(remove, &QAction::triggered, [model] {
        if (model->selectedChunk)
            model->deleteChunk(model->selectedChunk->track, model->selectedChunk->take);
    });
}

void Lane::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    buildMenu(menu);
    // Named after the lane's track; opened from the keyboard, its first row takes the keyboard.
    const auto* track = model_.doc ? model_.doc->song.track(track_) : nullptr;
    Platform::ViewKit::MenuOpening::run(menu, event->globalPos(), track ? QString::fromStdString(track->name) : QString(),
                                        event->reason() == QContextMenuEvent::Keyboard);
}

}  // namespace OxbaneStudio
