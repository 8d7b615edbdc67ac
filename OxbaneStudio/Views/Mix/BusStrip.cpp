/*
 * Builds the strip of one bus, the master or the drums, out of the same switch, dials and meters.
 * An edit changes a copy of the bus's settings and sets it through the model's binding; follow()
 * writes the model's settings back into the controls when a change is reported. Levels come by a
 * second path, from the live state through followLive(), which updates the meters and readouts.
 * The target controls and the peak text exist on the master alone and the track list on the drum
 * bus alone, so code that touches them tests the bus first.
 */
#include "OxbaneStudio/Views/Mix/BusStrip.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/Dial.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/Mix/ReductionMeter.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/Layout.h"
#include "RuruvavOzed/Export/Exporter.h"
#include "RuruvavOzed/Export/LoudnessTarget.h"

#include <QGraphicsOpacityEffect>

namespace OxbaneStudio {

using namespace Platform::ViewKit;
using RuruvavOzed::LoudnessTarget;
using RuruvavOzed::Master;

namespace {

// These are plain functions because the knob table stores the formatter as a bare function
// pointer.
QString knobText(double v) { return qs(RuruvavOzed::Exporter::knobText(v)); }
QString dbText(double v) { return qs(Master::dbText(v)); }
QString ceilingText(double v) { return qs(LoudnessTarget::number(v, 1, true)) + QStringLiteral(" dBTP"); }

StudioText* small(const QString& text, bool mono) {
    auto* label = new StudioText(text, mono ? Fonts::mono(9) : Fonts::system(9, QFont::Medium), &StudioPalette::muted);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

}  // namespace

BusStrip::BusStrip(AppModel& model, LiveState& live, Bus bus, QWidget* parent)
    : StripGround(&StudioPalette::surfaceAlt, bus == Bus::master ? 1.0 : 0.7, parent), model_(model), live_(live),
      bus_(bus) {
    const bool master = bus == Bus::master;
    setObjectName(master ? QStringLiteral("MasterStrip") : QStringLiteral("DrumBusStrip"));
    setAccessibleName(master ? QStringLiteral("Master strip") : QStringLiteral("Drum bus strip"));
    setFixedWidth(width);

    auto* title = new StudioText(master ? QStringLiteral("Master") : QStringLiteral("Drums"),
                                 Fonts::system(11, QFont::DemiBold));
    title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The label and colour are provisional: follow(), at the end of the constructor, sets them
    // from the bus's settings.
    chip_ = new ToggleChip(QStringLiteral("Off"), studioPalette(this).accent);
    chip_->setObjectName(QStringLiteral("BusOnChip"));
    chip_->setCompactLabel(Fonts::system(10, QFont::Bold), QSizeF(22, 12));
    chip_->setAccessibleName(master ? QStringLiteral("Master on") : QStringLiteral("Drum bus on"));
    // The click flips the setting, not the chip; the chip changes when follow() reads the setting
    // back.
    connect(chip_, &QAbstractButton::clicked, this, [this] { edit([](Master& m) { m.on = !m.on; }); });
    auto* header = new QWidget;
    hstack(6, {title, spacer(), chip_}, header)->setContentsMargins(0, 0, 0, 0);

    auto* column = vstack(6, {}, this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(header);
    if (!master) {
        tracks_ = new WrappedText(Fonts::system(10), 2);
        tracks_->setObjectName(QStringLiteral("DrumTrackList"));
        tracks_->setToolTip(QStringLiteral("The tracks on the bus: every track whose role is a drum (the row's source menu \u203A Role)"));
        column->addWidget(tracks_);
    }
    column->addWidget(makeKnobRows());
    if (master) column->addWidget(makeTargetColumn());
    // The stretch gives the meters the height left over by the rows above and the readout below.
    column->addWidget(makeMeterRow(), 1);
    bottom_ = new StudioText(QString(), Fonts::mono(9), &StudioPalette::muted);
    bottom_->setObjectName(master ? QStringLiteral("LoudnessReadout") : QStringLiteral("BusSummary"));
    bottom_->setCentered(true);
    // The loudness moves at every frame of the meters while the song plays.
    if (master) Platform::ViewKit::AccessibleControl::pace(bottom_);
    bottom_->setMinimumScale(0.8);
    // Ignored across, so a longer readout does not ask for more than the strip's fixed width.
    bottom_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    bottom_->setOnGround(true);
    if (master)
        bottom_->setToolTip(QStringLiteral(
            "The ear on the output (BS.1770-4), in LUFS: M the momentary loudness (the last 400 ms), S the short-term "
            "(the last 3 s), I the integrated loudness since play \u2014 what a target is measured on"));
    column->addWidget(bottom_);

    connect(&model_, &AppModel::changed, this, &BusStrip::follow);
    connect(&live_, &LiveState::changed, this, &BusStrip::followLive);
    // Fills the controls once by hand, as both signals report later changes only. It ends in
    // followLive(), so the meters are set too.
    follow();
}

QWidget* BusStrip::makeKnobRows() {
    // Describes a dial as data, with its setting as a pointer to a member of Master, so one loop
    // can make the dials of either bus. A new knob also needs a branch in follow(), or its dial
    // will not show the model's value.
    struct Knob {
        const char* name;
        double Master::*field;
        double lower, upper, rest, step;
        std::optional<double> sweep;
        QString (*text)(double);
    };
    const bool master = bus_ == Bus::master;
    // The numbers run lower, upper, rest, step, then the optional sweep: the ceiling goes from -12
    // to 0, rests at -1 and moves by 0.1. The drum bus has no ceiling.
    const std::vector<std::vector<Knob>> rows = {
        {{"Glue", &Master::glue, 0, 10, 0, 0.1, {}, knobText},
         {"Attack", &Master::attack, 0, 10, 5, 0.1, {}, knobText},
         {"Release", &Master::release, 0, 10, 5, 0.1, {}, knobText}},
        {{"Low", &Master::low, -12, 12, 0, 0.5, {}, dbText},
         {"Mid", &Master::mid, -12, 12, 0, 0.5, {}, dbText},
         {"High", &Master::high, -12, 12, 0, 0.5, {}, dbText}},
        master ? std::vector<Knob>{{"Gain", &Master::gain, -24, 24, 0, 0.1, 24.0, dbText},
                                   {"Ceiling", &Master::ceiling, -12, 0, -1, 0.1, {}, ceilingText}}
               : std::vector<Knob>{{"Gain", &Master::gain, -24, 24, 0, 0.1, 24.0, dbText}},
    };
    knobRows_ = new QWidget;
    knobRows_->setObjectName(QStringLiteral("KnobRows"));
    auto* stack = vstack(6, {}, knobRows_);
    stack->setContentsMargins(0, 0, 0, 0);
    for (const auto& row : rows) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        for (const Knob& k : row) {
            auto* dial = new Dial({.lower = k.lower, .upper = k.upper, .name = QString::fromLatin1(k.name),
                                   .rest = k.rest, .sweep = k.sweep, .step = k.step, .size = 22, .text = k.text});
            // The key is the dial's accessible label. follow() compares it with names such as
            // "Glue", so the two must agree.
            dials_[dial->accessibleLabel()] = dial;
            // Copied out because the table is local and gone by the time the dial is turned. The
            // inner lambda can hold its captures by reference, as edit() calls it before
            // returning.
            const auto field = k.field;
            connect(dial, &Dial::valueEdited, this, [this, field](double v) { edit([&](Master& m) { m.*field = v; }); });
            line->addWidget(dial, 1, Qt::AlignHCenter);
        }
        stack->addLayout(line);
    }
    // One effect fades all the dials together. They are dimmed, not disabled, so a bus that is off
    // can still be adjusted.
    auto* dim = new QGraphicsOpacityEffect(knobRows_);
    knobRows_->setGraphicsEffect(dim);
    return knobRows_;
}

QWidget* BusStrip::makeTargetColumn() {
    // The empty id stands for no target: chooseTarget() clears the setting on it, and follow()
    // selects it when none is set.
    QList<StudioPicker::Option> options{{QString(), QStringLiteral("No target")}};
    for (const LoudnessTarget& target : LoudnessTarget::all()) options.append({qs(target.id), qs(target.name)});
    picker_ = new StudioPicker(options, QString(), 188);
    picker_->setObjectName(QStringLiteral("TargetPicker"));
    connect(picker_, &StudioPicker::selectionEdited, this, [this](const QVariant& v) { chooseTarget(v.toString()); });
    match_ = new StudioButton(QStringLiteral("Match"), StudioButtonStyle::Weight::bordered);
    match_->setObjectName(QStringLiteral("MatchButton"));
    match_->setSymbol(QStringLiteral("scope"));
    match_->setAccessibleName(QStringLiteral("Match the master to the target"));
    connect(match_, &QAbstractButton::clicked, this, [this] { model_.matchMaster(); });
    auto* column = new QWidget;
    auto* stack = vstack(3, {}, column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(picker_, 0, Qt::AlignLeft);
    stack->addWidget(match_, 0, Qt::AlignLeft);
    return column;
}

QWidget* BusStrip::makeMeterRow() {
    // What the tick moves repaints alone over the strip's ground (the meter pair's meters do too).
    reduction_ = new ReductionMeter;
    reduction_->setOnGround(true);
    reductionText_ = small(QStringLiteral("0"), true);
    reductionText_->setOnGround(true);
    // A fixed width keeps the column from shifting as the digits change.
    reductionText_->setFixedWidth(40);
    reductionText_->setCentered(true);
    reductionText_->setObjectName(QStringLiteral("ReductionText"));
    Platform::ViewKit::AccessibleControl::pace(reductionText_);
    auto* reductionColumn = new QWidget;
    auto* left = vstack(2, {}, reductionColumn);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(small(QStringLiteral("GR"), false), 0, Qt::AlignHCenter);
    left->addWidget(reduction_, 1, Qt::AlignHCenter);
    left->addWidget(reductionText_, 0, Qt::AlignHCenter);

    meters_ = new MeterPair;
    auto* stereoColumn = new QWidget;
    auto* right = vstack(2, {}, stereoColumn);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(small(QStringLiteral("L R"), false), 0, Qt::AlignHCenter);
    right->addWidget(meters_, 1, Qt::AlignHCenter);
    if (bus_ == Bus::master) {
        peak_ = small(QString(), true);
        peak_->setFixedWidth(40);
        peak_->setCentered(true);
        peak_->setObjectName(QStringLiteral("PeakText"));
        Platform::ViewKit::AccessibleControl::pace(peak_);
        peak_->setOnGround(true);
        right->addWidget(peak_, 0, Qt::AlignHCenter);
    }
    auto* row = new QWidget;
    // The spacer pushes the reduction meter to the left edge and the level meters to the right.
    auto* line = hstack(6, {reductionColumn, spacer(), stereoColumn}, row);
    line->setContentsMargins(0, 0, 0, 0);
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return row;
}

// Reads the settings afresh from the model and returns them by value. The strip keeps no copy of
// its own that could fall behind.
Master BusStrip::settings() const {
    return bus_ == Bus::master ? model_.masterBinding().get() : model_.drumBusBinding().get();
}

// Gives null for a name without a dial, which is also the answer for the ceiling on the drum bus.
Dial* BusStrip::dial(const QString& name) const {
    const auto found = dials_.find(name);
    return found == dials_.end() ? nullptr : found->second;
}

QString BusStrip::drumTrackList(const AppModel& model) {
    QStringList names;
    if (model.doc) {
        const auto drums = model.doc->song.drumTracks();
        // Walks the song's tracks and not the list of drum ids, so the names come out in the
        // song's order, as in "Kick · Snare". With no song open the list stays empty and the hint
        // is returned.
        for (const RuruvavOzed::Track& t : model.doc->song.tracks)
            if (std::find(drums.begin(), drums.end(), t.id) != drums.end()) names << qs(t.name);
    }
    const QString joined = names.join(QStringLiteral(" \u00B7 "));
    return joined.isEmpty() ? QStringLiteral("No track has a drum role \u2014 set one on its row.") : joined;
}

// Reads, changes and writes back the whole settings, so fields the callback leaves alone keep
// their current values. The callback runs once, before the return, on a local copy. The binding is
// chosen by the bus, matching the one settings() reads.
void BusStrip::edit(const std::function<void(Master&)>& change) {
    Master m = settings();
    change(m);
    if (bus_ == Bus::master)
        model_.masterBinding().set(std::move(m));
    else
        model_.drumBusBinding().set(std::move(m));
}

void BusStrip::chooseTarget(const QString& id) {
    edit([&](Master& m) {
        if (id.isEmpty()) {
            m.target.reset();
        } else {
            m.target = id.toStdString();
            // Choosing a target also switches the master on. Clearing the target leaves the switch
            // as it is.
            m.on = true;
        }
    });
}

void BusStrip::follow() {
    const Master m = settings();
    const bool master = bus_ == Bus::master;
    chip_->setText(m.on ? QStringLiteral("On") : QStringLiteral("Off"));
    chip_->setOn(m.on);
    // The chip holds a plain colour, so it is looked up again here to match the present palette.
    chip_->setColor(studioPalette(this).accent);
    if (master)
        chip_->setToolTip(m.on ? QStringLiteral("The master is on the sum: the EQ, the glue, the gain and the ceiling. "
                                                "Click to take it off.")
                               : QStringLiteral("Put the master on the sum"));
    else
        chip_->setToolTip(m.on ? QStringLiteral("The drum bus is on: every track of a drum role is summed apart and run "
                                                "through the glue, the three bands and the gain before it joins the "
                                                "mix. Click to take it off.")
                               : QStringLiteral("Put the drum bus on: the kick, snare, hats, toms, overheads and room "
                                                "together through one glue and EQ"));
    // The cast is unchecked and relies on makeKnobRows() having set an opacity effect on this
    // widget; another kind of effect there would break this line.
    static_cast<QGraphicsOpacityEffect*>(knobRows_->graphicsEffect())->setOpacity(m.on ? 1.0 : 0.5);
    // Goes through the dials this bus has, so the ceiling's branch has no effect on the drum
    // strip. A label that matches no branch leaves its dial unchanged.
    for (const auto& [name, dial] : dials_) {
        if (name == QLatin1String("Glue")) dial->setValue(m.glue);
        else if (name == QLatin1String("Attack")) dial->setValue(m.attack);
        else if (name == QLatin1String("Release")) dial->setValue(m.release);
        else if (name == QLatin1String("Low")) dial->setValue(m.low);
        else if (name == QLatin1String("Mid")) dial->setValue(m.mid);
        else if (name == QLatin1String("High")) dial->setValue(m.high);
        else if (name == QLatin1String("Gain")) dial->setValue(m.gain);
        else if (name == QLatin1String("Ceiling")) dial->setValue(m.ceiling);
    }
    if (master) {
        const std::optional<LoudnessTarget> target = m.loudnessTarget();
        // Without a target the empty id selects the "No target" entry.
        picker_->setSelection(target ? qs(target->id) : QString());
        picker_->setToolTip(QStringLiteral("The loudness target the master brings the mix to") +
                            (target ? QStringLiteral(": ") + qs(target->title()) : QString()) +
                            QStringLiteral(". Match sets the gain now; every export matches it again."));
        match_->setText(target ? QStringLiteral("Match to ") + qs(target->name) : QStringLiteral("Match"));
        // Matching needs a target, an open song with at least one take, and a model that is not
        // busy; if one of these is missing the button is greyed out.
        match_->setEnabled(target && model_.doc && !model_.doc->song.takes.empty() && !model_.busy);
        match_->setToolTip(target ? QStringLiteral("Set the gain so the mix lands at ") + qs(target->title()) +
                                        QStringLiteral(": the mix as it plays, through the master, measured")
                                  : QStringLiteral("Choose a target first"));
    } else {
        tracks_->setText(drumTrackList(model_));
        bottom_->setText(m.on ? qs(m.busSummary()) : QStringLiteral("Off"));
    }
    // Switching the bus on or off changes what the reduction meter shows, so it is refreshed here
    // and does not wait for the next live change.
    followLive();
}

void BusStrip::followLive() {
    const bool on = settings().on;
    const bool master = bus_ == Bus::master;
    const float reduction = master ? live_.masterReduction : live_.drumBusReduction;
    // A bus that is off shows no reduction, whatever value the live state still holds. The level
    // meters below are not tied to the switch and keep showing the peaks.
    reduction_->setDb(on ? reduction : 0.0f);
    reductionText_->setText(MixText::reductionText(on, reduction));
    // Bound by reference, so the levels are not copied at each live change.
    const std::vector<float>& peaks = master ? live_.masterMeters : live_.drumBusMeters;
    meters_->setLevels(peaks);
    if (master) {
        peak_->setText(MixText::peakText(peaks));
        const QString loudness = MixText::loudnessText(live_.masterLoudness);
        bottom_->setText(loudness);
        // The readout is bare figures, so the accessible name puts the word in front and is
        // renewed along with the text.
        bottom_->setAccessibleName(QStringLiteral("Loudness ") + loudness);
    }
}

}  // namespace OxbaneStudio
