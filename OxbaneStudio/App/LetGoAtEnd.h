#pragma once
// What others see of the studio goes at the quit's end, not at the process's. A process ends once
// every thread has left the kernel, and a writer thread whose sync is under way leaves it only when the
// disk is done; on a busy disk that is seconds, in which the window stood frozen on the screen and the
// song's lock kept the song shut to the next studio. The sync goes on to its end (nothing is skipped,
// each write that matters stays atomic): only the window and the locks go first.

namespace OxbaneStudio {

// Notes the files the process was started with (a script's `flock job.lock oxbane-studio`, whose lock
// is the script's to keep until its next step is done). The process's first step, before it opens a
// file of its own.
void noteInheritedFiles();

// Takes the studio's windows off the screen at once, behind the toolkit's back: the quit's first step,
// before anything waits (a take being finished, a write, the audio server), so that the user sees the
// quit at once whatever the disk does. Nothing is torn down; the windows go for good with the X
// connection (endXConnection).
void takeWindowsDown();

// Lets go of every file lock the process took itself (the scratch folder's, any other), never one on a
// file it was started with, nor one taken to be let go by its holder only (LockFile::Release): a song's
// lock goes once its last write has landed, or with the process, never while that write may still land
// over what another studio read. The first step of the process's end (see endProcess): nothing may take
// a lock another process would wait for after it.
void letGoOfWhatOthersSee();

// Ends the X connection, so the X server takes the windows down for good: the process's very last
// step before `_exit(status)`. Not earlier: the toolkit's reader thread meets the ended connection, takes it
// for a broken X server and ends the process from that thread, running the program's exit handlers
// under threads still at work (a crash at the quit). Even here another thread may make an X call
// between the end and `_exit` (a 3D view's drawing, on a loaded machine): that thread ends the
// process with `status` at once, instead of through Xlib's `exit` and its handlers.
void endXConnection(int status);

} // namespace OxbaneStudio
