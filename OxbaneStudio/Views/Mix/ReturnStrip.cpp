/*
 * Shows one return bus as four dials, a fader, a meter and a level readout. An edit takes the bus
 * as the song has it now, changes one value and writes the whole song back through the model's
 * binding; follow() sets the controls again when the model reports a change. Live changes move
 * only the meter.
 */
#include "OxbaneStudio/Views/Mix/ReturnStrip.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/Dial.h"
#include "OxbaneStudio/Views/Controls/StudioFader.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/VMeter.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "Platform/ViewKit/Layout.h"
#include "RuruvavOzed/Export/Exporter.h"

namespace OxbaneStudio {

using namespace Platform::ViewKit;
using RuruvavOzed::ReturnBus;
using RuruvavOzed::ReturnKind;

namespace {
}  // namespace

// kind selects the bus in the song and index its entry in the live meters, so the two must belong
// to the same return.
ReturnStrip::ReturnStrip(AppModel& model, LiveState& live, ReturnKind kind, int index, QWidget* parent)
    : StripGround(&StudioPalette::surfaceAlt, 0.5, parent), model_(model), live_(live), kind_(kind), index_(index) {
    setObjectName(QStringLiteral("ReturnStrip") + qs(title(kind)));
    setFixedWidth(width);
    setAccessibleName(qs(title(kind)) + QStringLiteral(" return strip"));

    auto* titleText = new StudioText(qs(title(kind)), Fonts::system(11, QFont::DemiBold));
    auto* pedal = new StudioText(qs(pedalName(kind)), Fonts::system(10), &StudioPalette::muted);
    const auto names = knobNames(kind);
    const std::vector<double> resting = ReturnBus::restingKnobs(kind);
    for (int i = 0; i < 4; ++i) {
        // Names and resting values are read at 0 to 3, so both lists need at least four entries
        // for each kind.
        auto* dial = new Dial({.lower = 0, .upper = 10, .name = qs(names[std::size_t(i)]),
                               .rest = resting[std::size_t(i)], .step = 0.1, .size = 22,
                               .text = [](double v) { return QString::fromStdString(RuruvavOzed::Exporter::knobText(v)); }});
        knobs_[std::size_t(i)] = dial;
        // i is captured by value, as the loop variable is gone when the signal comes. bus() is
        // read at the time of the edit, so earlier changes to the other knobs are kept.
        connect(dial, &Dial::valueEdited, this, [this, i](double v) { write(withKnob(bus(), i, v)); });
    }
    auto* firstRow = hgroup(6, {knobs_[0], knobs_[1]});
    auto* secondRow = hgroup(6, {knobs_[2], knobs_[3]});

    fader_ = new StudioFader;
    fader_->setRange(0, 2);
    fader_->setRest(1.0);
    meter_ = new VMeter;
    readout_ = new StudioText(QString(), Fonts::mono(10), &StudioPalette::muted);
    // The strip's width less its two margins of 8. A fixed width keeps a longer or shorter reading
    // from shifting the column.
    readout_->setFixedWidth(width - 16);
    readout_->setCentered(true);
    // What the tick moves repaints alone over the strip's ground.
    meter_->setOnGround(true);
    readout_->setOnGround(true);

    auto* column = vstack(6, {}, this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(titleText);
    column->addWidget(pedal);
    column->addWidget(firstRow, 0, Qt::AlignHCenter);
    column->addWidget(secondRow, 0, Qt::AlignHCenter);
    column->addWidget(OxbaneStudio::faderRow(fader_, meter_), 1);
    column->addWidget(readout_, 0, Qt::AlignHCenter);

    connect(fader_, &StudioFader::valueEdited, this, [this](double v) {
        ReturnBus b = bus();
        b.level = v;
        write(std::move(b));
    });
    connect(&model_, &AppModel::changed, this, &ReturnStrip::follow);
    connect(&live_, &LiveState::changed, this,
            [this] { meter_->setLevel(MixText::entry(live_.returnMeters, std::size_t(index_))); });
    follow();
}

ReturnBus ReturnStrip::bus() const {
    // Without a document the strip shows a stand-alone bus at unity gain.
    return model_.doc ? model_.doc->song.returnBus(kind_) : ReturnBus(kind_, 1.0);
}

double ReturnStrip::knob(const ReturnBus& bus, int i) {
    // A bus may carry fewer than four knobs; the missing ones read as their resting values,
    // without changing the song.
    if (std::size_t(i) < bus.knobs.size()) return bus.knobs[std::size_t(i)];
    return ReturnBus::restingKnobs(bus.kind)[std::size_t(i)];
}

// Works on its own copy and pads it first: with two knobs stored and i = 3, entries 2 and 3 are
// filled from the resting values, then entry 3 takes v. Entry 2 therefore keeps the value the dial
// was already showing.
ReturnBus ReturnStrip::withKnob(ReturnBus bus, int i, double v) {
    const std::vector<double> resting = ReturnBus::restingKnobs(bus.kind);
    while (bus.knobs.size() < 4) bus.knobs.push_back(resting[bus.knobs.size()]);
    bus.knobs[std::size_t(i)] = v;
    return bus;
}

void ReturnStrip::write(ReturnBus bus) {
    // With no document open the edit is dropped.
    if (!model_.doc) return;
    RuruvavOzed::Song song = model_.songBinding().get();
    song.setReturn(std::move(bus));
    model_.songBinding().set(std::move(song));
}

void ReturnStrip::follow() {
    const ReturnBus b = bus();
    for (int i = 0; i < 4; ++i) knobs_[std::size_t(i)]->setValue(knob(b, i));
    fader_->setValue(b.level);
    readout_->setText(MixText::levelText(b.level));
    // Sets the meter here too, so a newly built strip shows the current reading before the next
    // live change.
    meter_->setLevel(MixText::entry(live_.returnMeters, std::size_t(index_)));
}

}  // namespace OxbaneStudio
