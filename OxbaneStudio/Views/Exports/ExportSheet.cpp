/*
 * Builds the sheet's controls from the song, the master and the stored settings, and after a
 * change builds them all again instead of patching them in place. A stored box writes its setting
 * and queues a rebuild; a change of the model asks for one through AfterRelease. The stems choice
 * and the left-out tracks live in members, so they outlast the controls but not the sheet.
 * options() joins settings and members into the value exportPackage() hands to the model, while
 * setTargetID() writes the loudness target straight to the master.
 */
#include "OxbaneStudio/Views/Exports/ExportSheet.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/WrapRow.h"
#include "OxbaneStudio/Views/Exports/ExportTargets.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/Settings/SettingsStore.h"
#include "Platform/ViewKit/AfterRelease.h"
#include "RuruvavOzed/Export/SongSheet.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QGuiApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace OxbaneStudio {

using namespace RuruvavOzed;
using Platform::Settings::SettingsStore;

namespace {

// Empties a layout and all that is nested in it. Deleting a layout leaves its widgets alive under
// their parent, so each one has to be taken out by hand. A widget's own children, such as the
// boxes inside LeftOutRow, go with it.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Later, since a control of the old sheet may be the one whose signal runs this; out of the
        // tree at once, so that nothing finds the old controls meanwhile.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // The nested layout is emptied before the delete below: the item is the layout itself, and
        // nothing here could reach its widgets afterwards.
        if (QLayout* inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

// Lines in a block sit 6 apart, against 14 between blocks. addLayout gives the column ownership,
// which is how clearLayout later finds the block.
QVBoxLayout* section(QVBoxLayout* column)
{
    auto* inner = new QVBoxLayout;
    inner->setSpacing(6);
    inner->setContentsMargins(0, 0, 0, 0);
    column->addLayout(inner);
    return inner;
}

} // namespace

ExportSheet::ExportSheet(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName("ExportSheet");
    setFont(Fonts::system(12));
    setFixedWidth(width);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(14);
    // Ties the sheet's least and greatest size to the layout's own, so they follow the content
    // when a rebuild adds or drops a section.
    column_->setSizeConstraint(QLayout::SetMinAndMaxSize);
    // Each showing starts with the song's vocal tracks left out.
    if (model_.doc)
        for (const std::int64_t id : model_.doc->song.vocalTracks())
            leftOut_.insert(id);
    // A click is a press and a release on one control: a change of the model between them (a long
    // song's background renders landing under the pointer) took the pressed control away, and the
    // Export button did nothing. A change that comes while a button is held shows once it is let go.
    auto* held = new Platform::ViewKit::AfterRelease(this, [this] { rebuild(); });
    connect(&model_, &AppModel::changed, this, [held] { held->request(); });
    rebuild();
}

QLabel* ExportSheet::note(const QString& text, bool wraps)
{
    auto* label = new QLabel(text, this);
    label->setFont(Fonts::system(10));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, studioPalette(this).muted);
    label->setPalette(p);
    label->setWordWrap(wraps);
    return label;
}

QLabel* ExportSheet::heading(const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setFont(Fonts::system(12, QFont::DemiBold));
    return label;
}

// A box whose state lives in the settings under key, unchecked until something is stored there.
// The toggled slot keeps the bare pointer, so key must outlive the sheet, as the class's constants
// do.
QCheckBox* ExportSheet::storedCheckbox(const QString& title, const char* key, const QString& tip)
{
    auto* box = new QCheckBox(title, this);
    box->setObjectName(key);
    // Set before toggled is connected, so that showing the stored value does not write it back.
    box->setChecked(SettingsStore::shared().value(key, false).toBool());
    box->setToolTip(tip);
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
        SettingsStore::shared().setValue(key, on);
        // A rebuild takes this very box away, so it waits for the event loop, when the signal has
        // run its course. The setting is written by then and rebuild() reads the new value. The
        // sheet is the timer's context, so a sheet deleted meanwhile is not called.
        if (!rebuilding_)
            QTimer::singleShot(0, this, [this] { rebuild(); });
    });
    return box;
}

// clearLayout finds the old controls through column_ alone, so whatever is made here has to end up
// in that layout, or it would stay on the sheet beside its successor. Sections that do not apply
// are simply not made, and options() does not depend on their being there.
void ExportSheet::rebuild()
{
    rebuilding_ = true;
    clearLayout(column_);
    // Null without an open song: the sections that read its tracks are then skipped, and the
    // DistroKid note falls back to 48000 Hz.
    const Song* song = model_.doc ? &model_.doc->song : nullptr;
    const Master master = model_.masterBinding().get();

    auto* title = new QLabel("Export", this);
    title->setFont(Fonts::system(18, QFont::DemiBold));
    column_->addWidget(title);
    auto* about = new QLabel("One package, zipped: the Live Set at 1.1.1, the click, every track as a WAV from bar 1 "
                             "at one length, the reference mix (stereo, at the pans), the tempo MIDI file and "
                             "SONG.txt.",
                             this);
    about->setWordWrap(true);
    QPalette mutedText = about->palette();
    mutedText.setColor(QPalette::WindowText, studioPalette(this).muted);
    about->setPalette(mutedText);
    column_->addWidget(about);

    const std::vector<Track> boarded = model_.boardedTracks();
    if (!boarded.empty()) {
        QVBoxLayout* boards = section(column_);
        boards->addWidget(heading(boarded.size() == 1 ? QString("One track plays through a board")
                                                      : QString::number(boarded.size()) + " tracks play through a board"));
        // The picker carries the enum as an int and the slot casts it back. stems_ gives the
        // selection, so a rebuild shows the choice made before it.
        auto* stems = new StudioPicker({{int(ExportStems::both), "Both: the board's sound, and the recording marked (dry)"},
                                        {int(ExportStems::wet), "The board's sound"},
                                        {int(ExportStems::dry), "As recorded"}},
                                       int(stems_), 380, this);
        stems->setObjectName("StemsPicker");
        connect(stems, &StudioPicker::selectionEdited, this,
                [this](const QVariant& value) { setStems(static_cast<ExportStems>(value.toInt())); });
        boards->addWidget(stems);
        boards->addWidget(note("The reference mix carries the boards either way.", false));
    }

    QVBoxLayout* loudness = section(column_);
    loudness->addWidget(heading("Loudness target"));
    auto* target = new StudioPicker(loudnessTargetOptions(), QString::fromStdString(master.target.value_or("")), 380,
                                    this);
    target->setObjectName("TargetPicker");
    connect(target, &StudioPicker::selectionEdited, this,
            [this](const QVariant& value) { setTargetID(value.toString()); });
    loudness->addWidget(target);
    loudness->addWidget(note(master.on ? "The master brings the reference mix to it: the gain is matched so the mix "
                                         "lands within \u00b11 LU, the ceiling holds the true peak. The song keeps the "
                                         "gain, so playback is what was printed."
                                       : "Choosing a target turns the master on (the Mix screen) and brings the "
                                         "reference mix to it; with none, Exports only grades the mix.",
                             true));

    QVBoxLayout* vocals = section(column_);
    QCheckBox* noVocals = storedCheckbox("Also a mix without vocals, for sync", noVocalsKey,
                                         "Reference mix (no vocals).wav: the same levels and pans with the voice "
                                         "tracks left out, for a picture that has its own voice");
    vocals->addWidget(noVocals);
    // The row follows the box through a rebuild: ticking stores true, and the queued rebuild reads
    // true here and adds the row. Clearing the box drops the row, while leftOut_ keeps its tracks
    // for the next tick.
    if (noVocals->isChecked() && song) {
        vocals->addWidget(note("Left out:", false));
        auto* holder = new QWidget(this);
        holder->setObjectName("LeftOutRow");
        auto* row = new WrapRow(6, 6, holder);
        row->setContentsMargins(18, 0, 0, 0);
        for (const Track& track : song->tracks) {
            // A track without segments gets no box, but if it is a vocal track its id stays in
            // leftOut_ all the same.
            if (song->segments(track.id).empty())
                continue;
            auto* box = new QCheckBox(holder);
            box->setText(QString::fromStdString(track.name)); // verbatim, never a translation key
            box->setObjectName("LeftOut" + QString::number(track.id));
            box->setChecked(leftOut_.count(track.id) != 0);
            // The slot takes a copy of the id, since track refers into the song, which may have
            // changed by the time of a click.
            const std::int64_t id = track.id;
            connect(box, &QCheckBox::toggled, this, [this, id](bool on) { setLeftOut(id, on); });
            row->addWidget(box);
        }
        vocals->addWidget(holder);
    }

    if (song && song->ridesOn && !song->riddenTracks().empty()) {
        QVBoxLayout* rides = section(column_);
        rides->addWidget(storedCheckbox("Print rides into the stems", ridesIntoStemsKey,
                                        "Off: the track files are the recordings and the Live Set draws each level "
                                        "ride as an envelope on the track's volume. On: the track files are printed "
                                        "through their level rides."));
        const std::size_t n = song->riddenTracks().size();
        // One ridden track begins the note with "One track rides", three with "3 tracks ride".
        rides->addWidget(note((n == 1 ? QString("One track rides") : QString::number(n) + " tracks ride") +
                                  ": the mixes and the DistroKid file carry the rides either way; SONG.txt lists them.",
                              true));
    }

    QVBoxLayout* distro = section(column_);
    QCheckBox* distroKid =
        storedCheckbox("Also the file for DistroKid", distroKidKey,
                       "<Song> - DistroKid.wav: the reference mix as a stereo 24-bit WAV at the song's rate, the file "
                       "DistroKid takes");
    distro->addWidget(distroKid);
    if (distroKid->isChecked()) {
        // Every exported file is 24-bit, whatever the song records at.
        const std::int64_t rate = song ? song->sampleRate : 48000;
        auto* text = note("The reference mix as a stereo " + QString::number(Exporter::exportedBitDepth) +
                              "-bit WAV at " + QString::number(rate) +
                              " Hz (DistroKid takes WAV up to 24-bit / 96 kHz)." +
                              (master.on ? " Mastered: through the master, matched to the target when one is chosen."
                                         : " Not mastered: the master is off."),
                          true);
        text->setObjectName("DistroKidNote");
        text->setContentsMargins(18, 0, 0, 0);
        distro->addWidget(text);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    auto* cancelButton = new StudioButton("Cancel", StudioButtonStyle::Weight::bordered, this);
    cancelButton->setObjectName("Cancel");
    connect(cancelButton, &QAbstractButton::clicked, this, &ExportSheet::cancel);
    buttons->addWidget(cancelButton);
    auto* exportButton = new StudioButton("Export", StudioButtonStyle::Weight::filled, this);
    exportButton->setObjectName("Export");
    exportButton->setAccessibleName("Export the package");
    connect(exportButton, &QAbstractButton::clicked, this, &ExportSheet::exportPackage);
    buttons->addWidget(exportButton);
    column_->addLayout(buttons);
    rebuilding_ = false;
}

// Reads the settings afresh, so it does not matter whether a queued rebuild has run. The left-out
// tracks go in only while the no-vocals setting is on. The stems choice and the rides setting go
// in as they stand, even when the sheet shows no section for them.
ExportOptions ExportSheet::options() const
{
    ExportOptions options;
    options.stems = stems_;
    const SettingsStore& settings = SettingsStore::shared();
    if (settings.value(noVocalsKey, false).toBool())
        options.withoutVocals = leftOut_;
    options.distroKid = settings.value(distroKidKey, false).toBool();
    options.ridesIntoStems = settings.value(ridesIntoStemsKey, false).toBool();
    return options;
}

void ExportSheet::setStems(ExportStems stems) { stems_ = stems; }

// Reads the whole master, changes it and writes it back, so its other settings survive. Choosing a
// target also turns the master on; choosing none clears the target and leaves the master on or off
// as it was.
void ExportSheet::setTargetID(const QString& id)
{
    Master master = model_.masterBinding().get();
    if (id.isEmpty()) {
        master.target.reset();
    } else {
        master.target = id.toStdString();
        master.on = true;
    }
    model_.masterBinding().set(master);
}

void ExportSheet::setLeftOut(std::int64_t track, bool out)
{
    if (out)
        leftOut_.insert(track);
    else
        leftOut_.erase(track);
}

// Takes nothing back: the target and the stored boxes were written as they were changed. The stems
// choice and the left-out tracks are what is lost with the sheet.
void ExportSheet::cancel() { emit dismissed(); }

// The choices are copied before dismissed goes out, because directly connected slots run inside
// the emit.
void ExportSheet::exportPackage()
{
    const ExportOptions chosen = options();
    emit dismissed();
    model_.exportPackage(chosen);
}

// Gets the keys the focused control did not use. Key_Enter is the keypad's key and exports like
// Return; the base class lets other keys pass on to the parent.
void ExportSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        exportPackage();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace OxbaneStudio
