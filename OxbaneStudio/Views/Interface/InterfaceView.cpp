/*
 * Describes one audio device, the open one or else the one that would be opened, on a page that is
 * thrown away and laid out anew when its content changes. A change in the model leads to follow(),
 * which settles the idle device, sums up the displayed state in a string and compares it with the
 * string of the last build. Coming into view and crossing the two-column width clear that string,
 * so that the page is built again. The pickers pass a choice to the model and leave the page
 * alone; it catches up when the model reports a change.
 */
#include "OxbaneStudio/Views/Interface/InterfaceView.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Interface/InputsColumn.h"
#include "OxbaneStudio/Views/Interface/InterfacePieces.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Rule.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "Platform/ViewKit/Layout.h"
#include "RuruvavOzed/Engine/AudioDevices.h"
#include "RuruvavOzed/Engine/DeviceIdentity.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

using namespace Platform::ViewKit;
using RuruvavOzed::AudioDeviceInfo;

namespace {

// Two columns of 420 with the gap of 14 between them, 854 in all.
constexpr int wideNeeds = 420 + 14 + 420;

StudioText* muted(const QString& text, double size = 12) {
    return new StudioText(text, Fonts::system(size), &StudioPalette::muted);
}

// A label 110 points wide and, 10 points on, the value widgets.
QWidget* labelled(const QString& label, const QList<QWidget*>& value) {
    auto* name = muted(label);
    name->setFixedWidth(110);
    QList<QWidget*> items{name};
    // The spacer takes up the width left over, so the values stay next to their label.
    items << value << spacer();
    auto* row = new QWidget;
    hstack(10, items, row)->setContentsMargins(0, 0, 0, 0);
    return row;
}

}  // namespace

// Sets up the lasting frame: a scroll area round page_, whose column_ is what rebuild() empties
// and refills. The closing follow() builds the first page without waiting for the model to report
// a change.
InterfaceView::InterfaceView(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("InterfaceView"));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The page takes the width of the viewport, so texts can wrap in a narrow window instead of
    // the page keeping its own width.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    page_ = new QWidget;
    page_->setAutoFillBackground(false);
    column_ = new QVBoxLayout(page_);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(14);
    scroll->setWidget(page_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    connect(&model_, &AppModel::changed, this, &InterfaceView::follow);
    follow();
}

// Whole thousands drop the decimal, other rates are rounded to one: 48000 gives "48 kHz", 11025
// gives "11.0 kHz". The text is for display; the rate picker carries the hertz as its value.
QString InterfaceView::hz(double rate) {
    if (std::fmod(rate, 1000) == 0) return QStringLiteral("%1 kHz").arg(std::int64_t(rate / 1000));
    return QString::asprintf("%.1f kHz", rate / 1000);
}

// A rate of zero or less falls back to 48000, which also keeps the division from hitting zero: 480
// frames at rate 0 read "10.0 ms".
QString InterfaceView::ms(std::int64_t frames, double rate) {
    return QString::asprintf("%.1f ms", double(frames) / (rate > 0 ? rate : 48000) * 1000);
}

std::vector<std::int64_t> InterfaceView::rates(const AudioDeviceInfo& device, double engineRate) {
    std::vector<std::int64_t> list;
    // Converting an infinity or a NaN to an integer is undefined, so such rates are dropped before
    // the cast, which cuts off fractions of a hertz.
    for (const double r : device.sampleRates)
        if (std::isfinite(r)) list.push_back(std::int64_t(r));
    // The engine's rate joins the list even when the device does not name it, so the picker has an
    // entry for its current selection.
    if (std::isfinite(engineRate)) list.push_back(std::int64_t(engineRate));
    std::sort(list.begin(), list.end());
    // unique() removes equal neighbours only, so the sort has to come first: 48000, 44100 and the
    // engine's 48000 end as 44100, 48000.
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

void InterfaceView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.refreshDevices();
    // follow() fills idle_ only when it is empty, so a device found earlier would stay; asking
    // again here picks up what was plugged in or removed meanwhile.
    if (!model_.device) idle_ = RuruvavOzed::AudioDevices::preferred(model_.lastUsedDevice());
    // Latencies, channel counts and the buffer range are not part of the signature. Clearing
    // built_ forces a new page, so that fresh figures appear even when the signature is the same.
    built_.clear();
    follow();
}

void InterfaceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // 48 is the page's left and right margin of 24 each. A view 902 wide leaves exactly 854 and
    // gets two columns, one of 901 stacks them. Resizing on one side of that limit builds nothing.
    const bool wide = width() - 48 >= wideNeeds;
    if (wide != wide_) {
        wide_ = wide;
        built_.clear();
        follow();
    }
}

// Everything drawn but the inputs column (which follows on its own) and the levels.
QString InterfaceView::signature() const {
    const std::optional<AudioDeviceInfo>& shown = model_.device ? model_.device : idle_;
    // What the page shows and can change while it is in view belongs in this list: a value left
    // out stays stale on the screen until another part changes or the view is shown again. An
    // absent measurement counts as -1, and an absent message as an empty text.
    QStringList parts{QString::number(wide_), QString::number(model_.isPlaying), QString::number(model_.xruns),
                      QString::number(model_.reported), QString::number(model_.measured.value_or(-1)),
                      QString::number(model_.engine.sampleRate()), QString::number(model_.engine.bufferFrames()),
                      qs(model_.deviceError.value_or("")), QString::number(model_.device.has_value()),
                      qs(model_.deviceWaiting.value_or("")), qs(model_.deviceSilent.value_or("")),
                      qs(model_.silentDevice.value_or(""))};
    if (shown) parts << qs(shown->uid) << qs(shown->name);
    for (const AudioDeviceInfo& d : model_.devices) parts << qs(d.uid) << qs(d.name);
    // An open song brings the device picker and the output tags, and with an open device the rate
    // picker. Whether it has takes decides if the rate is locked.
    if (model_.doc) {
        const auto& song = model_.doc->song;
        parts << QStringLiteral("song") << QString::number(song.clickOutput) << QString::number(song.musicOutput)
              << QString::number(song.takes.empty());
    }
    // The line break keeps neighbouring values apart: without it 1 and 23 would read the same as
    // 12 and 3.
    return parts.join(QLatin1Char('\n'));
}

void InterfaceView::follow() {
    // Without an open device the screen describes the one the studio would open, also when the
    // device closed while the screen was shown (an interface that refused to open, one unplugged),
    // so that the error has its place under it.
    if (model_.device)
        idle_.reset();
    else if (!idle_)
        idle_ = RuruvavOzed::AudioDevices::preferred(model_.lastUsedDevice());
    const QString now = signature();
    if (now == built_) return;
    // Noted before building, so a follow() that arrives during the build with the same state
    // returns at once.
    built_ = now;
    rebuild();
}

void InterfaceView::rebuild() {
    // The widgets behind these pointers are about to go. They stay null when the new page has no
    // such control, so callers of the accessors must expect null.
    devicePicker_ = nullptr;
    ratePicker_ = nullptr;
    inputs_ = nullptr;
    while (QLayoutItem* item = column_->takeAt(0)) {
        // Deletion waits for the event loop, because a picker whose handler is still running may
        // be among these widgets. Until then the old widgets remain children of page_ and a search
        // by object name can still meet them. The layout item belongs to the caller after takeAt()
        // and is deleted directly.
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    // Decides which figures the page quotes: with a device open the engine's rate and buffer size,
    // otherwise those in the device's description.
    const bool live = model_.device.has_value();
    const std::optional<AudioDeviceInfo> shown = live ? model_.device : idle_;
    // While the song's interface opens off the window's thread the screen says what it waits for.
    const auto waiting = [this] {
        // Neither this nor the next lambda checks its optional before opening it, so the callers
        // test it first.
        auto* line = muted(qs(*model_.deviceWaiting));
        line->setObjectName(QStringLiteral("DeviceWaiting"));
        return line;
    };
    // A server that stopped answering, said where the interface is described.
    const auto silent = [this] {
        auto* line = new StudioText(qs(*model_.deviceSilent), Fonts::system(12), &StudioPalette::warn);
        line->setObjectName(QStringLiteral("DeviceSilent"));
        return line;
    };
    // Neither an open device nor one to propose: the page ends here, and both pickers and the
    // inputs column stay null.
    if (!shown) {
        column_->addWidget(new StudioText(QStringLiteral("Interface"), Fonts::system(20, QFont::DemiBold)));
        column_->addWidget(muted(QStringLiteral("No audio device with outputs was found.")));
        if (model_.deviceSilent) column_->addWidget(silent());
        column_->addStretch(1);
        return;
    }
    column_->addWidget(header(*shown, live));
    if (model_.deviceWaiting && !live) column_->addWidget(waiting());
    // An open interface shows its own state only: another server's silence is not its state. Without
    // one, the screen says what the studio waits for.
    if (model_.deviceSilent && (!live || model_.silentDevice == shown->name)) column_->addWidget(silent());
    if (model_.deviceError) {
        auto* error = new StudioText(qs(*model_.deviceError), Fonts::system(12), &StudioPalette::record);
        error->setObjectName(QStringLiteral("DeviceError"));
        column_->addWidget(error);
    }
    const RuruvavOzed::DeviceIdentity identity = RuruvavOzed::DeviceIdentity::of(shown->id);
    inputs_ = new InputsColumn(model_, *shown, identity.modelUID, live);
    auto* panels = new QWidget;
    auto* panelStack = new QVBoxLayout(panels);
    panelStack->setContentsMargins(0, 0, 0, 0);
    panelStack->setSpacing(14);
    panelStack->addWidget(outputsPanel(*shown));
    panelStack->addWidget(clockPanel(*shown, live));
    panelStack->addWidget(devicePanel(*shown));
    panelStack->addStretch(1);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("InterfaceBody"));
    if (wide_) {
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(14);
        // These widths are the ones wideNeeds adds up; change them together, or the columns will
        // no longer fit at the width where they are chosen.
        inputs_->setMinimumWidth(420);
        panels->setMinimumWidth(420);
        // Equal stretch shares the spare width evenly, and the top alignment lets the shorter
        // column keep its own height.
        row->addWidget(inputs_, 1, Qt::AlignTop);
        row->addWidget(panels, 1, Qt::AlignTop);
    } else {
        auto* stack = new QVBoxLayout(body);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(14);
        stack->addWidget(inputs_);
        stack->addWidget(panels);
    }
    column_->addWidget(body);
    // The page sits at the top over a stretch: the layout's own top alignment would hold it to the
    // height of its size hint and cut the panels when a narrower window wraps their texts taller.
    column_->addStretch(1);
}

QWidget* InterfaceView::header(const AudioDeviceInfo& device, bool live) {
    const RuruvavOzed::DeviceIdentity identity = RuruvavOzed::DeviceIdentity::of(device.id);
    QStringList facts;
    // Empty facts are left out, so the joined line has no dot with nothing beside it.
    for (const std::string& part : {identity.manufacturer, identity.transport})
        if (!part.empty()) facts << qs(part);
    facts << QStringLiteral("%1 in / %2 out").arg(device.inputChannels()).arg(device.outputChannels());
    facts << hz(live ? model_.engine.sampleRate() : device.sampleRate);
    auto* names = new QWidget;
    auto* nameStack = new QVBoxLayout(names);
    nameStack->setContentsMargins(0, 0, 0, 0);
    nameStack->setSpacing(3);
    auto* title = new StudioText(qs(device.name), Fonts::system(20, QFont::DemiBold));
    title->setObjectName(QStringLiteral("DeviceName"));
    auto* line = muted(facts.join(QStringLiteral("  \u00B7  ")));
    line->setObjectName(QStringLiteral("DeviceFacts"));
    nameStack->addWidget(title);
    nameStack->addWidget(line);
    QList<QWidget*> items{names, spacer()};
    if (model_.doc) {
        QList<StudioPicker::Option> options;
        // The empty uid is also the picker's selection while no device is open, so "No device"
        // shows as chosen. Once one is open the entry is gone.
        if (!model_.device) options.append({QString(), QStringLiteral("No device")});
        for (const AudioDeviceInfo& d : model_.devices) options.append({qs(d.uid), qs(d.name)});
        devicePicker_ = new StudioPicker(options, model_.device ? qs(model_.device->uid) : QString(), 220);
        devicePicker_->setObjectName(QStringLiteral("DevicePicker"));
        devicePicker_->setToolTip(QStringLiteral("The interface this song records and plays through"));
        // isPlaying is part of the signature, so starting or stopping builds a new header with the
        // picker in its new state.
        devicePicker_->setEnabled(!model_.isPlaying);
        connect(devicePicker_, &StudioPicker::selectionEdited, this,
                [this](const QVariant& uid) { model_.selectDevice(uid.toString().toStdString()); });
        items << devicePicker_;
    }
    auto* row = new QWidget;
    auto* layout = hstack(10, items, row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(names, Qt::AlignTop);
    // The picker exists only with a song open; rebuild() cleared the pointer beforehand, so it
    // cannot be one from the last page.
    if (devicePicker_) layout->setAlignment(devicePicker_, Qt::AlignTop);
    return row;
}

QWidget* InterfaceView::outputsPanel(const AudioDeviceInfo& device) {
    auto* panel = new InterfacePanel(QStringLiteral("Outputs \u2014 %1").arg(device.outputChannels()));
    panel->setObjectName(QStringLiteral("OutputsPanel"));
    const std::int64_t count = device.outputChannels();
    for (std::int64_t c = 0; c < count; ++c) {
        // Channels count from 0 in the code and from 1 on the screen: the row named OutputRow0
        // shows the number 1.
        auto* number = new StudioText(QString::number(c + 1), Fonts::mono(12), &StudioPalette::muted);
        number->setFixedWidth(20);
        number->setLayoutDirection(Qt::RightToLeft);
        QList<QWidget*> items{number, new StudioText(qs(device.outputNames[std::size_t(c)]), Fonts::system(12)), spacer()};
        if (model_.doc) {
            const auto& song = model_.doc->song;
            // The click takes an output and the next one: a clickOutput of 2 tags the rows
            // numbered 3 and 4. The tracks are tested on their own, so a row can carry both tags.
            if (c == song.clickOutput || c == song.clickOutput + 1)
                items << new Tag(QStringLiteral("Click"), &StudioPalette::accent);
            if (c == song.musicOutput || c == song.musicOutput + 1)
                items << new Tag(QStringLiteral("Tracks"), &StudioPalette::accent);
        }
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("OutputRow%1").arg(c));
        hstack(10, items, row)->setContentsMargins(0, 6, 0, 6);
        panel->content()->addWidget(row);
        if (c + 1 < count) panel->content()->addWidget(new Rule(false));
    }
    return panel;
}

QWidget* InterfaceView::clockPanel(const AudioDeviceInfo& device, bool live) {
    auto* panel = new InterfacePanel(QStringLiteral("Clock and latency"));
    panel->setObjectName(QStringLiteral("ClockPanel"));
    QVBoxLayout* rows = panel->content();
    rows->setSpacing(6);
    const double engineRate = model_.engine.sampleRate();
    // The rate can be picked only with both an open device and a song to set it for; otherwise the
    // row is plain text.
    if (live && model_.doc) {
        const bool takes = !model_.doc->song.takes.empty();
        QList<StudioPicker::Option> options;
        for (const std::int64_t r : rates(device, engineRate)) options.append({QVariant::fromValue(r), hz(double(r))});
        // The selection is cut to whole hertz in the same way as the entries from rates(), so it
        // equals one of them.
        ratePicker_ = new StudioPicker(options, QVariant::fromValue(std::int64_t(engineRate)), 96);
        ratePicker_->setObjectName(QStringLiteral("RatePicker"));
        // The song's first take locks the rate. takes.empty() is in the signature, so the lock
        // shows as soon as the model reports that take.
        ratePicker_->setEnabled(!takes && !model_.isPlaying);
        connect(ratePicker_, &StudioPicker::selectionEdited, this,
                [this](const QVariant& rate) { model_.setSampleRate(rate.toLongLong()); });
        auto* noteText = muted(takes ? QStringLiteral("fixed once audio is recorded")
                                     : QStringLiteral("sets the interface for every app"),
                               10);
        noteText->setObjectName(QStringLiteral("RateNote"));
        if (takes) noteText->setSymbol(QStringLiteral("lock.fill"));
        rows->addWidget(labelled(QStringLiteral("Sample rate"), {ratePicker_, noteText}));
    } else {
        rows->addWidget(new InfoRow(QStringLiteral("Sample rate"), hz(live ? engineRate : device.sampleRate)));
    }
    QStringList offered;
    // Listed as the device gives them, unsorted and without the engine's rate, unlike the picker's
    // entries.
    for (const double r : device.sampleRates) offered << hz(r);
    rows->addWidget(new InfoRow(QStringLiteral("Rates offered"),
                                offered.isEmpty() ? QStringLiteral("\u2014") : offered.join(QStringLiteral(" \u00B7 "))));
    rows->addWidget(new InfoRow(QStringLiteral("Buffer"), QStringLiteral("%1 frames  (%2\u2013%3)")
                                                             .arg(live ? model_.engine.bufferFrames() : device.bufferFrames)
                                                             .arg(device.bufferRange.lowerBound)
                                                             .arg(device.bufferRange.upperBound)));
    if (live) {
        const bool measured = model_.measured.has_value();
        // A measurement takes precedence over the reported figure, which is shown in the warning
        // colour: 512 measured samples at 48000 read "512 samples · 10.7 ms (measured)".
        const std::int64_t n = measured ? *model_.measured : model_.reported;
        auto* trip = new StudioText(QStringLiteral("%1 samples \u00B7 %2").arg(n).arg(ms(n, engineRate)) +
                                        (measured ? QStringLiteral(" (measured)") : QStringLiteral(" (reported, not measured)")),
                                    Fonts::system(12), measured ? nullptr : &StudioPalette::warn);
        trip->setObjectName(QStringLiteral("RoundTrip"));
        rows->addWidget(labelled(QStringLiteral("Round trip"), {trip}));
    }
    // The total comes first, then its parts: 32, 24 and 8 read "64 samples (device 32 · safety 24
    // · stream 8)".
    auto latency = [](std::int64_t d, std::int64_t s, std::int64_t t) {
        return QStringLiteral("%1 samples (device %2 \u00B7 safety %3 \u00B7 stream %4)").arg(d + s + t).arg(d).arg(s).arg(t);
    };
    rows->addWidget(new InfoRow(QStringLiteral("Input latency"),
                                latency(device.inputLatency, device.inputSafetyOffset, device.inputStreamLatency)));
    rows->addWidget(new InfoRow(QStringLiteral("Output latency"),
                                latency(device.outputLatency, device.outputSafetyOffset, device.outputStreamLatency)));
    if (live)
        rows->addWidget(new InfoRow(QStringLiteral("Dropouts"), model_.xruns == 0
                                                                   ? QStringLiteral("none since open")
                                                                   : QStringLiteral("%1 since open").arg(model_.xruns)));
    return panel;
}

QWidget* InterfaceView::devicePanel(const AudioDeviceInfo& device) {
    const RuruvavOzed::DeviceIdentity identity = RuruvavOzed::DeviceIdentity::of(device.id);
    auto* panel = new InterfacePanel(QStringLiteral("Device"));
    panel->setObjectName(QStringLiteral("DevicePanel"));
    panel->content()->setSpacing(6);
    // A dash stands in for an empty maker or model id, so the row does not end after its label.
    auto orDash = [](const std::string& text) { return text.empty() ? QStringLiteral("\u2014") : qs(text); };
    panel->content()->addWidget(new InfoRow(QStringLiteral("Maker"), orDash(identity.manufacturer)));
    panel->content()->addWidget(new InfoRow(QStringLiteral("Connection"), qs(identity.transport)));
    panel->content()->addWidget(new InfoRow(QStringLiteral("Model id"), orDash(identity.modelUID)));
    panel->content()->addWidget(new InfoRow(QStringLiteral("Unit id"), qs(device.uid)));
    return panel;
}

}  // namespace OxbaneStudio
