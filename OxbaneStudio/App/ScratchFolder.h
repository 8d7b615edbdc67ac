#pragma once
// The studio's temporary files (the 3D views' room light, a loopback measurement's recording) go in
// a folder of this run's own under the studio's cache, named to the process as its temporary folder
// (TMPDIR), and held by a lock for as long as the process lives. The process's end does not empty
// it: the next start removes, on a thread of its own, every such folder whose lock no running studio
// holds any more, however its run ended.

namespace OxbaneStudio::ScratchFolder {

// Before the application object (and any thread) is made: makes this run's folder, takes its lock,
// points TMPDIR at it, and starts the sweep of the folders runs that have ended left. Without a
// cache folder to put it in, the system's temporary folder stays in use.
void claim();

} // namespace OxbaneStudio::ScratchFolder
