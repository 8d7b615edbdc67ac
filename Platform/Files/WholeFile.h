#pragma once
// How a file is replaced whole, for every writer of the studio and its kits: the bytes go to a
// temporary file beside it, flushed to the disk before it is renamed over the file, and the folder is
// flushed after. A reader sees the old file or the new one whole; so does a restart after a crash, a
// power cut or a full disk, whatever the file system does at a rename (XFS, or ext4 without
// auto_da_alloc, flush nothing then); once the write returned the new file stays; one that failed
// left the old file as it was and no temporary file. A write that flushes nothing (a file made again
// when lost, the quit's write of what is unsaved, which cannot wait seconds for a slow disk) may leave
// an empty file after a power cut in the seconds after it, on a file system that does not flush a
// file renamed over another (XFS; ext4 mounted noauto_da_alloc). Paths are bytes, as the disk names
// them: a name not in UTF-8 is the one written.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>
#include <unistd.h>

namespace Platform::Files {

class WholeFile {
public:
    // Who may read the new file: anyone (an ordinary document of the user), its owner alone (a file
    // that holds a person's chats, keys or tokens), or whoever could read the file it replaces (its
    // mode kept; anyone when there was none).
    enum class Readers { everyone, owner, asReplaced };
    // How the temporary file beside `<name>` is named: ours, ".<name>.XXXXXX"; Qt's QSaveFile's,
    // "<name>.XXXXXX" (the settings, whose leftovers the next start sweeps in that form).
    enum class Temporaries { ours, qt };

    struct How {
        Readers readers = Readers::everyone;
        bool flush = true; // the bytes before the rename and the folder after it, or nothing
        Temporaries temporaries = Temporaries::ours;
        // A gate the rename passes, when set: it makes it (`rename` answers whether it was made) or
        // holds it back, and answers whether it called it. A write held back ends as if it had landed.
        std::function<bool(const std::function<bool()>& rename)> gate;
        // The temporary file has no name until it is put in place (O_TMPFILE; where the file system
        // cannot make one, a named one as usual): a process that ends while the write is under way,
        // in its flush included, leaves nothing beside the file. It is linked beside the file only
        // to be renamed over it, within the gate, or straight to the file's name when there is none.
        // What a process ended mid-write left under a name (the named fallback, or the moment
        // between that link and its rename) the next such write of the file removes first, as
        // `removeLeftovers` does.
        bool unnamed = false;
        // Hears the temporary file once every byte is in it, before it is flushed (an unnamed one as
        // its link under /proc).
        std::function<void(const QByteArray& temporary)> written;
        // The system's calls, for tests that make the disk slow or refuse a rename.
        int (*sync)(int fd) = &::fsync;
        int (*rename)(const char* from, const char* to) = &::rename;
    };

    // Why a write failed: the step in words ("Cannot replace") and the system's error.
    struct Failure { const char* what; int error; };

    // Replaces the file at `path` by `contents` as `how` says. None when the new file is in place (or
    // the gate held it back), else what failed, the old file then untouched.
    static std::optional<Failure> replace(const QByteArray& path, QByteArrayView contents, const How& how);

    // The steps of `replace` for a write of several files that renames them itself: a temporary file
    // beside `path` holding `contents`, flushed unless `how` flushes nothing, named into `temporary`
    // (nothing is left on a failure); and the folder of `path` flushed once a rename in it is made.
    static std::optional<Failure> writeBeside(const QByteArray& path, QByteArrayView contents, const How& how,
                                              QByteArray* temporary);
    static void flushFolderOf(const QByteArray& path, int (*sync)(int fd) = &::fsync);

    // A process that ends between making a temporary file and renaming it leaves the file behind.
    // Removes from `folder` the temporary files of the files named `names` in the form `form` that
    // are regular files (never links or folders) last written before this process started, and
    // returns their names; a write of another process under way is newer and stays, as does any
    // other file. Failures are ignored: a file that cannot go is tried again the next time.
    static std::vector<QByteArray> removeLeftovers(const QByteArray& folder, const std::vector<QByteArray>& names,
                                                   Temporaries form = Temporaries::ours);
};

} // namespace Platform::Files
