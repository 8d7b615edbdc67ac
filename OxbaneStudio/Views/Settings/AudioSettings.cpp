/*
 * Builds the audio rows from the controller's state and sends the user's choices back to it. Each
 * change the model announces runs follow(), which compares a text signature of the state with the
 * one the rows were built from and makes all rows anew only when they differ. The trim and the
 * output pair are left out of that signature and updated in place. A rebuild clears the control
 * pointers, retires the old rows, builds new ones and then gives the keyboard back by object name,
 * so a control needs a stable name to keep it.
 */
#include "OxbaneStudio/Views/Settings/AudioSettings.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Settings/SettingsView.h"
#include "OxbaneStudio/Views/Shell/OutputPairPicker.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "Platform/ViewKit/FocusMark.h"

#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace OxbaneStudio {

using RuruvavOzed::AudioDeviceInfo;

namespace {

// Kept in rising order, since bufferEntries() lists the sizes as they stand here.
constexpr std::array<std::int64_t, 6> ladder{32, 64, 128, 256, 512, 1024};

// "1 sample" and "-1 sample" as English counts them, the rest in samples.
QString trimText(qint64 samples) {
    return QString::asprintf(samples == 1 || samples == -1 ? "%lld sample" : "%lld samples", static_cast<long long>(samples));
}

}  // namespace

AudioSettings::AudioSettings(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("AudioSettings"));
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(10);
    connect(&model_, &AppModel::changed, this, &AudioSettings::follow);
    follow();
}

// A range of 64 to 512 with 256 in use gives 64, 128, 256, 512; with 480 in use it gives 480, 64,
// 128, 256, 512. The current size is listed even when it lies outside the range, so the picker can
// show it and the list is never empty.
std::vector<std::int64_t> AudioSettings::bufferEntries(AudioDeviceInfo::Range range, std::int64_t current) {
    std::vector<std::int64_t> entries;
    for (const std::int64_t size : ladder)
        if (range.lowerBound <= size && size <= range.upperBound) entries.push_back(size);
    if (std::find(entries.begin(), entries.end(), current) == entries.end()) entries.insert(entries.begin(), current);
    return entries;
}

QString AudioSettings::deviceTitle(const AudioDeviceInfo& device) {
    return QStringLiteral("%1  (%2 in / %3 out)").arg(qs(device.name)).arg(device.inputChannels()).arg(device.outputChannels());
}

// What the rows are built from; the trim and the output pair are refreshed in place so that a
// stepper press never rebuilds the row it is in.
QString AudioSettings::signature() const {
    QStringList parts{QString::number(model_.isPlaying), qs(model_.deviceError.value_or("")),
                      QString::number(model_.deviceError.has_value()), QString::number(model_.reported),
                      QString::number(model_.measured.value_or(-1)), QString::number(model_.measured.has_value()),
                      QString::number(model_.engine.bufferFrames()), QString::number(std::int64_t(model_.engine.sampleRate()))};
    if (model_.device)
        parts << QStringLiteral("open") << qs(model_.device->uid) << deviceTitle(*model_.device)
              << QString::number(model_.device->bufferRange.lowerBound) << QString::number(model_.device->bufferRange.upperBound);
    for (const AudioDeviceInfo& d : model_.devices) parts << qs(d.uid) << deviceTitle(d);
    return parts.join(QLatin1Char('\n'));
}

void AudioSettings::follow() {
    const QString now = signature();
    if (now != built_) {
        // Stored before the rebuild, so that a follow() arriving during it finds the same
        // signature and doesn't start a second one.
        built_ = now;
        rebuild();
    }
    // With no song open there is nothing to read the trim or the output from, so those two
    // controls keep what they show.
    if (!model_.doc) return;
    const RuruvavOzed::Song& song = model_.doc->song;
    // An edit made on the stepper itself normally finds both values equal here, which is why its
    // own handler sets the label as well.
    if (trim_ && trim_->value() != song.trimSamples) {
        trim_->setValue(song.trimSamples);
        trim_->setLabel(trimText(song.trimSamples));
    }
    // Null whenever buildRows() stopped early, on a device error or without a device.
    if (outputs_) {
        outputs_->refresh();
        outputs_->setSelection(QVariant::fromValue(qint64(song.musicOutput)));
    }
}

// The rows are made anew whenever the device, its sizes or its state change, a buffer size picked
// among them (it reopens the device): the keyboard that stood on one of their controls stands on the
// new control of the same name, so that Tab goes on from there and a reader hears the new value on
// it. Without it the keyboard stood nowhere, and the next Tab began again at the window's first chip.
void AudioSettings::rebuild() {
    QWidget* focus = window()->focusWidget();
    // With no focused widget at all neither branch runs, and the name kept from an earlier rebuild
    // stays. That carries the keyboard over a rebuild whose rows lack the control.
    if (focus && isAncestorOf(focus)) {
        keyboardWasOn_ = focus->objectName();
        keyboardWasTabbed_ = Platform::ViewKit::FocusMark::keyboardFocused() == focus;
    } else if (focus) {
        // The keyboard went on elsewhere meanwhile: it stays there.
        keyboardWasOn_.clear();
    }
    // All cleared first, because buildRows() may return before it makes some of them, and a
    // pointer left over would lead to a deleted control.
    device_ = buffer_ = nullptr;
    rate_ = error_ = roundTrip_ = nullptr;
    retry_ = measure_ = nullptr;
    trim_ = nullptr;
    outputs_ = nullptr;
    std::vector<QWidget*> leaving;
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deleted later, not at once: the rebuild can be running inside a signal of a control
            // in these very rows, such as the buffer picker's.
            widget->deleteLater();
            leaving.push_back(widget);
        }
        // takeAt() hands the layout item over to the caller. Deleting it leaves the widget alone.
        delete item;
    }
    buildRows();
    if (keyboardWasOn_.isEmpty()) return;
    // The old rows are still children of this widget until the event loop deletes them, so the
    // search can find two controls of one name; those under a leaving row are passed over.
    for (QWidget* again : findChildren<QWidget*>(keyboardWasOn_)) {
        const bool old = std::any_of(leaving.begin(), leaving.end(), [again](QWidget* row) { return row->isAncestorOf(again); });
        // A disabled control can't take the keyboard. The name is then kept, and a later rebuild
        // that has the control enabled completes the move.
        if (old || !again->isEnabled()) continue;
        keyboardWasOn_.clear();
        // Keeps the way the focus came: a control reached by keyboard gets it back through
        // FocusMark, any other by a plain setFocus().
        if (keyboardWasTabbed_)
            Platform::ViewKit::FocusMark::giveKeyboard(again);
        else
            again->setFocus(Qt::OtherFocusReason);
        return;
    }
}

// The device row is made in every state. An error adds the error row and ends there, no device
// ends at once, and only an open device gets the buffer, round trip, trim and output rows.
void AudioSettings::buildRows() {
    const bool playing = model_.isPlaying;

    QList<StudioPicker::Option> devices;
    // Its empty value matches the empty selection passed to the picker below, so the face reads
    // "No device" until one is chosen.
    if (!model_.device) devices << StudioPicker::Option{QString(), QStringLiteral("No device")};
    for (const AudioDeviceInfo& d : model_.devices) devices << StudioPicker::Option{qs(d.uid), deviceTitle(d)};
    device_ = new StudioPicker(devices, model_.device ? qs(model_.device->uid) : QString(), 300);
    device_->setObjectName(QStringLiteral("AudioDevicePicker"));
    device_->setEnabled(!playing);
    connect(device_, &StudioPicker::selectionEdited, this,
            [this](const QVariant& uid) { model_.selectDevice(uid.toString().toStdString()); });
    rows_->addWidget(new SettingsRow(QStringLiteral("Device"), {device_}));

    if (model_.deviceError) {
        error_ = new StudioText(qs(*model_.deviceError), Fonts::system(12), &StudioPalette::record);
        error_->setObjectName(QStringLiteral("AudioDeviceError"));
        retry_ = new StudioButton(QStringLiteral("Retry"), StudioButtonStyle::Weight::bordered);
        connect(retry_, &QAbstractButton::clicked, this, [this] { model_.openDevice(); });
        rows_->addWidget(new SettingsRow(QString(), {error_, retry_}));
        return;
    }
    if (!model_.device) return;
    const AudioDeviceInfo& open = *model_.device;

    // The size the engine runs at, which bufferEntries() makes sure is among the options.
    const std::int64_t frames = model_.engine.bufferFrames();
    QList<StudioPicker::Option> sizes;
    for (const std::int64_t size : bufferEntries(open.bufferRange, frames))
        sizes << StudioPicker::Option{QVariant::fromValue(qint64(size)), QStringLiteral("%1 frames").arg(size)};
    // Sizes go into QVariant as qint64 here and in the options. std::int64_t is a different type
    // on some platforms, and the selection should compare like with like.
    buffer_ = new StudioPicker(sizes, QVariant::fromValue(qint64(frames)), 120);
    buffer_->setObjectName(QStringLiteral("BufferPicker"));
    buffer_->setEnabled(!playing);
    connect(buffer_, &StudioPicker::selectionEdited, this,
            [this](const QVariant& size) { model_.setBufferFrames(size.toLongLong()); });
    rate_ = new StudioText(QStringLiteral("%1 Hz").arg(std::int64_t(model_.engine.sampleRate())), Fonts::system(12),
                           &StudioPalette::muted);
    rows_->addWidget(new SettingsRow(QStringLiteral("Buffer"), {buffer_, rate_}));

    if (model_.measured) {
        roundTrip_ = new StudioText(QString::asprintf("%lld samples (measured)", static_cast<long long>(*model_.measured)),
                                    Fonts::system(12));
        roundTrip_->setToolTip(
            QString::asprintf("Measured by loopback; the device reports %lld.", static_cast<long long>(model_.reported)));
    } else {
        roundTrip_ = new StudioText(QString::asprintf("%lld samples (reported)", static_cast<long long>(model_.reported)),
                                    Fonts::system(12), &StudioPalette::warn);
        roundTrip_->setToolTip(QString::fromUtf8(
            "What the device reports \u2014 not measured yet. Measure\u2026 plays five clicks through a patch cable."));
    }
    roundTrip_->setObjectName(QStringLiteral("RoundTrip"));
    measure_ = new StudioButton(QString::fromUtf8("Measure\u2026"), StudioButtonStyle::Weight::bordered);
    // The loop-back has to record its clicks, so a device without inputs can't be measured.
    measure_->setEnabled(!playing && open.inputChannels() > 0);
    connect(measure_, &QAbstractButton::clicked, this, [this] { model_.measureLatency(); });
    rows_->addWidget(new SettingsRow(QStringLiteral("Round trip"), {roundTrip_, measure_}));

    const qint64 trim = model_.doc ? model_.doc->song.trimSamples : 0;
    // Runs from -2000 to 2000 samples in steps of one.
    trim_ = new StudioStepper(trimText(trim), trim, -trimLimit, trimLimit, 1);
    trim_->setObjectName(QStringLiteral("TrimStepper"));
    trim_->setToolTip(QStringLiteral("Samples added to the round trip for the last mile. Positive moves takes earlier."));
    // The label is set at once and the song edited after it. As the trim isn't in the signature,
    // this stepper stays in place while its button is being pressed.
    connect(trim_, &StudioStepper::valueEdited, this, [this](qint64 value) {
        trim_->setLabel(trimText(value));
        model_.songBinding().edit([value](RuruvavOzed::Song& song) { song.trimSamples = value; });
    });
    rows_->addWidget(new SettingsRow(QStringLiteral("Trim"), {trim_}));

    // Falls back to 0 when no song is open; follow() selects the song's own output once there is
    // one.
    outputs_ = new OutputPairPicker(model_, model_.doc ? model_.doc->song.musicOutput : 0);
    outputs_->setObjectName(QStringLiteral("MusicOutputPicker"));
    connect(outputs_, &StudioPicker::selectionEdited, this, [this](const QVariant& first) {
        model_.songBinding().edit([&first](RuruvavOzed::Song& song) { song.musicOutput = first.toLongLong(); });
    });
    rows_->addWidget(new SettingsRow(QStringLiteral("Tracks play on"), {outputs_}));
}

}  // namespace OxbaneStudio
