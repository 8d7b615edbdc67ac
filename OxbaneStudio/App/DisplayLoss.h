#pragma once
// The X server going before the studio: the session ends under it, a remote display drops, a test's
// Xvfb ends first. The toolkit's answer is `exit(1)`, from the main thread once Qt's reader sees the
// broken connection, or from whichever thread's Xlib call meets it first (the graphics driver's load,
// a 3D view's drawing, a picture). That exit runs the process's exit handlers under threads still at
// work: the graphics driver load's future was destroyed from its own thread ("terminate called after
// throwing an instance of 'std::system_error'"), and the process crashed or hung at random; the song's
// last edit never reached its file and its lock file was left. (The driver load also meets a fault of
// Mesa's own on a broken connection: see PedalKitViews' driverLoad.)
//
// So the studio ends as a quit ends instead, status 0 included: the quit's own steps run on the main
// thread, in their order (the transport stops, the song's and the studio's last writes go in, the
// song's lock goes once its write has landed; see AppModel::terminate and QuitPlan), then the
// process's end (endProcess), whose `_exit` runs no exit handler. A thread other than the main one that meets the broken connection asks the main thread for
// that quit and stops where it is: Xlib holds the display for it from then on, so no thread could
// finish an X call anyway. Should the main thread itself never come to the quit (held by such a thread
// at once), the stopped thread ends the process, with status 1, once the quit's bounds have all run
// out.

namespace OxbaneStudio::DisplayLoss {

// Before the application object is made: a start whose X server cannot be reached (gone as the studio
// starts) ends with the toolkit's words and status 1 instead of its abort, which a desktop reports as a
// crash. Nothing of the user's is open yet.
void watchTheStart();

// With the application made (its X connection open), before the studio's own handlers of the quit are
// connected: from now on a broken X connection ends the studio as a quit does.
void watch();

// The quit's end closes the X connection itself (endXConnection): from then on a thread that meets
// it ends the process with `status` at once.
void endingWith(int status);

} // namespace OxbaneStudio::DisplayLoss
