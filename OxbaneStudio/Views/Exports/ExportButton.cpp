/*
 * Passes clicks on to the model's export and sets whether the button can be clicked from the
 * song's takes, each time the model reports a change.
 */
#include "OxbaneStudio/Views/Exports/ExportButton.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"

namespace OxbaneStudio {

ExportButton::ExportButton(AppModel& model, QWidget* parent)
    : StudioButton(QStringLiteral("Export"), StudioButtonStyle::Weight::filled, parent), model_(model) {
    setObjectName(QStringLiteral("ExportButton"));
    setSymbol(QStringLiteral("square.and.arrow.up"));
    setAccessibleName(QStringLiteral("Export"));
    setToolTip(QStringLiteral(
        "One package, zipped (Ctrl+E): the Live Set at 1.1.1, the click, every track as a WAV from bar 1 at one "
        "length, the reference mix, the tempo MIDI file and SONG.txt \u2014 the options come first"));
    connect(this, &QAbstractButton::clicked, this, [this] { model_.beginExport(); });
    connect(&model_, &AppModel::changed, this, &ExportButton::follow);
    // The signal tells of later changes only, so the state at creation is read here.
    follow();
}

// The document is tested first, so its takes aren't read while no song is open.
void ExportButton::follow() { setEnabled(model_.doc && !model_.doc->song.takes.empty()); }

}  // namespace OxbaneStudio
