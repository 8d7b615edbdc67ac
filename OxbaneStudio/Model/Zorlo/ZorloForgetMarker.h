#pragma once

#include <QString>

#include <chrono>

namespace OxbaneStudio {

// A Forget of the workspace key that the keyring has not yet done, kept on the disk: written before
// the keyring is asked to remove the key and removed once the keyring has removed it (or kept a newer
// key), so that a quit that cannot wait for a stalled keyring loses no Forget. The next start removes
// the key before anything reads it. The file holds no secret, only that a key is to go.
//
// The writes run one at a time on a thread of their own, in the order asked, from any thread: the
// window never waits for the disk. Never destroyed: a write may still run while the process ends.
class ZorloForgetMarker {
public:
    // The user's marker, beside the studio's other support files; none in a run of the test harness.
    static ZorloForgetMarker *user();
    explicit ZorloForgetMarker(QString path);

    const QString &path() const { return path_; }
    // Queues the marker's write (atomic) or its removal behind what was asked before.
    void mark();
    void clear();
    // Whether a Forget is pending, read now (the key's reader asks on the keyring's thread).
    bool pending() const;
    // Waits until what was asked of every marker so far is on the disk, at most `limit`; true when
    // it is. The quit's, before the process ends.
    static bool settle(std::chrono::milliseconds limit);

private:
    QString path_;
};

} // namespace OxbaneStudio
