/*
 * Turns the playhead and the running take into rectangles and repaints only what changed since the
 * last look. The static draw does the geometry from plain numbers, and drawing feeds it the
 * model's current state. Model signals lead to tick, which compares a new drawing with the
 * snapshot in shown_, asks Qt for the differing strips and stores the new one. Painting uses that
 * snapshot alone, so what is drawn matches the areas asked for.
 */
#include "OxbaneStudio/Views/Tracks/PlayheadOverlay.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QPaintEvent>
#include <QPainter>

namespace OxbaneStudio {

PlayheadOverlay::Drawing PlayheadOverlay::draw(double w, double h, std::int64_t end, std::int64_t playhead,
                                               bool recording, std::optional<std::int64_t> recordStart,
                                               const std::vector<bool>& armed)
{
    Drawing d;
    // An end of 0 counts as 1, which keeps the division defined. With w 1000, end 48000 and
    // playhead 12000, x is 250 and the line covers 249.25 to 250.75.
    const double q = w / double(std::max<std::int64_t>(end, 1));
    const double x = q * double(playhead);
    d.recording = recording;
    if (recording && recordStart && *recordStart < playhead)
        for (size_t i = 0; i < armed.size(); ++i)
            if (armed[i])
                d.recorded.emplace_back(q * double(*recordStart), double(i) * rowPitch, q * double(playhead - *recordStart),
                                        rowHeight);
    d.playhead = QRectF(x - lineWidth / 2, 0, lineWidth, h);
    return d;
}

PlayheadOverlay::PlayheadOverlay(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("PlayheadOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(model_.live, &LiveState::changed, this, &PlayheadOverlay::tick);
    connect(&model_, &AppModel::changed, this, &PlayheadOverlay::tick);
    // The first tick needs a snapshot to compare with.
    shown_ = drawing();
}

PlayheadOverlay::Drawing PlayheadOverlay::drawing() const
{
    std::vector<bool> armed;
    if (model_.doc)
        for (const auto& track : model_.doc->song.tracks)
            armed.push_back(track.armed);
    return draw(width(), height(), model_.timelineEnd(), model_.live->playhead, model_.isRecording,
                model_.doc ? model_.recordStart : std::nullopt, armed);
}

void PlayheadOverlay::tick()
{
    const Drawing now = drawing();
    QRegion dirty;
    // Rounds outwards to whole pixels and adds one on each side for smoothed edges: 249.25 to
    // 250.75 becomes 248 to 252.
    const auto strip = [](const QRectF& r) { return r.toAlignedRect().adjusted(-1, 0, 1, 0); };
    if (now.playhead != shown_.playhead || now.recording != shown_.recording) {
        dirty += strip(shown_.playhead);
        dirty += strip(now.playhead);
    }
    // The recorded rectangles only grow at their trailing edge while a take runs; anything else
    // (a take starting or ending, a track armed) repaints them whole.
    if (now.recorded.size() != shown_.recorded.size()) {
        for (const QRectF& r : shown_.recorded)
            dirty += strip(r);
        for (const QRectF& r : now.recorded)
            dirty += strip(r);
    } else {
        for (size_t i = 0; i < now.recorded.size(); ++i) {
            const QRectF& was = shown_.recorded[i];
            const QRectF& is = now.recorded[i];
            if (was == is)
                continue;
            // Only the span between the two right edges is dirty, whichever is further right, so a
            // playhead moving back is covered as well. Growth from 250 to 252 repaints about those
            // two pixels, not the whole take.
            if (was.left() == is.left() && was.top() == is.top())
                dirty += strip(QRectF(QPointF(std::min(was.right(), is.right()), is.top()),
                                      QPointF(std::max(was.right(), is.right()), is.bottom())));
            else {
                dirty += strip(was);
                dirty += strip(is);
            }
        }
    }
    shown_ = now;
    lastDirty_ = dirty;
    if (!dirty.isEmpty())
        update(dirty);
}

void PlayheadOverlay::setOuterWidth(double outerWidth)
{
    outerWidth_ = outerWidth;
    writeGutter();
}

void PlayheadOverlay::writeGutter()
{
    if (outerWidth_ <= 0)
        return;
    // An outer width of 1400 and lanes 1000 wide leave 1400 − 300 − 1000 = 100.
    const double g = gutter(outerWidth_, width());
    if (g != model_.laneGutter)
        model_.publish(&AppModel::laneGutter, g);
}

void PlayheadOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt repaints a resized widget itself, but paintEvent reads shown_, which still holds the old
    // width's positions.
    shown_ = drawing();
    writeGutter();
}

void PlayheadOverlay::paintEvent(QPaintEvent* event)
{
    const StudioPalette palette = studioPalette(this);
    QPainter painter(this);
    painter.setClipRegion(event->region());
    for (const QRectF& r : shown_.recorded)
        painter.fillRect(r, palette.recordSoft);
    // Switched on only now: the recorded blocks keep hard edges, while the 1.5 wide line needs
    // smoothing at fractional positions.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(shown_.playhead, shown_.recording ? palette.record : palette.accent);
}

}  // namespace OxbaneStudio
