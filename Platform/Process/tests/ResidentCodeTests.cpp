#include "Platform/Process/ResidentCode.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using Platform::Process::bringCodeIntoMemory;

namespace {

constexpr std::size_t fileLength = 4 << 20;

// A file of `fileLength` bytes written to the disk and pushed out of the page cache, as a library
// is on a machine whose other work wanted the memory.
fs::path coldFile(const std::string& name)
{
    const fs::path path = fs::path(OXB_TEST_TMP) / name;
    fs::create_directories(path.parent_path());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const std::string block(1 << 20, 'x');
        for (std::size_t i = 0; i < fileLength / block.size(); ++i)
            out << block;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    return path;
}

struct Mapped {
    void* at = MAP_FAILED;
    explicit Mapped(const fs::path& path, int protection)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        at = ::mmap(nullptr, fileLength, protection, MAP_PRIVATE, fd, 0);
        ::close(fd);
    }
    ~Mapped()
    {
        if (at != MAP_FAILED)
            ::munmap(at, fileLength);
    }
    std::size_t residentPages() const
    {
        std::vector<unsigned char> pages((fileLength + ::getpagesize() - 1) / ::getpagesize());
        ::mincore(at, fileLength, pages.data());
        std::size_t resident = 0;
        for (unsigned char page : pages)
            resident += page & 1;
        return resident;
    }
    std::size_t pages() const { return fileLength / ::getpagesize(); }
};

// Whether every page of `mapping` is in memory within `limit`, asked again as the read-ahead goes.
bool residentWithin(const Mapped& mapping, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (mapping.residentPages() < mapping.pages()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

TEST(ResidentCode, CodeAndConstantDataOfAColdFileComeIntoMemory)
{
    const Mapped code(coldFile("resident/code.so"), PROT_READ | PROT_EXEC);
    const Mapped data(coldFile("resident/data.so"), PROT_READ);
    ASSERT_NE(code.at, MAP_FAILED);
    ASSERT_NE(data.at, MAP_FAILED);
    if (code.residentPages() == code.pages() && data.residentPages() == data.pages())
        GTEST_SKIP() << "the file system keeps every file in memory (a tmpfs): nothing is cold here";

    const Platform::Process::ResidentCodeReport report = bringCodeIntoMemory();
    // The program's own code and the C++ library's are read-only file mappings too.
    EXPECT_GE(report.mappings, 4u);
    EXPECT_GE(report.bytes, 2 * fileLength);
    // Code is read in before the call returns; constant data is read ahead meanwhile.
    EXPECT_EQ(code.residentPages(), code.pages());
    EXPECT_TRUE(residentWithin(data, std::chrono::seconds(20)))
        << data.residentPages() << " of " << data.pages() << " pages of constant data came in";
}

TEST(ResidentCode, WritableDeletedAndMemoryFilesAreLeftAlone)
{
    const fs::path deletedPath = coldFile("resident/deleted.so");
    const Mapped deleted(deletedPath, PROT_READ | PROT_EXEC);
    fs::remove(deletedPath);
    const Mapped writable(coldFile("resident/writable.so"), PROT_READ | PROT_WRITE);
    const int memory = ::memfd_create("resident-test", MFD_CLOEXEC);
    ASSERT_EQ(::ftruncate(memory, fileLength), 0);
    void* memoryAt = ::mmap(nullptr, fileLength, PROT_READ | PROT_EXEC, MAP_PRIVATE, memory, 0);
    ASSERT_NE(memoryAt, MAP_FAILED);
    const std::size_t deletedBefore = deleted.residentPages(), writableBefore = writable.residentPages();

    bringCodeIntoMemory();
    EXPECT_EQ(deleted.residentPages(), deletedBefore);
    EXPECT_EQ(writable.residentPages(), writableBefore);
    std::vector<unsigned char> pages(fileLength / ::getpagesize());
    ::mincore(memoryAt, fileLength, pages.data());
    std::size_t resident = 0;
    for (unsigned char page : pages)
        resident += page & 1;
    // A memory file's pages are made only when touched: bringing it in would have made all of them.
    EXPECT_LT(resident, pages.size());
    ::munmap(memoryAt, fileLength);
    ::close(memory);
}
