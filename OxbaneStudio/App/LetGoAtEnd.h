#pragma once
// What others see of the studio goes at the quit's end, not at the process's. A process ends once
// every thread has left the kernel, and a writer thread whose sync is under way leaves it only when the
// disk is done; on a busy disk that is seconds, in which the window stood frozen on the screen and the
// song's lock kept the song shut to the next studio. The sync goes on to its end (nothing is skipped,
// each write that matters stays atomic): only the window and the locks go first.

namespace OxbaneStudio {

// Lets go of every file lock the process holds (the song's, the scratch folder's, any other) and ends
// its X connection, so the X server takes its windows down at once. The process's last step before
// `_exit` (see endProcess): nothing may draw, lock or talk to the X server after it.
void letGoOfWhatOthersSee();

} // namespace OxbaneStudio
