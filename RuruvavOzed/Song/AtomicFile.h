#pragma once
// Whole-file reads and atomic whole-file writes. A write goes to a temporary file in the same
// folder, is flushed to the disk and then renamed over the target, so a reader (or a restart after a
// crash or a full disk) sees either the old file or the new one, never a mixture.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // How the writes of one thread land, for a queue of writes that owns the thread (QueuedWrites):
    // whether the file and its folder are flushed to the disk (at the quit they are not, and the
    // kernel finishes what is left after the process ends), and a gate every rename passes through,
    // which holds back a write that a newer one of the same file has overtaken (the temporary file
    // then goes, and the write ends as if it had landed: the file holds newer bytes).
    struct Landing {
        bool sync = true;
        std::function<bool(const std::function<void()>& rename)> gate;
    };
    // Sets how the calling thread's writes land from now on; nullptr: as by default.
    static void setLanding(const Landing* landing);
    // A stand-in for fsync(2) on every file and folder the writes flush, for tests that make the
    // disk slow; nullptr puts fsync back.
    static void setSyncForTests(int (*sync)(int fd));

    // The whole content of `path`; throws std::filesystem::filesystem_error when it cannot be read.
    // Only regular files are read: a directory fails with EISDIR, a pipe, socket or device with
    // ENODEV, at once (a pipe without a writer is never waited on).
    static std::string read(const std::filesystem::path& path);

    // Renames `path` to a free name beside it, `<name>.bad-<UTC time>` (a counter is added when
    // that name is taken), without replacing anything, and returns the new path. A symlink is moved
    // as the link itself. With `readers`, a regular file is first made readable by them alone
    // (a private file's copy stays private). Throws std::filesystem::filesystem_error on failure.
    static std::filesystem::path moveAside(const std::filesystem::path& path, std::optional<Readers> readers = std::nullopt);

    // How a writer names its temporary file beside `<name>`: ours, ".<name>.XXXXXX"; Qt's QSaveFile
    // (settings), "<name>.XXXXXX".
    enum class Temporaries { ours, qt };
    // A process killed between making its temporary file and renaming it leaves the file behind.
    // Removes from `folder` the temporary files of `names` in that form that are regular files
    // (never links or folders) last written before this process started, and returns them; any
    // other file stays. Failures are ignored: a file that cannot go is tried again next start.
    static std::vector<std::filesystem::path> removeLeftovers(const std::filesystem::path& folder, const std::vector<std::string>& names,
                                                              Temporaries form = Temporaries::ours);
};

} // namespace RuruvavOzed
