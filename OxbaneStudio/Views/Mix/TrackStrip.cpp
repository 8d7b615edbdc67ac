/*
 * Shows one track as a mixer strip and writes its edits back to the song. Control signals go
 * through write, which edits a copy of the song and sets it as a whole; a model change runs
 * follow, which loads the controls from the song again. The live tick takes the shorter path
 * followLive, which touches only the meter, the fader's shadow and the read-out. The track is
 * found by id_ in the song, but its meter by index_ in the live meters, so the two must belong
 * together.
 */
#include "OxbaneStudio/Views/Mix/TrackStrip.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/Dial.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioFader.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/VMeter.h"
#include "OxbaneStudio/Views/Mix/StripSlots.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Tracks/SourceIcon.h"
#include "OxbaneStudio/Views/Tracks/TrackControls.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/Layout.h"
#include "RuruvavOzed/Export/Exporter.h"

#include <QMouseEvent>

#include <cmath>

namespace OxbaneStudio {

using namespace Platform::ViewKit;
using RuruvavOzed::Track;

namespace {

// The name also becomes the object name, which nameControls later reads as the plain name.
ToggleChip* smallChip(const QString& label, const QString& name, const QColor& colour) {
    auto* chip = new ToggleChip(label, colour);
    chip->setCompactLabel(Fonts::system(10, QFont::Bold), QSizeF(14, 12));
    chip->setToolTip(name);
    chip->setAccessibleName(name);
    chip->setObjectName(name);
    return chip;
}
}  // namespace

TrackStrip::TrackStrip(AppModel& model, LiveState& live, std::int64_t id, int index, QWidget* parent)
    : StripGround(&StudioPalette::accentSoft, 0, parent), model_(model), live_(live), id_(id), index_(index) {
    setObjectName(QStringLiteral("TrackStrip%1").arg(id));
    setFixedWidth(width);

    number_ = new StudioText(QString::number(id), Fonts::mono(11), &StudioPalette::muted);
    number_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    icon_ = new SourceIcon(std::nullopt, 13);
    auto* numberRow = hgroup(4, {number_, icon_});
    name_ = new StudioText(QString(), Fonts::system(11, QFont::DemiBold));
    auto* chipRow = hgroup(4, {StripSlots::boardChip(model_, id_), StripSlots::eqButton(model_, id_)});

    pan_ = new Dial({.lower = -1, .upper = 1, .name = QStringLiteral("Pan"), .rest = 0, .step = 0.01, .size = 24,
                     .text = [](double v) { return qs(RuruvavOzed::Exporter::panText(v)); },
                     .number = RuruvavOzed::Exporter::panNumber});
    // Both sends share one range and text format and differ only in name.
    auto send = [](const QString& name) {
        return new Dial({.lower = 0, .upper = 1, .name = name, .rest = 0, .step = 0.01, .size = 20,
                         .text = [](double v) { return qs(RuruvavOzed::Exporter::sendText(v)); },
                         .number = RuruvavOzed::Exporter::sendNumber});
    };
    room_ = send(QStringLiteral("Room"));
    plate_ = send(QStringLiteral("Plate"));
    auto* sendRow = hgroup(6, {room_, plate_});

    fader_ = new StudioFader;
    // The level is a linear gain, not decibels: 1.0 leaves the sound as it is and 1.5 is about
    // +3.5 dB.
    fader_->setRange(0, 1.5);
    fader_->setRest(1.0);
    // A ride on the fader goes to writeRide instead of write, so it does not pass through the song
    // binding here. Its end clears ridePass on the model.
    fader_->setOnRide([this](double value) { model_.writeRide(id_, value); });
    fader_->setOnRideEnd([this] { model_.ridePass.reset(); });
    meter_ = new VMeter;

    readout_ = new StudioText(QString(), Fonts::mono(10), &StudioPalette::muted);
    // The strip's width less the column's margins of 8 on both sides. A fixed width keeps the
    // centred text in place while its digits change.
    readout_->setFixedWidth(width - 16);
    readout_->setCentered(true);
    // A ride moves it at every frame of the meters while the song plays.
    Platform::ViewKit::AccessibleControl::pace(readout_);
    // What the tick moves repaints alone over the strip's ground.
    meter_->setOnGround(true);
    readout_->setOnGround(true);
    // Only starting colours: follow, at the end of the constructor, sets those of the current
    // theme.
    const StudioPalette palette = StudioPalette::dark();
    mute_ = smallChip(QStringLiteral("M"), QStringLiteral("Mute"), palette.warn);
    solo_ = smallChip(QStringLiteral("S"), QStringLiteral("Solo"), palette.accent);
    auto* buttonRow = hgroup(4, {mute_, solo_});

    auto* column = vstack(6, {}, this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(numberRow, 0, Qt::AlignLeft);
    column->addWidget(name_);
    column->addWidget(chipRow, 0, Qt::AlignLeft);
    column->addWidget(pan_, 0, Qt::AlignHCenter);
    column->addWidget(sendRow, 0, Qt::AlignHCenter);
    // The only stretching entry, so the fader and meter take all spare height of the strip.
    column->addWidget(OxbaneStudio::faderRow(fader_, meter_), 1);
    column->addWidget(readout_, 0, Qt::AlignHCenter);
    column->addWidget(buttonRow, 0, Qt::AlignHCenter);

    connect(pan_, &Dial::valueEdited, this, [this](double v) { write([v](Track& t) { t.pan = v; }); });
    connect(room_, &Dial::valueEdited, this, [this](double v) { write([v](Track& t) { t.room = v; }); });
    connect(plate_, &Dial::valueEdited, this, [this](double v) { write([v](Track& t) { t.plate = v; }); });
    connect(fader_, &StudioFader::valueEdited, this, [this](double v) { write([v](Track& t) { t.level = v; }); });
    // The mute and solo clicks flip the value in the song, not the chip's own state, so the song
    // decides even if the chip lags behind.
    connect(mute_, &QAbstractButton::clicked, this, [this] { write([](Track& t) { t.muted = !t.muted; }); });
    connect(solo_, &QAbstractButton::clicked, this, [this] { write([](Track& t) { t.solo = !t.solo; }); });
    connect(&model_, &AppModel::changed, this, &TrackStrip::follow);
    connect(&live_, &LiveState::changed, this, &TrackStrip::followLive);
    follow();
}

// Returns a copy, and a fresh Track with this id when no song is open or the track is gone.
// Callers therefore need no null check, but changing the copy does not change the song.
Track TrackStrip::track() const {
    if (model_.doc)
        if (const Track* t = model_.doc->song.track(id_)) return *t;
    return Track(id_, std::string());
}

// The level the ride gives at the playhead, or none when stopped, without a song, with rides off
// or without level points. Ride values are decibels on top of the fader: level 0.8 with a ride of
// -6 gives 0.8 * 10^(-0.3), about 0.40.
std::optional<double> TrackStrip::shadow() const {
    if (!model_.isPlaying || !model_.doc || !model_.doc->song.ridesOn) return std::nullopt;
    // Kept in a variable because points may refer into it; calling ride on the temporary could
    // leave that reference dangling.
    const Track t = track();
    const RuruvavOzed::RidePoints& points = t.ride(RuruvavOzed::RideParam::level);
    if (points.empty()) return std::nullopt;
    const std::optional<double> value = RuruvavOzed::Rides::value(live_.playhead, points);
    return t.level * std::pow(10.0, value.value_or(0) / 20);
}

// A ridden level replaces the fader's own in the text, and the arrow marks it as such.
QString TrackStrip::readout(double level, std::optional<double> shadow) {
    if (!shadow) return MixText::levelText(level);
    return QStringLiteral("\u25B8 ") + MixText::levelText(*shadow);
}

// Applies one change to the track in a copy of the song, then sets the whole song through the
// binding. Without an open song or with the track gone it returns before setting or touching
// anything.
void TrackStrip::write(const std::function<void(Track&)>& change) {
    if (!model_.doc) return;
    RuruvavOzed::Song song = model_.songBinding().get();
    Track* t = song.track(id_);
    if (!t) return;
    change(*t);
    model_.songBinding().set(std::move(song));
    model_.touch(id_);
}

// Loads everything the strip shows from the song. Colours are set here too, since the theme may
// have changed since the last run.
void TrackStrip::follow() {
    const Track t = track();
    const bool selected = model_.lastTouched == id_;
    setGround(&StudioPalette::accentSoft, selected ? 0.35 : 0);
    number_->setFont(Fonts::mono(11, selected ? QFont::Bold : QFont::Normal));
    number_->setRole(selected ? &StudioPalette::accent : &StudioPalette::muted);
    icon_->setIcon(t.icon ? std::optional<QString>(qs(*t.icon)) : std::nullopt);
    icon_->setColor(studioPalette(this).muted);
    const QString name = t.name.empty() ? QStringLiteral("Track %1").arg(id_) : qs(t.name);
    name_->setText(name);
    setAccessibleName(qs(t.name) + QStringLiteral(" strip"));
    nameControls(t);
    pan_->setValue(t.pan);
    room_->setValue(t.room);
    plate_->setValue(t.plate);
    fader_->setValue(t.level);
    const StudioPalette palette = studioPalette(this);
    mute_->setColor(palette.warn);
    mute_->setOn(t.muted);
    solo_->setColor(palette.accent);
    solo_->setOn(t.solo);
    // The read-out and shadow depend on the level as well, and without this call an edit made
    // while no ticks arrive would leave them behind.
    followLive();
}

void TrackStrip::nameControls(const Track& t) {
    // Every strip's controls look alike, and a reader does not say the strip they stand in: each says
    // whose it is, as on the tracks screen ("Pan, track 2 Guitar").
    const QString context = TrackControls::accessibleContext(t);
    for (Platform::ViewKit::AccessibleControl* control :
         std::initializer_list<Platform::ViewKit::AccessibleControl*>{pan_, room_, plate_, fader_})
        control->setAccessibleContext(context);
    for (ToggleChip* chip : {mute_, solo_}) {
        // Built from the object name, because the accessible name already carries the context
        // after the first run and would grow with each one: "Mute, track 2 Guitar, track 2
        // Guitar". The comparison saves screen readers a name change when nothing differs.
        const QString named = chip->objectName() + QStringLiteral(", ") + context;
        if (chip->accessibleName() != named) chip->setAccessibleName(named);
    }
}

// Runs at each live tick and at the end of follow. The shadow is worked out once, so the fader,
// the text and its colour agree on whether a ride is heard.
void TrackStrip::followLive() {
    meter_->setLevel(MixText::entry(live_.meters, std::size_t(index_)));
    const std::optional<double> ride = shadow();
    fader_->setShadow(ride);
    readout_->setText(readout(track().level, ride));
    readout_->setRole(ride ? &StudioPalette::accent : &StudioPalette::muted);
}

void TrackStrip::mousePressEvent(QMouseEvent* event) {
    // Touching comes before the base class handles the press. Presses that a dial, fader or button
    // accepts do not arrive here; their edits touch the track through write.
    if (event->button() == Qt::LeftButton) model_.touch(id_);
    StripGround::mousePressEvent(event);
}

}  // namespace OxbaneStudio
