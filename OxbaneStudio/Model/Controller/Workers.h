#pragma once
// The studio's own threads for work that takes long. Qt's global thread pool is left to Qt: its
// painting splits large fills over that pool and waits for the pieces on the window's thread, so a
// global pool whose every thread runs a track render leaves the window black until one ends.

class QThreadPool;

namespace OxbaneStudio {

// Track renders (dry renders, board prints, a window ahead of the playhead): one thread fewer than
// the machine's cores, so that however many tracks a song opens with, a core stays for the window.
QThreadPool& renderPool();
// Everything else the studio does off the window's thread: reads, writes, fits, hearings.
QThreadPool& workPool();

} // namespace OxbaneStudio
