// Undo and redo of song edits: labelled whole-song snapshots.

#include "OxbaneStudio/Model/Controller/AppModel.h"

#include <QGuiApplication>
#include <QString>

namespace OxbaneStudio {

using namespace RuruvavOzed;

void AppModel::remember(const std::string& label)
{
    if (!doc)
        return;
    history.remember(doc->song, label);
    emit changed();
}

void AppModel::undo() { step(false); }
void AppModel::redo() { step(true); }

void AppModel::step(bool redo)
{
    // While a text field is being edited, undo takes back its typing, not a song edit.
    if (textEditing()) {
        if (window.textUndo)
            window.textUndo(redo);
        else if (QObject* focus = QGuiApplication::focusObject())
            QMetaObject::invokeMethod(focus, redo ? "redo" : "undo");
        return;
    }
    // A snapshot put back during a recording would stop it and drop the new takes from the song.
    if (!doc || busy || isPlaying)
        return;
    // Right after a Stop the step to take back is the recording's, once its takes are in.
    if (whenTakesIn([this, redo] { step(redo); }))
        return;
    auto entry = redo ? history.redo(doc->song) : history.undo(doc->song);
    if (!entry)
        return;
    apply(std::move(entry->value));
    setMessage((redo ? "Redid " : "Undid ") + QString::fromStdString(entry->label).toLower().toStdString() + ".");
}

void AppModel::apply(Song snapshot)
{
    stop();
    snapshot.normalize();
    doc->song = std::move(snapshot);
    selectedChunk.reset();
    if (lastTouched && !doc->song.track(*lastTouched))
        lastTouched.reset();
    resyncTracks();
    songChanged();
    saveNow();
}

} // namespace OxbaneStudio
