#pragma once
// The menu commands of the main window: titles, shortcuts and when each is enabled, read from the
// controller's state. The application builds its menus from these and calls `run`.

#include <QString>

#include <vector>

namespace OxbaneStudio {

class AppModel;

struct StudioCommand {
    enum class ID {
        newSong, openSong, addTrack, importAudio, exportSong, splitAtPlayhead, deleteChunk, deleteLastTake,
        closeSong, quit, undo, redo, separator
    };
    ID id = ID::separator;
    QString title;
    QString shortcut; // portable QKeySequence text, "Ctrl+Shift+Z"; empty for none
    bool enabled = false;

    bool operator==(const StudioCommand&) const = default;
};

namespace StudioCommands {

// New Song… to Close Song, separators included, then Quit. While the controller is busy every
// command but Quit is off: a song opened, closed or edited under a running import or export would
// receive that job's result.
std::vector<StudioCommand> fileMenu(const AppModel& model);
// Undo and Redo with the labels of the edits they take back.
std::vector<StudioCommand> editMenu(const AppModel& model);

void run(AppModel& model, StudioCommand::ID id);

} // namespace StudioCommands
} // namespace OxbaneStudio
