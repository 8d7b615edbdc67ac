#include "Platform/Files/WholeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace Platform::Files {

namespace {

mode_t modeOf(const QByteArray& path, WholeFile::Readers readers)
{
    struct stat replaced {};
    if (readers == WholeFile::Readers::asReplaced && ::stat(path.constData(), &replaced) == 0 && S_ISREG(replaced.st_mode))
        return replaced.st_mode & 07777;
    return readers == WholeFile::Readers::owner ? 0600 : 0644;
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
    const auto abandon = [&](const char* what, int error) {
        ::close(fd);
        ::unlink(temporary->constData());
        return Failure{what, error};
    };
    // The mode the rename puts in place (mkostemp makes the file 0600).
    if (::fchmod(fd, modeOf(path, how.readers)) != 0)
        return abandon("Cannot set the permissions of a temporary file", errno);
    for (qsizetype at = 0; at < contents.size();) {
        const ssize_t wrote = ::write(fd, contents.data() + at, size_t(contents.size() - at));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return abandon("Cannot write", wrote < 0 ? errno : EIO);
        at += wrote;
    }
    if (how.written)
        how.written(*temporary);
    // The bytes are on the disk before the rename puts them in place: a file system that flushes
    // nothing at a rename would otherwise leave an empty file there after a power cut.
    if (how.flush && how.sync(fd) != 0)
        return abandon("Cannot flush to disk", errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary->constData());
        return Failure{"Cannot close", error};
    }
    return std::nullopt;
}

void WholeFile::flushFolderOf(const QByteArray& path, int (*sync)(int fd))
{
    // Makes a rename durable; a failure here leaves a correct file, so it is not reported.
    const qsizetype slash = path.lastIndexOf('/');
    const int fd = ::open(slash < 0 ? "." : slash == 0 ? "/" : path.left(slash).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    sync(fd);
    ::close(fd);
}

std::optional<WholeFile::Failure> WholeFile::replace(const QByteArray& path, QByteArrayView contents, const How& how)
{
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
