#pragma once
// The process's leaving, as the threads that draw see it: from the end of the application's event
// loop on, no picture or frame is begun, and at the application's very end (before the graphics
// driver goes with it) each drawing thread ends its GL side.
namespace PedalKitViews::Leaving {

// Whether the process is leaving: from the end of the application's event loop (or `begin`) on.
bool underWay();
// The process leaves from now on.
void begin();
// Runs `atQuit` (if any) on the main thread when the application's event loop ends and `atEnd` (if
// any) at the application's very end (its post routines, before Qt Quick's own, or the process's exit
// with the application still made, whichever comes first); each hook once, however often it is asked
// for, the last hooked first. The hooks are the application's: an application made after it has gone
// starts with none. From the main thread, with the application made.
void hook(void (*atQuit)(), void (*atEnd)());
// Has the process's exit run the end (as `hook` has it) before whatever statics the libraries made
// since it was hooked: an exit's handlers run last made first, and the QML and Qt Quick 3D libraries
// make theirs with the first picture, after the hook, so that the exit took them from under the
// picture still drawing. The pictures thread asks once its first picture is made. From any thread.
void endBeforeTheStaticsMadeSoFar();

} // namespace PedalKitViews::Leaving
