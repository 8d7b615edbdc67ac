#pragma once
// The windows of the application and the platform's panels as the controller asks for them.

#include "OxbaneStudio/Model/Controller/AppModel.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

class QMainWindow;

namespace OxbaneStudio {

class OxbaneStudioApp;

namespace StudioWindows {

inline constexpr int defaultWidth = 1180, defaultHeight = 760;
inline constexpr int minimumWidth = 800, minimumHeight = 520;
// The main window's last size, in the user's defaults.
inline constexpr const char* mainSizeKey = "mainWindowSize";
// Create pedal opens wide enough for the sitting panel's pickers to stand in one row beside the
// pedal drawing, where the screen has the room.
inline constexpr int createPedalWidth = 1000, createPedalHeight = 680;

QMainWindow* makeMain(OxbaneStudioApp& app);
QWidget* makeAbout(OxbaneStudioApp& app);
QWidget* makeSettings(OxbaneStudioApp& app);
QWidget* makeCreatePedal(OxbaneStudioApp& app);

// Shows the window in `slot`, making it first when there is none: one window of each kind.
void bringForward(QPointer<QWidget>& slot, const std::function<QWidget*()>& make);

// The New Song panel opens in the user's music folder (XDG), or home when there is none.
std::optional<std::filesystem::path> savePanel(QWidget* parent, const AppModel::SavePanel& panel);
// The Open Song panel opens there too, where the songs are, wherever a file was last chosen.
std::optional<std::filesystem::path> openPanel(QWidget* parent, const AppModel::OpenPanel& panel);
// Audio files to import, several at once; empty when cancelled.
std::vector<std::filesystem::path> openFilesPanel(QWidget* parent, const AppModel::OpenPanel& panel);
// A two-button question; true for the first button.
bool alert(QWidget* parent, const AppModel::Alert& question);
// A text field holds the keyboard: keys are typing, not the studio's commands.
bool typing();
// No text field keeps the keyboard focus.
void releaseTextFocus();

} // namespace StudioWindows
} // namespace OxbaneStudio
