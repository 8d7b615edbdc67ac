/*
 * Moves bytes at explicit offsets until the whole count is done, so the descriptor's own file
 * position is neither used nor moved.
 */
#include "RuruvavOzed/Song/UnnamedFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace RuruvavOzed::UnnamedFile {

int open(const std::filesystem::path& folder)
{
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Only these are taken to mean that O_TMPFILE itself was refused; others, such as ENOSPC,
    // return -1 without a second try.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a named one, unlinked at once.
        std::string name = (folder / ".scratch-XXXXXX").string();
        // mkostemp writes the letters it chose over the X's in `name`, so the unlink below removes
        // the file just made.
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0)
            ::unlink(name.c_str());
    }
    return fd;
}

void writeAll(int fd, const void* bytes, std::size_t size, off_t offset, const char* what)
{
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t done = ::pwrite(fd, at, size, offset);
        if (done < 0 && errno == EINTR)
            continue;
        // A count of 0 sets no errno, and repeating the call could loop forever.
        if (done <= 0)
            throw std::system_error(done == 0 ? ENOSPC : errno, std::generic_category(), what);
        at += done;
        size -= static_cast<std::size_t>(done);
        offset += done;
    }
}

std::size_t readAll(int fd, void* bytes, std::size_t size, off_t offset)
{
    char* at = static_cast<char*>(bytes);
    std::size_t read = 0;
    while (read < size) {
        const ssize_t done = ::pread(fd, at + read, size - read, offset + off_t(read));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            // A stale errno would make the file's end look like an error to the caller.
            if (done == 0)
                errno = 0;
            break;
        }
        read += static_cast<std::size_t>(done);
    }
    return read;
}

} // namespace RuruvavOzed::UnnamedFile
