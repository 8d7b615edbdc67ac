// What a song's open sweeps from its exports folder when a dead export left its hidden work folder
// there: the folder goes, whatever it holds, and nothing it points to or shares with the outside does.

#include "RuruvavOzed/Song/SongDocument.h"

#include "RuruvavOzed/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// A file of `size` bytes that ends in `tail`, made without writing the bytes before it.
void sparseFile(const fs::path& path, std::uintmax_t size, const std::string& tail)
{
    { std::ofstream(path) << ""; }
    fs::resize_file(path, size - tail.size());
    std::ofstream(path, std::ios::app | std::ios::binary) << tail;
}

std::string tailOf(const fs::path& path, std::size_t count)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(-std::streamoff(count), std::ios::end);
    std::string text(count, '\0');
    in.read(text.data(), std::streamsize(count));
    return text;
}

} // namespace

TEST(LeftoverSweep, ADeadExportsFolderGoesWithoutFollowingItsLinksOrCuttingSharedFiles)
{
    const fs::path root = TestFiles::emptyFolder("leftover-sweep");
    const SongDocument doc = SongDocument::create(root / "Song.talvek", "Song");
    const fs::path outside = root / "outside";
    fs::create_directories(outside / "folder");
    std::ofstream(outside / "kept.wav") << "kept";
    std::ofstream(outside / "folder" / "inside.wav") << "inside";
    // Larger than a step of the removal's shrinking, so a file of two names would be cut if it were shrunk.
    sparseFile(outside / "shared.wav", std::uintmax_t(80) << 20, "the end");

    const fs::path leftover = doc.exportsURL() / ".Talvek - Song - 120 bpm - 4-4 - r1.partial";
    fs::create_directories(leftover / "nested");
    sparseFile(leftover / "02 Guitar.wav", std::uintmax_t(100) << 20, "take");
    fs::create_hard_link(outside / "shared.wav", leftover / "03 Bass.wav");
    fs::create_symlink(outside / "kept.wav", leftover / "04 Link.wav");
    fs::create_directory_symlink(outside / "folder", leftover / "linked folder");
    fs::create_directory_symlink(outside / "folder", leftover / "nested" / "deeper link");
    std::ofstream(leftover / "nested" / "SONG.txt") << "sheet";

    SongDocument::open(doc.url);

    EXPECT_EQ(TestFiles::entriesOnce(doc.exportsURL(), {}), std::vector<std::string>{});
    EXPECT_EQ(TestFiles::entries(outside), (std::vector<std::string>{"folder", "kept.wav", "shared.wav"}));
    EXPECT_EQ(TestFiles::entries(outside / "folder"), std::vector<std::string>{"inside.wav"});
    EXPECT_EQ(fs::file_size(outside / "kept.wav"), 4u);
    EXPECT_EQ(fs::file_size(outside / "shared.wav"), std::uintmax_t(80) << 20);
    EXPECT_EQ(tailOf(outside / "shared.wav", 7), "the end");
}
