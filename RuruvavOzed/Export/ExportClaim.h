#pragma once
// Which export writes which package. A running export holds a lock on "exports/.<name>.lock" (an
// flock, with its pid written in for people who look) from before it makes its hidden work folder
// until its package and zip are in place. The kernel lets the lock go when the process ends in any
// way, kill -9 included, so a hidden ".<name>.partial" folder or zip whose lock nobody holds is the
// leftover of an export that died: `sweep` removes it, and its revision number is free again.
// Where no lock can be had (a file system without flock), an export goes on without a claim: its
// work folder alone keeps its number, and its leftovers, which nobody can tell from a running
// export's, are left where they are.

#include "RuruvavOzed/Song/LockFile.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace RuruvavOzed::Exporter {

class ExportClaim {
public:
    // Claims `name` ("<base> - rN") in `exports`: taken, held by a running export, or unavailable
    // (nothing held; `error` says why).
    LockFile::Outcome claim(const std::filesystem::path& exports, const std::string& name);
    std::error_code error() const { return lock_.error(); }
    // Lets the claim go and removes the lock file.
    void release();
    bool held() const { return lock_.held(); }

    ExportClaim() = default;
    ExportClaim(const ExportClaim&) = delete;
    ExportClaim& operator=(const ExportClaim&) = delete;

    // The hidden work folder and zip of a package while it is written.
    static std::string partialName(const std::string& name) { return "." + name + ".partial"; }

    // Removes from `exports` every partial folder or zip, every temporary file made beside one, and
    // every lock file, that no running export holds. Never follows links; what it cannot remove it leaves.
    // A leftover is first moved into a hidden folder of removals (".removing-XXXXXX", held by a lock
    // of its own while it is emptied), so its number is free again at once; a removal folder whose
    // remover died is emptied by the next sweep.
    static void sweep(const std::filesystem::path& exports);
    // The same for a caller that must not wait for gigabytes to be given back (a song's open, the
    // Exports screen): the leftovers are moved aside here and removed on a thread of their own.
    static void sweepAside(const std::filesystem::path& exports);

private:
    LockFile lock_;
};

} // namespace RuruvavOzed::Exporter
