#pragma once
// Quit reaches the studio whatever dialog stands over the main window. A modal window (the Export
// sheet, a file dialog, an alert) blocks the main window: Qt then matches no shortcut of its menus,
// so Ctrl+Q typed in the dialog did nothing, and it drops the window manager's close of the blocked
// main window. Here the Quit action also answers in every modal window, and the window manager's
// close of the main window behind one quits as it does without one. The quit closes the dialogs with
// the studio's other windows, so what they would have started never starts.

class QAction;
class QMainWindow;

namespace OxbaneStudio::QuitPastDialogs {

// For the life of `main`; `quit` is the File menu's Quit.
void install(QMainWindow* main, QAction* quit);

} // namespace OxbaneStudio::QuitPastDialogs
