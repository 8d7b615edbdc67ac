#pragma once
// The last thread of a process to end tears its address space down, and the kernel picks no thread for
// it: the one that ends last does it, at its own priority. The graphics driver's shader-cache writer runs
// at the lowest (nice 19), so beside busy cores it ends last and the teardown, a second or more of work,
// ran at a sliver of a core: the process, its window and the song's lock stood for seconds. A keeper
// that shares the memory holds it past the studio's threads, so their end is quick whatever their
// priority, and the teardown runs once they have gone, at the priority of the thread that quit. Where the
// keeper cannot start, the process ends as before.

namespace OxbaneStudio {

// Starts the keeper and returns once it holds the memory and none of the process's files. Called by the
// process's last step, just before `_exit` (see endProcess): nothing may start a thread or a child
// after it.
void handTeardownToKeeper();

} // namespace OxbaneStudio
