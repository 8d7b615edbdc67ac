#pragma once
// Which of a JACK server's calls the device hands to its clients, and at what sample time, read
// from the server's own frame clock. A call is handed out as the cycle the clock names when the
// call begins, and each cycle at most once: a second call in a cycle already handed out (the server
// calls a client that was late again for the cycle its late call already read) is left out when it
// holds the same inputs, so that no cycle is recorded twice; with other inputs the late call had
// read its own cycle (another program had not written the next one's yet), and this one follows
// it. A call during whose copy of the inputs the server began the next cycle may hold parts of
// both: it is left out too. Cycles left out, and cycles the server ran without this client, show as
// a jump of the sample time, which the engine counts once as the place its take misses; the jump
// shows one call late, once that call has told whether the late one was a loss (two where that
// call is one cycle on, as a late one reading the next cycle's clock would be), and the calls that
// owe it say so, for a count that cannot wait for a server gone silent. How late a call
// began by the wall clock counts for nothing: a server whose driver wakes late (a dummy driver
// without real-time scheduling on a busy machine) hands out every frame its clock counts, late, and
// the take holds each of them.
//
// The sample time never steps back. The I/O thread's alone: no allocation, no lock.

#include "Platform/Audio/AudioBuffers.h"

#include <cstdint>

namespace Platform::Audio {

class JackCycles {
public:
    struct Verdict {
        bool run = false;      // hand the call to the clients
        bool repeat = false;   // left out as a second call in a cycle already handed out
        double sampleTime = 0; // where the cycle stands in the device's stream, when run
        // The place before this cycle was lost: its jump shows in the sample time of the next call
        // handed out, unless a second call in this cycle takes it back.
        bool owes = false;
        // The time stamp the clients get, OXB_AUDIO_TIME_JUMP_OWED set where the jump is owed.
        oxb_audio_time stamp(uint64_t hostNanos, uint32_t flags) const noexcept;
    };

    // One call of `frames` frames: `frame` is the server's frame time as the call began,
    // `settled` the same once the call had copied its inputs, `sameInputs` whether they are those
    // of the last call handed out, sample for sample.
    Verdict take(uint32_t frame, uint32_t settled, uint32_t frames, bool sameInputs) noexcept;

private:
    bool ran_ = false;      // a cycle was handed out since the device was made
    uint32_t next_ = 0;     // the frame time the cycle after the last one handed out begins at
    uint32_t last_ = 0;     // the frame time of the last cycle handed out
    double sample_ = 0;     // its sample time
    double owed_ = 0;       // frames the clock jumped past at the last cycle, not yet in the sample time
    int waited_ = 0;        // calls one cycle on each that the jump owed waited through
};

} // namespace Platform::Audio
