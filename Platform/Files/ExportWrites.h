#pragma once
// The one writer of the files a user exports (a sheet's CSV): each replaced whole (WholeFile), with no
// name until it is in place, one at a time in the order they were asked for, on a thread of its own
// (`oxb-export`), never the window's. A second export to the file of the first lands after it, never
// under it.
//
// The studio's quit joins them: an export not yet begun then flushes nothing, so that it is in place
// within the quit's bound; and once the quit's wait is over none is put in place any more. A process
// that ends while an export is being written (its flush on a slow disk) leaves its file as it was, the
// old one or none, whole, and nothing beside it; on a file system without unnamed files, a hidden
// temporary file that the next export of the file removes.

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Platform::Files {

class ExportWrites {
public:
    // Made at its first use and left to the process's end.
    static ExportWrites& shared();

    // Writes `contents` over the file at `path` (bytes, as the disk names it; readable by whoever could
    // read the file it replaces) after every export asked for before; `done` hears on the writer's
    // thread whether the file is in place.
    void write(QByteArray path, QByteArray contents, std::function<void(bool kept)> done);

    // The quit: exports not begun from now on flush nothing.
    void beginQuit();
    // Waits until every export asked for is in place or has failed, at most until `deadline`; then
    // drops those not begun and lets none be put in place any more. An export whose file is being
    // named right then (a link and a rename in its folder, no flush) is waited for up to `namingLimit`
    // past the deadline; one that a hung disk holds longer there may leave its link beside the file.
    // True when every export had ended by the deadline.
    bool quitBy(std::chrono::steady_clock::time_point deadline);
    static constexpr std::chrono::milliseconds namingLimit{200};

private:
    struct Export {
        QByteArray path;
        QByteArray contents;
        std::function<void(bool)> done;
    };
    void run();

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Export> waiting_;
    bool writing_ = false;
    bool quitting_ = false;
    std::thread writer_;
    // Held while an export's file is named; `closed_` (under it) once the quit put the last in place.
    std::timed_mutex naming_;
    bool closed_ = false;
};

} // namespace Platform::Files
