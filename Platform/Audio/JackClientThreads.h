#pragma once
// The notification thread libjack starts in this process for each client it opens, and its end
// without a cancel. libjack makes its threads cancellable at any instruction (asynchronous cancel),
// and jack_client_close cancels the client's notification thread wherever it stands. That thread
// takes a lock of libjack's own while it tells the client of another client that joins or leaves the
// server (every probe of the studio's, any other program's), and allocates as it starts: a close in
// that moment leaves the lock, or the allocator's, held for good, and the next JACK call or malloc of
// whatever thread needs it never returns. (jack_deactivate cancels the client's process thread too.
// The server takes the client out of its graph without waiting for the cycle it is in, so on a busy
// machine that thread may still be in that cycle: in libjack's wait or the code around it, which
// takes no lock and allocates nothing, or in the studio's callback, which holds the cancel off.)
//
// The thread ends by itself, as it does when a server goes away, once its socket reads as closed:
// the socket is shut for reading, and the close waits until the thread is gone. libjack then takes
// the server for gone, for every client of the process: its later calls to the server fail, and its
// close frees the client without a word to the server, which lets the client go when its request
// socket closes. So it is done only when every client of the process leaves (see JackDevice).
//
// Found by what the process holds: the sockets and threads that the client's open made, and among
// them the thread blocked reading one of those sockets.

#include <chrono>
#include <set>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace Platform::Audio {

class JackClientThreads {
public:
    // What the process holds before a client opens: its sockets and threads.
    struct Before {
        std::set<ino_t> sockets;
        std::set<pid_t> threads;
    };
    static Before before();
    // What the open made since `was`, read on the thread that opened, right after the open.
    static JackClientThreads madeSince(const Before& was);

    // Ends the client's notification thread by itself: once it waits to read (it may be telling the
    // client of something), its socket is shut for reading, and this waits until the thread is gone.
    // False when no such thread was found, or it did not end, within `limit`; also for a client
    // whose thread ended by itself (its server went away). The client must not be closed then.
    bool endNotifications(std::chrono::milliseconds limit) const;
    // Whether a thread the open made is still there (none is once they all ended with the server).
    bool anyAlive() const;

private:
    std::vector<std::pair<int, ino_t>> sockets_; // descriptor, and the socket it was
    std::vector<pid_t> threads_;
};

} // namespace Platform::Audio
