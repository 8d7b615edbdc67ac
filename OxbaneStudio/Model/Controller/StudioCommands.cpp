/*
 * Turns the controller's current state into menu entries, and a chosen entry back into a
 * controller call. The lists are snapshots: the enabled flags are worked out when a list is built,
 * so it has to be built again after the state changes. The ID is what links an entry to its action
 * in run().
 */
#include "OxbaneStudio/Model/Controller/StudioCommands.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"

#include <QCoreApplication>

namespace OxbaneStudio::StudioCommands {

using ID = StudioCommand::ID;

std::vector<StudioCommand> fileMenu(const AppModel& model)
{
    const bool song = model.doc.has_value();
    const bool idle = !model.busy;
    const bool stopped = !model.isPlaying;
    // Testing song first keeps the document from being read when none is open; the Add Track entry
    // below relies on the same order.
    const bool takes = song && !model.doc->song.takes.empty();
    return {
        {ID::newSong, "New Song…", "Ctrl+N", idle},
        {ID::openSong, "Open Song…", "Ctrl+O", idle},
        {ID::separator, {}, {}, false},
        {ID::addTrack, "Add Track", "Ctrl+T", idle && song && model.doc->song.canAddTrack() && stopped},
        {ID::importAudio, "Import Audio at Bar 1…", "Ctrl+I", idle && song},
        {ID::exportSong, "Export…", "Ctrl+E", idle && takes},
        {ID::separator, {}, {}, false},
        {ID::splitAtPlayhead, "Split at Playhead", "Ctrl+K", idle && takes && stopped},
        {ID::deleteChunk, "Delete Chunk", {}, idle && model.selectedChunk.has_value() && stopped},
        {ID::deleteLastTake, "Delete Last Take", "Ctrl+Backspace", idle && takes && stopped},
        {ID::closeSong, "Close Song", "Ctrl+Shift+W", idle && song},
        {ID::separator, {}, {}, false},
        {ID::quit, "Quit", "Ctrl+Q", true},
    };
}

std::vector<StudioCommand> editMenu(const AppModel& model)
{
    // Without a label the bare verb is the title: the label "Split" gives "Undo Split", an empty
    // optional gives "Undo".
    const auto titled = [](const char* verb, const std::optional<std::string>& label) {
        return label ? QString(verb) + ' ' + QString::fromStdString(*label) : QString(verb);
    };
    const bool free = !model.isPlaying && !model.busy;
    return {
        {ID::undo, titled("Undo", model.history.undoLabel()), "Ctrl+Z", free && !model.history.undos.empty()},
        {ID::redo, titled("Redo", model.history.redoLabel()), "Ctrl+Shift+Z", free && !model.history.redos.empty()},
    };
}

// Does not look at the enabled flags; the conditions in fileMenu and editMenu hold only if the
// caller honours them.
void run(AppModel& model, ID id)
{
    switch (id) {
    case ID::newSong: model.newSong(); break;
    case ID::openSong: model.openSong(); break;
    case ID::addTrack: model.addTrack(); break;
    case ID::importAudio: model.importAudio(); break;
    case ID::exportSong: model.beginExport(); break;
    case ID::splitAtPlayhead: model.splitAtPlayhead(); break;
    case ID::deleteChunk:
        // The selection may be empty here, and the command then does nothing.
        if (model.selectedChunk)
            model.deleteChunk(model.selectedChunk->track, model.selectedChunk->take);
        break;
    case ID::deleteLastTake: model.deleteLastTake(); break;
    case ID::closeSong: model.closeSong(); break;
    case ID::quit: QCoreApplication::quit(); break;
    case ID::undo: model.undo(); break;
    case ID::redo: model.redo(); break;
    case ID::separator: break;
    }
}

} // namespace OxbaneStudio::StudioCommands
