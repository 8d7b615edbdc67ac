#pragma once
// The test program's own sync_file_range(2), which comes before the C library's: while a seam
// lives, every call on a file under its folder (unnamed scratch files included) takes `slowness`
// more, as on a disk that takes its time, or fails with `failWith` without starting anything, as
// when the disk gave an I/O error for pages written before.

#include <atomic>
#include <chrono>
#include <filesystem>

class WriteBackSeam {
public:
    WriteBackSeam(const std::filesystem::path& folder, std::chrono::milliseconds slowness, int failWith = 0);
    ~WriteBackSeam();
    WriteBackSeam(const WriteBackSeam&) = delete;
    WriteBackSeam& operator=(const WriteBackSeam&) = delete;

    // Calls on the folder's files since the seam was made.
    int calls() const;

private:
    int before_;
};
