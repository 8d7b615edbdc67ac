/*
 * Builds the strip's controls once, then keeps them in step with the model. A click or an edit
 * goes to AppModel, as a command or as a change to the bound song, and the model's changed signal
 * runs follow(), which reads playback, recording and the click's settings back into the controls.
 * An appearance change runs follow() too. Since follow() touches the controls without null checks,
 * they must exist before it first runs.
 */
#include "OxbaneStudio/Views/Shell/TransportBar.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Exports/ExportButton.h"
#include "OxbaneStudio/Views/Shell/Counters.h"
#include "OxbaneStudio/Views/Shell/OutputPairPicker.h"
#include "OxbaneStudio/Views/Theme/Rule.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Layout.h"

#include <QEvent>
#include <QVBoxLayout>

#include <QPainter>

namespace OxbaneStudio {

using namespace Platform::ViewKit;
using RuruvavOzed::ClickSound;
using RuruvavOzed::Song;

TransportBar::TransportBar(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("TransportBar"));

    back_ = new TransportButton(QStringLiteral("backward.end.fill"));
    back_->setObjectName(QStringLiteral("BackToBar1"));
    back_->setAccessibleName(QStringLiteral("Back to bar 1"));
    back_->setToolTip(QStringLiteral("Back to bar 1 (Return)"));
    // No accessible name is given here: it depends on playback, so follow() sets "Play" or "Stop".
    play_ = new TransportButton(QStringLiteral("play.fill"));
    play_->setObjectName(QStringLiteral("PlayStop"));
    play_->setToolTip(QStringLiteral("Play / stop (Space)"));
    record_ = new TransportButton(QStringLiteral("circle.fill"));
    record_->setObjectName(QStringLiteral("Record"));
    record_->setAccessibleName(QStringLiteral("Record"));
    record_->setToolTip(QStringLiteral(
        "Record from the playhead's bar (R). With nothing armed, the obvious track is armed for you."));

    counters_ = new Counters(model_);
    auto* divider = new Rule(true);
    divider->setFixedSize(1, 26);

    // The dark accent only serves until follow() puts in the current palette's, at the end of this
    // constructor.
    click_ = new ToggleChip(QStringLiteral("Click"), StudioPalette::dark().accent);
    click_->setObjectName(QStringLiteral("ClickChip"));
    click_->setSymbol(QStringLiteral("metronome"));
    QList<StudioPicker::Option> sounds;
    // The enum's integer is the option's key, cast back to ClickSound when the user picks.
    // fromLatin1 gets a bare pointer and reads up to a zero byte, so each title must be
    // null-terminated.
    for (const ClickSound sound : RuruvavOzed::allClickSounds)
        sounds << StudioPicker::Option{int(sound), QString::fromLatin1(RuruvavOzed::title(sound).data())};
    sound_ = new StudioPicker(sounds, int(ClickSound::drums), 78.0);
    sound_->setObjectName(QStringLiteral("ClickSound"));
    // Each picker reads what it picks, then the value its face shows ("Click sound, Drums").
    sound_->setAccessibleLabel(QStringLiteral("Click sound"));
    sound_->setToolTip(QStringLiteral("Drums: a hi-hat on every beat, a kick on 1, a snare on the backbeat (3 in 4/4). "
                                      "Tick: the plain click with an accent on 1."));
    level_ = new StudioSlider;
    level_->setObjectName(QStringLiteral("ClickLevel"));
    level_->setName(QStringLiteral("Click level"));
    level_->setToolTip(QStringLiteral("Click level"));
    level_->setFixedWidth(90);
    output_ = new OutputPairPicker(model_);
    output_->setObjectName(QStringLiteral("ClickOutput"));
    output_->setAccessibleLabel(QStringLiteral("Click output"));
    output_->setToolTip(QStringLiteral("The output pair the click plays on \u2014 3\u20134 for a separate headphone feed"));

    import_ = new StudioButton(QStringLiteral("Import"), StudioButtonStyle::Weight::bordered);
    import_->setObjectName(QStringLiteral("Import"));
    import_->setSymbol(QStringLiteral("square.and.arrow.down"));
    import_->setToolTip(QStringLiteral("Import WAV/AIFF files at bar 1 (or drag them in)"));
    export_ = new ExportButton(model_);

    // Grouped so that each set of controls moves between rows as one unit.
    QWidget* transport = hgroup(8, {back_, play_, record_});
    QWidget* clickGroup = hgroup(8, {click_, sound_, level_, output_});
    QWidget* files = hgroup(14, {import_, export_});
    transport->setObjectName(QStringLiteral("TransportGroup"));
    clickGroup->setObjectName(QStringLiteral("ClickGroup"));
    files->setObjectName(QStringLiteral("ImportExportGroup"));
    divider->setObjectName(QStringLiteral("TransportDivider"));

    // The four arrangements share the same widgets. The divider is listed only in the first two,
    // where the counters and the click group stand on one row; once the click group has its own
    // row there is nothing to divide.
    rows_ = new RowArrangements(
        {
            {{transport, counters_, divider, clickGroup, nullptr, files}},
            {{transport, counters_, divider, clickGroup, nullptr}, {nullptr, files}},
            {{transport, counters_, nullptr, files}, {clickGroup, nullptr}},
            {{transport, counters_, nullptr}, {clickGroup, nullptr}, {nullptr, files}},
        },
        14, 8, QMargins(14, 8, 14, 8));
    auto* box = new QVBoxLayout(this);
    // No margins here, since the arrangements are already given their own 14 and 8.
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(rows_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(back_, &QAbstractButton::clicked, this, [this] { model_.seek(0, true); });
    // isPlaying is read at the click, not when connecting. While the model plays, both this button
    // and Record stop it.
    connect(play_, &QAbstractButton::clicked, this, [this] { model_.isPlaying ? model_.stop() : model_.play(); });
    connect(record_, &QAbstractButton::clicked, this, [this] { model_.isPlaying ? model_.stop() : model_.record(); });
    // Flips the song's value, not the chip's; the chip is set from the song in follow().
    connect(click_, &QAbstractButton::clicked, this, [this] { model_.songBinding().edit([](Song& song) { song.clickOn = !song.clickOn; }); });
    connect(sound_, &StudioPicker::selectionEdited, this, [this](const QVariant& value) {
        // The inner lambda borrows value by reference, so edit() has to run it before returning.
        model_.songBinding().edit([&](Song& song) { song.clickSound = ClickSound(value.toInt()); });
    });
    connect(level_, &StudioSlider::valueEdited, this, [this](double value) {
        model_.songBinding().edit([&](Song& song) { song.clickLevel = value; });
        // Comes after the edit, so the song has been given the new level by the time assistive
        // technology is told.
        Platform::ViewKit::AccessibleControl::valueChanged(level_);
    });
    connect(output_, &StudioPicker::selectionEdited, this, [this](const QVariant& value) {
        // The pair's key is a 64-bit integer, and follow() compares and sets it as the same type.
        model_.songBinding().edit([&](Song& song) { song.clickOutput = value.toLongLong(); });
    });
    connect(import_, &QAbstractButton::clicked, this, [this] { model_.importAudio(); });
    connect(&model_, &AppModel::changed, this, &TransportBar::follow);
    // The signal tells only of later changes, so the first state is read here.
    follow();
}

void TransportBar::follow() {
    const StudioPalette palette = studioPalette(this);
    play_->setSymbol(model_.isPlaying ? QStringLiteral("stop.fill") : QStringLiteral("play.fill"));
    // Set only when it changes: Qt tells every setting as a new name, and a reader said "Play" again
    // at each change of the studio's.
    const QString playName = model_.isPlaying ? QStringLiteral("Stop") : QStringLiteral("Play");
    if (play_->accessibleName() != playName) play_->setAccessibleName(playName);
    click_->setColor(palette.accent);
    // The glyph has the record colour at all times; the second colour is present only while
    // recording.
    record_->setStyle({palette.record, model_.isRecording ? std::optional<QColor>(palette.record) : std::nullopt});

    // One copy of the song for all the settings below, so they show the same state.
    const Song song = model_.songBinding().get();
    click_->setOn(song.clickOn);
    // Set only on a difference, here and for the level and output below: after a user's own edit,
    // a control that already shows the song's value is left alone.
    if (sound_->selection().toInt() != int(song.clickSound)) sound_->setSelection(int(song.clickSound));
    if (level_->value() != song.clickLevel) level_->setValue(song.clickLevel);
    // Refreshed before the comparison, so that selection() is read from the picker's current
    // state.
    output_->refresh();
    if (output_->selection().toLongLong() != song.clickOutput) output_->setSelection(QVariant::fromValue(song.clickOutput));
}

bool TransportBar::event(QEvent* event) {
    // The record glyph and the chip take their colours from the appearance.
    if (event->type() == Environment::changeEventType()) follow();
    // Passed on in every case, so QWidget still does its own handling of an appearance change.
    return QWidget::event(event);
}

void TransportBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The palette is looked up at each paint, so no stored colour can go stale.
    painter.fillRect(rect(), studioPalette(this).background);
}

}  // namespace OxbaneStudio
