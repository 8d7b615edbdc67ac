// How long a quit took the studio: from the test's ask to its end as the user has it, as the clock gave it,
// and less the time the studio's GUI thread stood ready for a core that the machine's other programs
// held meanwhile (see ReadyTime). The GUI thread carries a quit from the ask to the process's end; on
// a machine with more work than cores (a CI run's desktops and builds side by side) a thread that
// waits for a core is the machine's time, while one that waits for the disk, a lock or another of
// the studio's threads still counts as the studio's.
#pragma once

#include "ReadyTime.h"

#include <chrono>
#include <string>
#include <sys/types.h>

namespace OxbaneStudioDesktop {

class QuitTime {
public:
    // Made just before the quit is asked for: the clock starts, and the studio's GUI thread is watched.
    explicit QuitTime(pid_t studio);

    // The quit is over for the user (its window gone, its locks free, its main thread ended; see
    // StudioProcess::waitForQuitSeen): the clock stops. A sync the disk is still finishing may hold the
    // process's own end longer, which nobody waits for.
    void ended();
    // The process itself has ended (its status read), at or after the quit's end.
    void processEnded();

    std::chrono::milliseconds took() const;
    std::chrono::milliseconds own() const;
    // "N ms (M ms of it the studio's own)", and when the process outlived the quit, how long it did
    // (the disk's time), for the test's output and its failures.
    std::string said() const;

private:
    ReadyTime ready_;
    ReadyTime::Clock::time_point asked_, ended_, processEnded_;
};

} // namespace OxbaneStudioDesktop
