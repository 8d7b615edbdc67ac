#pragma once
// The environment the user started the program with. The studio changes its own (TMPDIR points at its
// scratch folder, which the next start sweeps); a program it starts (the browser, the file manager, a
// probe) must get the user's, as if the user had started it.
#include <QProcessEnvironment>
#include <QStringList>
#include <QUrl>

namespace Platform::Process {

// Keeps the environment as it stands. Called first in main, before the program sets anything and before
// any thread starts; a program that never calls it changes nothing, and its own environment is the user's.
void keepUserEnvironment();

// The kept environment as a block for exec and posix_spawn (the process's own when nothing was kept).
char* const* userEnvironmentBlock();
QProcessEnvironment userEnvironment();

// Starts `program` (looked up in the user's PATH) detached, with the user's environment: false when it
// could not start.
bool startDetached(const QString& program, const QStringList& arguments);

// Hands an address (a web or mail link, a local file or folder) to the desktop's opener, xdg-open, with
// the user's environment; where there is none, to Qt's desktop services. False when nothing took it.
bool openWithDesktop(const QUrl& url);

} // namespace Platform::Process
