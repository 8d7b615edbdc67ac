/*
 * Keeps a list of rows in step with the shown song, each pairing a track's name, parameter picker
 * and read-out with its lane. A model change runs follow, which rebuilds the rows only when the
 * list of tracks with sound differs and then refreshes them; a live tick only refreshes. Edits
 * travel the other way: the picker changes param_, which is kept here and not in the song, while a
 * lane's callbacks call rememberEdit and setRide on the model.
 */
#include "OxbaneStudio/Views/Mix/RideLanes.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Controller/ShownSong.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Mix/RideLaneView.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Rule.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/Layout.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace OxbaneStudio {

using namespace Platform::ViewKit;
using RuruvavOzed::RideParam;
using RuruvavOzed::Song;

namespace {

// An unnamed track is called by its id, such as "Track 3".
QString trackName(const RuruvavOzed::Track& track) {
    return track.name.empty() ? QStringLiteral("Track %1").arg(track.id) : QString::fromStdString(track.name);
}

// The centred sentence shown while no track has sound.
class EmptyNote : public QWidget {
public:
    EmptyNote() { setMinimumHeight(48); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(Fonts::system(11));
        painter.setPen(studioPalette(this).muted);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Record or import a track first \u2014 a ride is drawn over its sound."));
    }
};

}  // namespace

// Puts the empty note and the scroll area in one column; rebuild shows one of them and hides the
// other. Both, and the list inside the scroll area, must exist before follow runs at the end.
RideLanes::RideLanes(AppModel& model, LiveState& live, QWidget* parent) : QWidget(parent), model_(model), live_(live) {
    setObjectName(QStringLiteral("RideLanes"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    empty_ = new EmptyNote;
    empty_->setObjectName(QStringLiteral("RideLanesEmpty"));
    column->addWidget(empty_);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("RideLanesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    list_ = new QWidget;
    list_->setAutoFillBackground(false);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(0);
    scroll->setWidget(list_);
    column->addWidget(scroll, 1);

    connect(&model_, &AppModel::changed, this, &RideLanes::follow);
    // A live tick moves the playhead but does not look for new or removed tracks, so the rows
    // themselves stay as they are.
    connect(&live_, &LiveState::changed, this, [this] {
        for (const std::int64_t id : shown_) refreshRow(id);
    });
    follow();
}

// The value is the ride's at the playhead, not that of a single point, and the arrow appears only
// while playing. A ride of one point ends in "1 point", without the s.
QString RideLanes::readout(const RuruvavOzed::RidePoints& points, RideParam param, std::int64_t playhead, bool playing) {
    if (points.empty()) return QStringLiteral("no ride");
    const double value = RuruvavOzed::Rides::value(playhead, points).value_or(0);
    const std::size_t n = points.size();
    return (playing ? QStringLiteral("\u25B8 ") : QString()) + QString::fromStdString(RuruvavOzed::text(param, value)) +
           QStringLiteral(" \u00B7 %1 point%2").arg(n).arg(n == 1 ? QString() : QStringLiteral("s"));
}

RideLaneView* RideLanes::lane(std::int64_t track) const {
    const auto found = rows_.find(track);
    return found == rows_.end() ? nullptr : found->second.lane;
}

StudioPicker* RideLanes::picker(std::int64_t track) const {
    const auto found = rows_.find(track);
    return found == rows_.end() ? nullptr : found->second.picker;
}

StudioText* RideLanes::readoutText(std::int64_t track) const {
    const auto found = rows_.find(track);
    return found == rows_.end() ? nullptr : found->second.readout;
}

// Looks up without inserting, so a track whose picker was not used yet shows level and gets no
// entry.
RideParam RideLanes::param(std::int64_t track) const {
    const auto found = param_.find(track);
    return found == param_.end() ? RideParam::level : found->second;
}

void RideLanes::follow() {
    const Song& song = shownSong(model_);
    // Ids in the song's track order, so reordering the tracks also differs from shown_ and
    // rebuilds the rows.
    std::vector<std::int64_t> shown;
    for (const RuruvavOzed::Track& t : song.tracks)
        if (!song.segments(t.id).empty()) shown.push_back(t.id);
    // built_ matters for a first run without any sound: both lists are empty and equal, yet
    // rebuild must still run once to show the note and hide the scroll area.
    if (!built_ || shown != shown_) rebuild(shown);
    for (const std::int64_t id : shown_) refreshRow(id);
}

// Replaces all rows and their widgets. param_ is left alone, so a track keeps its chosen parameter
// over a rebuild, even if its row was gone for a while.
void RideLanes::rebuild(const std::vector<std::int64_t>& shown) {
    built_ = true;
    shown_ = shown;
    // The rows hold plain pointers to widgets that are about to go, so they are dropped first.
    rows_.clear();
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        // Deleting a layout item does not delete its widget, hence both steps. deleteLater waits
        // for the event loop, so a widget whose own signal led here is not destroyed under its
        // handler. The closing stretch has no widget.
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    empty_->setVisible(shown.empty());
    // setWidget put list_ inside the viewport, so its grandparent is the scroll area.
    list_->parentWidget()->parentWidget()->setVisible(!shown.empty());
    QList<StudioPicker::Option> options;
    for (const RideParam p : RuruvavOzed::allRideParams) options.append({int(p), qs(title(p))});
    for (const std::int64_t id : shown) {
        auto* row = new QWidget(list_);
        row->setObjectName(QStringLiteral("RideRow%1").arg(id));
        Row parts;
        parts.name = new StudioText(QString(), Fonts::system(11, QFont::DemiBold));
        parts.picker = new StudioPicker(options, int(param(id)), 72);
        parts.picker->setAccessibleName(QStringLiteral("Ride lane"));
        // Changes what this one row shows; the song is not edited and no undo step is made.
        connect(parts.picker, &StudioPicker::selectionEdited, this, [this, id](const QVariant& v) {
            param_[id] = RideParam(v.toInt());
            refreshRow(id);
        });
        parts.readout = new StudioText(QString(), Fonts::mono(10), &StudioPalette::muted);
        // It follows the playhead through the ride while the song plays.
        Platform::ViewKit::AccessibleControl::pace(parts.readout);
        auto* side = new QWidget;
        side->setFixedWidth(110);
        auto* sideStack = vstack(3, {}, side);
        sideStack->setContentsMargins(0, 0, 0, 0);
        sideStack->addWidget(parts.name);
        sideStack->addWidget(parts.picker, 0, Qt::AlignLeft);
        sideStack->addWidget(parts.readout);
        parts.lane = new RideLaneView;
        parts.lane->setObjectName(QStringLiteral("RideLane%1").arg(id));
        auto* line = hstack(6, {side, parts.lane}, row);
        line->setContentsMargins(10, 6, 10, 6);
        listLayout_->addWidget(row);
        listLayout_->addWidget(new Rule(false, list_));
        rows_[id] = parts;
    }
    // Takes up the spare height, so a few rows stay at the top. The loop above removed the last
    // one, so there is one stretch at a time.
    listLayout_->addStretch(1);
}

void RideLanes::refreshRow(std::int64_t id) {
    const auto found = rows_.find(id);
    const Song& song = shownSong(model_);
    const RuruvavOzed::Track* track = song.track(id);
    // A tick may arrive after a track has left the song and before follow has dropped its row;
    // such a row is left as it is.
    if (found == rows_.end() || !track) return;
    const Row& row = found->second;
    const RideParam p = param(id);
    const QString name = trackName(*track);
    const QString what = qs(title(p)).toLower();
    row.name->setText(name);
    row.picker->setSelection(int(p));
    const RuruvavOzed::RidePoints& points = track->ride(p);
    row.readout->setText(readout(points, p, live_.playhead, model_.isPlaying));
    row.lane->setAccessibleName(name + QLatin1Char(' ') + what + QStringLiteral(" ride"));
    const RuruvavOzed::TempoGrid grid = song.grid();
    RideLaneView::Values values;
    values.points = points;
    values.param = p;
    // A short song still gets the room of eight bars. Bars count from 0, so barStart(8) is where
    // the eighth one ends.
    values.length = std::max(song.exportLength(), grid.barStart(8));
    values.grid = grid;
    values.playhead = live_.playhead;
    values.playing = model_.isPlaying;
    const std::string label = "Ride: " + name.toStdString() + " " + what.toStdString();
    // Both callbacks capture the label, track and parameter by value, so they stay bound to what
    // the lane shows until the next refresh hands it new ones.
    values.begin = [this, label] { model_.rememberEdit(label); };
    values.change = [this, id, p](const RuruvavOzed::RidePoints& list) { model_.setRide(id, p, list, false); };
    row.lane->refresh(std::move(values));
}

void RideLanes::paintEvent(QPaintEvent*) {
    // Scales the colour's own alpha instead of replacing it, so a palette colour that is already
    // translucent gets lighter still.
    QColor ground = studioPalette(this).surfaceAlt;
    ground.setAlphaF(ground.alphaF() * 0.4);
    QPainter(this).fillRect(rect(), ground);
}

}  // namespace OxbaneStudio
