#pragma once
// Whole-file reads and atomic whole-file writes of the studio's files: each write is one of
// Platform::Files::WholeFile (what holds, its header says), failing with an exception here.

#include "Platform/Files/WholeFile.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace RuruvavOzed {

class AtomicFile {
public:
    // Who may read a file: anyone (an ordinary document of the user), or its owner alone (a file that
    // holds a person's chats, keys or tokens).
    enum class Readers { everyone, owner };

    // Replaces `path` by `bytes`, the new file readable by `readers` whatever the old one was.
    // Throws std::filesystem::filesystem_error with the system's error on any failure, in which
    // case the old file is untouched and the temporary file removed.
    static void write(const std::filesystem::path& path, std::string_view bytes, Readers readers = Readers::everyone);

    // One file of a write of several files that belong together.
    struct Piece {
        std::filesystem::path path;
        std::string bytes;
        Readers readers = Readers::everyone;
    };
    // Replaces the files of `pieces` (each path once) so that they change together: every file's
    // temporary is written and flushed before the first rename, then they are renamed in the order
    // given, and when a rename fails the files renamed before it get their old files back (kept as
    // a second link to each until the last rename, so nothing is copied), the others untouched.
    // Throws std::filesystem::filesystem_error naming the file that failed, every file then as it
    // was. Under a Landing, the gate passes the renames as one, and what it holds back goes whole.
    // A crash in the moment between the first rename and the last leaves each file whole, some of
    // them new: the bytes of all are on the disk before the first.
    static void writeTogether(const std::vector<Piece>& pieces);

    // What a write flushes to the disk: its bytes before the rename and the folder after it (every
    // write that matters); or nothing (a file made again when lost, and the quit's write of what is
    // unsaved: what that risks, WholeFile.h says).
    enum class Flush { bytesAndFolder, nothing };
    // How the writes of one thread land, for a queue of writes that owns the thread (QueuedWrites):
    // what they flush, and the gate every rename passes (WholeFile::How's), which holds back a write
    // that a newer one of the same file has overtaken. `written`, when set, hears the temporary file
    // and the target before the bytes are flushed: the quit may rename it into place itself rather
    // than wait seconds for that flush (the gate then holds the write's own rename back).
    struct Landing {
        Flush flush = Flush::bytesAndFolder;
        std::function<bool(const std::function<bool()>& rename)> gate;
        std::function<void(const std::filesystem::path& temporary, const std::filesystem::path& target)> written;
    };
    // Sets how the calling thread's writes land from now on; nullptr: as by default.
    static void setLanding(const Landing* landing);
    // A stand-in for fsync(2) on every file and folder the writes flush, for tests that make the
    // disk slow; nullptr puts fsync back.
    static void setSyncForTests(int (*sync)(int fd));
    // A stand-in for rename(2) of a write's temporary file over its target, for tests that hold a
    // write's landing; nullptr puts rename back.
    static void setRenameForTests(int (*rename)(const char* from, const char* to));

    // A file's failure in words, for the user: "<file> could not be written (<the system's reason>)",
    // or "<folder> could not be made (…)", without the library's own wording ("filesystem error: …")
    // or the whole path.
    static std::string inWords(const std::filesystem::filesystem_error& error);
    // The same for any error: a file's in words, any other's own description (its area's words).
    static std::string inWords(const std::exception& error);

    // The whole content of `path`; throws std::filesystem::filesystem_error when it cannot be read.
    // Only regular files are read: a directory fails with EISDIR, a pipe, socket or device with
    // ENODEV, at once (a pipe without a writer is never waited on). `seen`, when given, gets what the
    // file read was as it was opened (no look more).
    static std::string read(const std::filesystem::path& path, struct stat* seen = nullptr);

    // Renames `path` to a free name beside it, `<name>.bad-<UTC time>` (a counter is added when
    // that name is taken), without replacing anything, and returns the new path. A symlink is moved
    // as the link itself. With `readers`, a regular file is first made readable by them alone
    // (a private file's copy stays private). Throws std::filesystem::filesystem_error on failure.
    static std::filesystem::path moveAside(const std::filesystem::path& path, std::optional<Readers> readers = std::nullopt);

    using Temporaries = Platform::Files::WholeFile::Temporaries;
    // A process killed between making its temporary file and renaming it leaves the file behind.
    // Removes from `folder` the temporary files of `names` in that form that are regular files
    // (never links or folders) last written before this process started, and returns them; any
    // other file stays. Failures are ignored: a file that cannot go is tried again next start.
    static std::vector<std::filesystem::path> removeLeftovers(const std::filesystem::path& folder, const std::vector<std::string>& names,
                                                              Temporaries form = Temporaries::ours);
};

} // namespace RuruvavOzed
