/*
 * Lists the inputs of one audio device and keeps the rows in step with the model. Changes in the
 * model or in the setting for quiet inputs go to follow(), which sums up what is shown as a text
 * and rebuilds the whole column only when that text is new. Levels take a shorter path: the
 * LiveState signal sets the existing bars directly through bars_, without a rebuild. The device,
 * its model UID and whether the studio listens stay as they were given to the constructor.
 */
#include "OxbaneStudio/Views/Interface/InputsColumn.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/VMeter.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/Interface/InterfacePieces.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Rule.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Tracks/SourceIcon.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/SettingValue.h"
#include "RuruvavOzed/Engine/InputKind.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace OxbaneStudio {

using namespace Platform::ViewKit;

namespace {

WrappedText* note(const QString& text) {
    auto* note = new WrappedText(Fonts::system(10), 0);
    note->setText(text);
    note->setContentsMargins(0, 10, 0, 0);
    return note;
}

bool contains(const std::set<std::int64_t>& set, std::int64_t c) { return set.count(c) > 0; }

}  // namespace

InputsColumn::InputsColumn(AppModel& model, RuruvavOzed::AudioDeviceInfo device, std::string modelUID, bool listening,
                           QWidget* parent)
    : QWidget(parent), model_(model), device_(std::move(device)), modelUID_(std::move(modelUID)),
      listening_(listening) {
    setObjectName(QStringLiteral("InputsColumn"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(14);
    connect(&model_, &AppModel::changed, this, &InputsColumn::follow);
    // The notifier reports every setting by its key, so the others are passed over. This is also
    // how a click on the disclosure reaches the column.
    connect(&SettingValue::notifier(), &SettingValue::changed, this, [this](const QString& key) {
        if (key == QLatin1String(showsQuietKey)) follow();
    });
    connect(model_.live, &LiveState::changed, this, [this] {
        // There may be fewer levels than inputs: with 8 levels, channel 8 has none and its bar
        // drops to 0 instead of reading past the end.
        for (const auto& [channel, bar] : bars_)
            bar->setLevel(channel < std::int64_t(model_.live->inputLevels.size())
                              ? model_.live->inputLevels[std::size_t(channel)]
                              : 0.0f);
    });
    follow();
}

bool InputsColumn::event(QEvent* event) {
    // The icons take their colours from the palette: a new palette draws the rows again.
    if (event->type() == Environment::changeEventType() && !built_.isEmpty()) {
        // An emptied text matches no signature, since a signature always has several parts, so the
        // next follow() must rebuild. The check above also means that further changes before that
        // follow() runs queue no second one. The call is queued so that the rows are not replaced
        // while the event is still being handled.
        built_.clear();
        QMetaObject::invokeMethod(this, [this] { follow(); }, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

// Null for a channel without a bar: any channel while the studio is not listening, and the quiet
// ones while their disclosure is closed.
LevelBar* InputsColumn::levelBar(std::int64_t channel) const {
    const auto found = bars_.find(channel);
    return found == bars_.end() ? nullptr : found->second;
}

// The channel must be a valid index into the device's input names; it is not checked here. Without
// a song, or with no track on the input, only the kind is returned. Track names follow in the
// order of the song.
QString InputsColumn::secondLine(std::int64_t c) const {
    const QString kind =
        qs(RuruvavOzed::InputKind::of(modelUID_, device_.inputNames[std::size_t(c)], c).label());
    QStringList names;
    if (model_.doc)
        for (const RuruvavOzed::Track& t : model_.doc->song.tracks)
            if (t.input == c) names << qs(t.name);
    return names.isEmpty() ? kind : kind + QStringLiteral("  \u00B7  ") + names.join(QStringLiteral(", "));
}

// The live set is asked first, so an input that is both live and seen reads "signal", and falls to
// "quiet" when it leaves the live set. row() compares these exact words to choose its tag, so a
// change of wording has to be made there too.
QString InputsColumn::status(std::int64_t c) const {
    if (!listening_) return QStringLiteral("not listening");
    if (contains(model_.liveInputs, c)) return QStringLiteral("signal");
    if (contains(model_.seenInputs, c)) return QStringLiteral("quiet");
    return QStringLiteral("no signal");
}

// Everything the column shows but the levels: when it is unchanged nothing is rebuilt.
QString InputsColumn::signature() const {
    // The playing state belongs here because measurementRow() disables its button during playback.
    // Anything else that the rows come to depend on must be added to these parts, or its change
    // will not be shown.
    QStringList parts{SettingValue::read(showsQuietKey, false).toString(), QString::number(model_.isPlaying)};
    for (std::int64_t c = 0; c < std::int64_t(device_.inputNames.size()); ++c)
        parts << secondLine(c) << status(c);
    // Tracks without an icon add an empty part, so an icon that moves from one track to another
    // still changes the text.
    if (model_.doc)
        for (const RuruvavOzed::Track& t : model_.doc->song.tracks) parts << qs(t.icon.value_or(""));
    // Only whether a measurement exists counts, as that decides between the Clear button and the
    // "Not measured" text.
    const bool measured = model_.device && model_.memory.thresholds(model_.device->uid).has_value();
    parts << QString::number(measured);
    return parts.join(QLatin1Char('\n'));
}

void InputsColumn::follow() {
    const QString now = signature();
    if (now == built_) return;
    built_ = now;
    rebuild();
}

void InputsColumn::rebuild() {
    // The bars belong to the rows about to be deleted. The map is emptied first, so that a level
    // change cannot reach a bar that is gone.
    bars_.clear();
    while (QLayoutItem* item = layout_->takeAt(0)) {
        // Deleted later, not now: the rebuild may have been started by a click on the disclosure
        // button, which sits in one of these widgets and may still be handling that click.
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    const std::int64_t count = std::int64_t(device_.inputNames.size());
    heard_.clear();
    quiet_.clear();
    // Without listening there is no signal to sort by: all inputs go into one panel in channel
    // order, heard_ and quiet_ stay empty, and neither the measurement nor the disclosure is
    // added.
    if (!listening_) {
        auto* panel = new InterfacePanel(QStringLiteral("Inputs \u2014 %1").arg(count));
        for (std::int64_t c = 0; c < count; ++c) panel->content()->addWidget(row(c, c == count - 1));
        panel->content()->addWidget(note(QStringLiteral("Open a song to listen to the inputs.")));
        layout_->addWidget(panel);
        return;
    }
    // An input in either set counts as heard. With four inputs, 0 live and 2 seen, heard_ becomes
    // 0, 2 and quiet_ becomes 1, 3, both in channel order.
    for (std::int64_t c = 0; c < count; ++c)
        (contains(model_.liveInputs, c) || contains(model_.seenInputs, c) ? heard_ : quiet_).push_back(c);

    auto* panel = new InterfacePanel(QStringLiteral("Live inputs \u2014 %1").arg(heard_.size()));
    if (heard_.empty()) {
        auto* none = new StudioText(QStringLiteral("No signal on any input yet \u2014 plug in or raise the gain."),
                                    Fonts::system(12), &StudioPalette::muted);
        none->setContentsMargins(0, 6, 0, 6);
        // The added 12 matches the margins of 6 above and 6 below; the two have to change
        // together.
        none->setFixedHeight(none->sizeHint().height() + 12);
        panel->content()->addWidget(none);
    }
    // The last row is told by its place in the list, not by its channel: with 0 and 2 heard,
    // channel 2 is the last and gets no rule under it.
    for (std::size_t i = 0; i < heard_.size(); ++i) panel->content()->addWidget(row(heard_[i], i + 1 == heard_.size()));
    panel->content()->addWidget(note(QStringLiteral(
        "Signal means sound is arriving on that input in the last few seconds; an input that had signal and went "
        "quiet stays here. The interface does not report what is plugged in; a muted microphone or one with its "
        "gain down reads as no signal.")));
    panel->content()->addSpacing(10);
    panel->content()->addWidget(measurementRow());
    layout_->addWidget(panel);

    // With every input heard there is nothing to disclose, so the section is left out.
    if (quiet_.empty()) return;
    const bool shown = SettingValue::read(showsQuietKey, false).toBool();
    auto* section = new QWidget;
    auto* sectionLayout = new QVBoxLayout(section);
    sectionLayout->setContentsMargins(0, 0, 0, 0);
    sectionLayout->setSpacing(6);
    auto* disclosure = new StudioButton(QStringLiteral("No signal \u2014 %1").arg(quiet_.size()),
                                        StudioButtonStyle::Weight::quiet);
    disclosure->setObjectName(QStringLiteral("QuietDisclosure"));
    disclosure->setSymbol(shown ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"));
    disclosure->setAccessibleName(QStringLiteral("No signal, %1 input%2").arg(quiet_.size()).arg(quiet_.size() == 1 ? QString() : QStringLiteral("s")));
    disclosure->setAccessibleDescription(shown ? QStringLiteral("shown") : QStringLiteral("hidden"));
    // Reads the setting again at the click and writes the opposite. The handler does not touch the
    // column: the setting's notifier calls follow(), and the changed value in the signature brings
    // the rebuild.
    connect(disclosure, &QAbstractButton::clicked, this,
            [] { SettingValue::write(showsQuietKey, !SettingValue::read(showsQuietKey, false).toBool()); });
    sectionLayout->addWidget(disclosure, 0, Qt::AlignLeft);
    // Rows for quiet inputs exist only while the section is open, so a closed one adds no bars to
    // bars_.
    if (shown) {
        auto* quietPanel = new InterfacePanel(QString());
        quietPanel->setObjectName(QStringLiteral("QuietPanel"));
        for (std::size_t i = 0; i < quiet_.size(); ++i)
            quietPanel->content()->addWidget(row(quiet_[i], i + 1 == quiet_.size()));
        sectionLayout->addWidget(quietPanel);
    }
    layout_->addWidget(section);
}

QWidget* InputsColumn::row(std::int64_t c, bool last) {
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("InputRow%1").arg(c));
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(10);
    stack->addLayout(line);

    // Channels count from 0 and the shown numbers from 1, so channel 0 reads "1".
    auto* number = new StudioText(QString::number(c + 1), Fonts::mono(12), &StudioPalette::muted);
    number->setFixedWidth(20);
    number->setLayoutDirection(Qt::RightToLeft);
    const RuruvavOzed::Track* first = nullptr;
    if (model_.doc)
        for (const RuruvavOzed::Track& t : model_.doc->song.tracks)
            if (t.input == c) {
                // The first track of the song on this input gives the row its icon; the others
                // appear only by name in the second line.
                first = &t;
                break;
            }
    auto* icon = new SourceIcon(first && first->icon ? std::optional<QString>(qs(*first->icon)) : std::nullopt, 14);
    // An input without a track gets the faint colour. The colour is read once, here, which is why
    // event() has the rows built again for a new palette.
    icon->setColor(first ? studioPalette(this).text : studioPalette(this).faint);
    auto* texts = new QWidget;
    auto* textStack = new QVBoxLayout(texts);
    textStack->setContentsMargins(0, 0, 0, 0);
    textStack->setSpacing(1);
    textStack->addWidget(new StudioText(qs(device_.inputNames[std::size_t(c)]), Fonts::system(12)));
    auto* second = new StudioText(secondLine(c), Fonts::system(10), &StudioPalette::muted);
    second->setObjectName(QStringLiteral("InputSecondLine"));
    // The width the text asks for is ignored, so an input shared by many tracks does not widen the
    // column.
    second->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    textStack->addWidget(second);
    texts->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    line->addWidget(number);
    line->addWidget(icon);
    line->addWidget(texts, 1);
    line->addSpacing(10);
    if (listening_) {
        auto* bar = new LevelBar;
        bar->setFixedSize(120, 8);
        // Starts at the present level, so that a rebuild does not leave the bar at nothing until
        // the next level change. The same bounds check as in the constructor applies.
        bar->setLevel(c < std::int64_t(model_.live->inputLevels.size()) ? model_.live->inputLevels[std::size_t(c)] : 0);
        // From here on the LiveState handler finds the bar by its channel.
        bars_[c] = bar;
        const QString state = status(c);
        auto* tag = new Tag(state == QLatin1String("signal") ? QStringLiteral("Signal")
                            : state == QLatin1String("quiet") ? QStringLiteral("Quiet")
                                                              : QStringLiteral("No signal"),
                            state == QLatin1String("signal") ? std::optional(&StudioPalette::accent) : std::nullopt);
        tag->setObjectName(QStringLiteral("InputTag"));
        // One width for all three words keeps the bars lined up from row to row, whatever their
        // state.
        tag->setFixedWidth(74);
        line->addWidget(bar);
        line->addWidget(tag);
    }
    // Puts name, kind and status into one phrase for the whole row, so the status is spoken even
    // when no tag is shown.
    holder->setAccessibleName(qs(device_.inputNames[std::size_t(c)]) + QStringLiteral(", ") +
                              qs(RuruvavOzed::InputKind::of(modelUID_, device_.inputNames[std::size_t(c)], c).label()) +
                              QStringLiteral(", ") + status(c));
    if (!last) stack->addWidget(new Rule(false));
    return holder;
}

QWidget* InputsColumn::measurementRow() {
    auto* measure = new StudioButton(QStringLiteral("Measure empty inputs\u2026"), StudioButtonStyle::Weight::bordered);
    measure->setObjectName(QStringLiteral("MeasureEmptyInputs"));
    // Set only when the row is built; starting or stopping playback changes the signature, and so
    // the button.
    measure->setEnabled(!model_.isPlaying);
    measure->setToolTip(QStringLiteral(
        "Two seconds of listening with nothing plugged in: each input's own silence, so quieter sources are found"));
    connect(measure, &QAbstractButton::clicked, this, [this] { model_.measureEmptyInputs(); });
    QList<QWidget*> items{measure};
    // The same test as in signature(): both must agree, or a new or cleared measurement would
    // leave the old buttons standing.
    if (model_.device && model_.memory.thresholds(model_.device->uid)) {
        auto* clear = new StudioButton(QStringLiteral("Clear"), StudioButtonStyle::Weight::quiet);
        clear->setObjectName(QStringLiteral("ClearFloor"));
        connect(clear, &QAbstractButton::clicked, this, [this] { model_.forgetMeasuredFloor(); });
        items << clear << new StudioText(QStringLiteral("Measured for this interface."), Fonts::system(10), &StudioPalette::muted);
    } else {
        items << new StudioText(QStringLiteral("Not measured: an input is live above \u221260 dBFS."), Fonts::system(10),
                                &StudioPalette::muted);
    }
    // Takes the rest of the width, so the buttons and the text stay together on the left.
    items << spacer();
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("MeasurementRow"));
    hstack(10, items, row)->setContentsMargins(0, 0, 0, 0);
    return row;
}

}  // namespace OxbaneStudio
