#include "RuruvavOzed/Song/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RuruvavOzed {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const fs::path& path, int error)
{
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int close()
    {
        if (fd_ < 0)
            return 0;
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

thread_local const AtomicFile::Landing* landing = nullptr;
std::atomic<int (*)(int)> syncCall{&::fsync};
std::atomic<int (*)(const char*, const char*)> renameCall{&::rename};

using Platform::Files::WholeFile;

// How the calling thread's writes land, as the one whole-file write takes it.
WholeFile::How howItLands(AtomicFile::Readers readers)
{
    return {.readers = readers == AtomicFile::Readers::owner ? WholeFile::Readers::owner : WholeFile::Readers::everyone,
            .flush = !landing || landing->flush == AtomicFile::Flush::bytesAndFolder,
            .gate = landing ? landing->gate : nullptr,
            .sync = syncCall.load(),
            .rename = renameCall.load()};
}

QByteArray bytesOf(const fs::path& path) { return QByteArray(path.c_str()); }

fs::path folderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// A temporary file beside `path` holding `bytes`, written `how` the thread's writes land; on a
// failure it goes and the error names `path`.
std::string writtenBeside(const fs::path& path, std::string_view bytes, const WholeFile::How& how)
{
    QByteArray temporary;
    if (const auto failure = WholeFile::writeBeside(bytesOf(path), bytes, how, &temporary))
        fail(failure->what, path, failure->error);
    return temporary.toStdString();
}

std::string utcStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

} // namespace

void AtomicFile::setLanding(const Landing* how) { landing = how; }

void AtomicFile::setSyncForTests(int (*sync)(int fd)) { syncCall.store(sync ? sync : &::fsync); }

void AtomicFile::setRenameForTests(int (*rename)(const char*, const char*)) { renameCall.store(rename ? rename : &::rename); }

void AtomicFile::write(const fs::path& path, std::string_view bytes, Readers readers)
{
    WholeFile::How how = howItLands(readers);
    if (landing && landing->written)
        how.written = [&path](const QByteArray& temporary) { landing->written(temporary.constData(), path); };
    if (const auto failure = WholeFile::replace(bytesOf(path), bytes, how))
        fail(failure->what, path, failure->error);
}

namespace {

// A copy of `target` kept beside it under a free hidden name, to be renamed back over it: a second
// link to the file (no byte is copied), or on a file system without links a copy of its bytes.
// None when there is no `target`.
std::optional<std::string> keepCopy(const fs::path& target)
{
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        fail("Cannot keep a copy of", target, errno);
    }
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = (folderOf(target) / ("." + target.filename().string() + ".XXXXXX")).string();
        const int reserved = ::mkstemp(name.data());
        if (reserved < 0)
            fail("Cannot keep a copy of", target, errno);
        ::close(reserved);
        ::unlink(name.c_str());
        if (::link(target.c_str(), name.c_str()) == 0)
            return name;
        if (errno == EEXIST)
            continue; // taken in the moment between
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS)
            fail("Cannot keep a copy of", target, errno);
        WholeFile::How how = howItLands(AtomicFile::Readers::everyone);
        how.readers = WholeFile::Readers::asReplaced;
        return writtenBeside(target, AtomicFile::read(target), how);
    }
    fail("Cannot keep a copy of", target, EEXIST);
}

} // namespace

void AtomicFile::writeTogether(const std::vector<Piece>& pieces)
{
    std::vector<std::string> temporaries;
    std::vector<std::optional<std::string>> kept;
    const auto removeFrom = [&](std::size_t first) {
        for (std::size_t i = first; i < temporaries.size(); ++i)
            ::unlink(temporaries[i].c_str());
        for (std::size_t i = first; i < kept.size(); ++i)
            if (kept[i])
                ::unlink(kept[i]->c_str());
    };
    // Every byte of every file is written and flushed before the first rename: what can fail
    // slowly (a full disk, a folder that refuses a new file) fails while the files are all as
    // they were.
    try {
        for (const Piece& piece : pieces)
            temporaries.push_back(writtenBeside(piece.path, piece.bytes, howItLands(piece.readers)));
        for (const Piece& piece : pieces)
            kept.push_back(keepCopy(piece.path));
    } catch (...) {
        removeFrom(0);
        throw;
    }
    std::size_t renamed = 0;
    int renameError = 0;
    const auto renameAll = [&] {
        for (; renamed < pieces.size(); ++renamed)
            if (renameCall.load()(temporaries[renamed].c_str(), pieces[renamed].path.c_str()) != 0) {
                renameError = errno;
                break;
            }
        if (renameError == 0)
            return true;
        // The files renamed already get their old ones back, before anyone else's rename passes.
        // One that cannot keeps its old file under the hidden name, to be put back by hand.
        for (std::size_t i = renamed; i-- > 0;) {
            if (!kept[i])
                ::unlink(pieces[i].path.c_str());
            else if (::rename(kept[i]->c_str(), pieces[i].path.c_str()) == 0)
                kept[i].reset();
        }
        return false;
    };
    if (landing && landing->gate) {
        if (!landing->gate(renameAll)) {
            removeFrom(0);
            return;
        }
    } else {
        renameAll();
    }
    if (renameError != 0) {
        removeFrom(renamed);
        fail("Cannot replace", pieces[renamed].path, renameError);
    }
    for (const auto& copy : kept)
        if (copy)
            ::unlink(copy->c_str());
    if (!howItLands(Readers::everyone).flush)
        return;
    std::vector<fs::path> folders;
    for (const Piece& piece : pieces)
        if (std::find(folders.begin(), folders.end(), folderOf(piece.path)) == folders.end()) {
            folders.push_back(folderOf(piece.path));
            WholeFile::flushFolderOf(bytesOf(piece.path), syncCall.load());
        }
}

std::string AtomicFile::inWords(const fs::filesystem_error& error)
{
    std::string reason = error.code().message();
    if (!reason.empty())
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    const std::string name = error.path1().filename().string();
    // The library's own folder calls say what they were making; every other is a file's write.
    const bool folder = std::string_view(error.what()).find("create director") != std::string_view::npos;
    return (name.empty() ? std::string(folder ? "A folder" : "A file") : name)
           + (folder ? " could not be made (" : " could not be written (") + reason + ")";
}

std::string AtomicFile::inWords(const std::exception& error)
{
    if (const auto* file = dynamic_cast<const fs::filesystem_error*>(&error))
        return inWords(*file) + ".";
    return error.what();
}

std::string AtomicFile::read(const fs::path& path, struct stat* seen)
{
    // Without O_NONBLOCK opening a named pipe waits for a writer that may never come; for a
    // regular file the flag changes nothing.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        fail("Cannot open", path, errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        fail("Cannot read", path, errno);
    if (S_ISDIR(info.st_mode))
        fail("Not a file", path, EISDIR);
    if (!S_ISREG(info.st_mode))
        fail("Not a regular file", path, ENODEV);
    if (seen)
        *seen = info;
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail("Cannot read", path, errno);
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

fs::path AtomicFile::moveAside(const fs::path& path, std::optional<Readers> readers)
{
    if (readers) {
        // Through the opened file, so a link is never followed to somebody else's file.
        FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat info {};
        if (fd.get() >= 0 && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::fchmod(fd.get(), *readers == Readers::owner ? 0600 : 0644) != 0)
            fail("Cannot set the permissions of", path, errno);
    }
    const std::string base = path.string() + ".bad-" + utcStamp();
    for (int counter = 1;; ++counter) {
        const fs::path target = counter == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(counter));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the no-replace rename: a hard link also refuses to replace.
            if (::link(path.c_str(), target.c_str()) == 0) {
                if (::unlink(path.c_str()) != 0) {
                    const int error = errno;
                    ::unlink(target.c_str());
                    fail("Cannot move aside", path, error);
                }
                return target;
            }
        }
        if (errno != EEXIST || counter >= 1000)
            fail("Cannot move aside", path, errno);
    }
}

std::vector<fs::path> AtomicFile::removeLeftovers(const fs::path& folder, const std::vector<std::string>& names, Temporaries form)
{
    std::vector<QByteArray> bytes;
    for (const std::string& name : names)
        bytes.emplace_back(name.data(), qsizetype(name.size()));
    std::vector<fs::path> removed;
    for (const QByteArray& file : WholeFile::removeLeftovers(bytesOf(folder), bytes, form))
        removed.push_back(folder / file.toStdString());
    return removed;
}

} // namespace RuruvavOzed
