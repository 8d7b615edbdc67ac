#include "Platform/Files/WholeFile.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <variant>

namespace Platform::Files {

namespace {

mode_t modeOf(const QByteArray& path, WholeFile::Readers readers)
{
    struct stat replaced {};
    if (readers == WholeFile::Readers::asReplaced && ::stat(path.constData(), &replaced) == 0 && S_ISREG(replaced.st_mode))
        return replaced.st_mode & 07777;
    return readers == WholeFile::Readers::owner ? 0600 : 0644;
}

// Gives the new file `fd` the mode its readers ask for and every byte of `contents`, flushed as `how`
// says; `heardAs` names it to `how.written`. What failed, if anything.
std::optional<WholeFile::Failure> fill(int fd, const QByteArray& path, QByteArrayView contents, const WholeFile::How& how,
                                       const QByteArray& heardAs)
{
    // The mode the rename puts in place (mkostemp and our O_TMPFILE make the file 0600).
    if (::fchmod(fd, modeOf(path, how.readers)) != 0)
        return WholeFile::Failure{"Cannot set the permissions of a temporary file", errno};
    for (qsizetype at = 0; at < contents.size();) {
        const ssize_t wrote = ::write(fd, contents.data() + at, size_t(contents.size() - at));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return WholeFile::Failure{"Cannot write", wrote < 0 ? errno : EIO};
        at += wrote;
    }
    if (how.written)
        how.written(heardAs);
    // The bytes are on the disk before the rename puts them in place: a file system that flushes
    // nothing at a rename would otherwise leave an empty file there after a power cut.
    if (how.flush && how.sync(fd) != 0)
        return WholeFile::Failure{"Cannot flush to disk", errno};
    return std::nullopt;
}

} // namespace

std::optional<WholeFile::Failure> WholeFile::writeBeside(const QByteArray& path, QByteArrayView contents, const How& how,
                                                         QByteArray* temporary)
{
    const qsizetype slash = path.lastIndexOf('/');
    *temporary = path.left(slash + 1) + (how.temporaries == Temporaries::ours ? "." : "") + path.mid(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temporary->data(), O_CLOEXEC);
    if (fd < 0)
        return Failure{"Cannot write", errno};
    if (const auto failure = fill(fd, path, contents, how, *temporary)) {
        ::close(fd);
        ::unlink(temporary->constData());
        return failure;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary->constData());
        return Failure{"Cannot close", error};
    }
    return std::nullopt;
}

namespace {

// When this process started, near enough: its own files are all younger.
const timespec processStart = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

// A file's time is the kernel's coarse clock, which lags the clock read above by up to a tick, and a
// file a writer of another process began just before this one started is still being written: what
// was written since a little before the start is left alone.
constexpr time_t startMarginSeconds = 2;

bool isTemporaryOf(QByteArrayView file, const QByteArray& name, WholeFile::Temporaries form)
{
    const QByteArray lead = (form == WholeFile::Temporaries::ours ? "." : "") + name + ".";
    if (file.size() != lead.size() + 6 || !file.startsWith(lead))
        return false;
    const QByteArrayView suffix = file.sliced(lead.size());
    return std::all_of(suffix.begin(), suffix.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

} // namespace

std::vector<QByteArray> WholeFile::removeLeftovers(const QByteArray& folder, const std::vector<QByteArray>& names, Temporaries form)
{
    std::vector<QByteArray> removed;
    DIR* const listing = ::opendir(folder.constData());
    if (!listing)
        return removed;
    const int at = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArrayView file(entry->d_name);
        if (std::none_of(names.begin(), names.end(), [&](const QByteArray& name) { return isTemporaryOf(file, name, form); }))
            continue;
        struct stat info {};
        if (::fstatat(at, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (info.st_mtim.tv_sec >= processStart.tv_sec - startMarginSeconds)
            continue;
        if (::unlinkat(at, entry->d_name, 0) == 0)
            removed.push_back(file.toByteArray());
    }
    ::closedir(listing);
    return removed;
}

void WholeFile::flushFolderOf(const QByteArray& path, int (*sync)(int fd))
{
    // Makes a rename durable; a failure here leaves a correct file, so it is not reported.
    const int fd = ::open(folderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    sync(fd);
    ::close(fd);
}

namespace {

// Writes `contents` into a file of the folder of `path` that has no name, flushed as `how` says: its
// descriptor, -1 when the folder's file system makes no such file (the caller then names one), or
// the failure.
std::variant<int, WholeFile::Failure> writeUnnamed(const QByteArray& path, QByteArrayView contents, const WholeFile::How& how)
{
    const int fd = ::open(folderOf(path).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (const auto failure = fill(fd, path, contents, how, "/proc/self/fd/" + QByteArray::number(fd))) {
        ::close(fd); // and the file, which no name holds, is gone
        return *failure;
    }
    return fd;
}

// Gives the unnamed file `fd` the name `path`, over a file there: straight to it when there is none,
// else linked beside it under a free name and renamed over it. The system's error, 0 when in place.
int nameUnnamed(int fd, const QByteArray& path, const WholeFile::How& how)
{
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, link.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != EEXIST)
        return errno;
    const qsizetype slash = path.lastIndexOf('/');
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A name in mkstemp's form, taken by the link itself: a name already there fails it with
        // EEXIST, and another is tried.
        QByteArray temporary = path.left(slash + 1) + "." + path.mid(slash + 1) + ".";
        for (int letter = 0; letter < 6; ++letter)
            temporary += letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))];
        if (::linkat(AT_FDCWD, link.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        if (how.rename(temporary.constData(), path.constData()) == 0)
            return 0;
        const int error = errno;
        ::unlink(temporary.constData());
        return error;
    }
    return EEXIST;
}

} // namespace

std::optional<WholeFile::Failure> WholeFile::replace(const QByteArray& path, QByteArrayView contents, const How& how)
{
    if (how.unnamed) {
        // This write's own temporary file leaves no name behind on any path of its own; a process
        // that ended mid-write did (a file system without unnamed files, a link not yet renamed).
        removeLeftovers(folderOf(path), {path.mid(path.lastIndexOf('/') + 1)});
        const auto written = writeUnnamed(path, contents, how);
        if (const auto* failure = std::get_if<Failure>(&written))
            return *failure;
        if (const int fd = std::get<int>(written); fd >= 0) {
            int nameError = 0;
            const auto name = [&] {
                nameError = nameUnnamed(fd, path, how);
                return nameError == 0;
            };
            const bool called = how.gate ? how.gate(name) : name();
            ::close(fd);
            if (nameError != 0)
                return Failure{"Cannot replace", nameError};
            if (called && how.flush)
                flushFolderOf(path, how.sync);
            return std::nullopt; // in place, or held back
        }
    }
    QByteArray temporary;
    if (const auto failure = writeBeside(path, contents, how, &temporary))
        return failure;
    int renameError = 0;
    const auto rename = [&] {
        renameError = how.rename(temporary.constData(), path.constData()) == 0 ? 0 : errno;
        return renameError == 0;
    };
    if (!(how.gate ? how.gate(rename) : rename()) || renameError != 0) {
        ::unlink(temporary.constData());
        if (renameError != 0)
            return Failure{"Cannot replace", renameError};
        return std::nullopt; // held back: a newer write of the file is in place
    }
    if (how.flush)
        flushFolderOf(path, how.sync);
    return std::nullopt;
}

} // namespace Platform::Files
