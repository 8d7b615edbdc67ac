#pragma once
// Files of the run's own that have no name: the audio a song plays (SampleFile) and the audio an
// export keeps between its passes (ScratchAudio). Such a file is gone when its last descriptor is
// closed, or when the process dies, so nothing is left on the disk to clean up.

#include <cstddef>
#include <filesystem>
#include <sys/types.h>

namespace RuruvavOzed::UnnamedFile {

/// A new empty file in `folder`, open for reading and writing; -1 with errno set when none can be made.
int open(const std::filesystem::path& folder);
/// All `size` bytes at `offset`, over short counts and interruptions. Throws std::system_error
/// saying `what` when the disk refuses (ENOSPC when it takes nothing).
void writeAll(int fd, const void* bytes, std::size_t size, off_t offset, const char* what);
/// Up to `size` bytes from `offset`, over short counts and interruptions: how many came before the
/// file's end (errno 0) or an error (errno set).
std::size_t readAll(int fd, void* bytes, std::size_t size, off_t offset);

} // namespace RuruvavOzed::UnnamedFile
