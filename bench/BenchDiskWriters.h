#pragma once
// Writers of files of their own beside what a benchmark measures, until destroyed: each writes its
// file 4 MB at a time and syncs it every 64 MB, a gigabyte at most (a take recording, an export,
// another program on the same disk).
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace OxbaneBench {

class DiskWriters {
public:
    DiskWriters(const std::filesystem::path& folder, int count)
    {
        std::filesystem::create_directories(folder);
        for (int n = 0; n < count; ++n)
            threads_.emplace_back([this, path = folder / ("writer-" + std::to_string(n))] { write(path); });
    }
    ~DiskWriters()
    {
        stop_ = true;
        for (std::thread& t : threads_)
            t.join();
    }
    DiskWriters(const DiskWriters&) = delete;
    DiskWriters& operator=(const DiskWriters&) = delete;

private:
    void write(const std::filesystem::path& path)
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return;
        const std::vector<char> block(std::size_t(4) << 20, 'x');
        std::int64_t at = 0;
        while (!stop_) {
            if (::pwrite(fd, block.data(), block.size(), off_t(at)) < 0)
                break;
            at += std::int64_t(block.size());
            if (at % (std::int64_t(64) << 20) == 0)
                ::fdatasync(fd);
            if (at >= (std::int64_t(1) << 30))
                at = 0;
        }
        ::close(fd);
        ::unlink(path.c_str());
    }

    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

} // namespace OxbaneBench
