#include "RuruvavOzed/Boards/BoardRenderError.h"
#include "RuruvavOzed/Boards/BoardSwap.h"
#include "RuruvavOzed/Boards/RenderCancel.h"
#include "RuruvavOzed/Boards/RenderTickets.h"
#include "RuruvavOzed/Song/SampleFile.h"

#include "WriteBackSeam.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <cerrno>
#include <chrono>
#include <system_error>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>

using namespace RuruvavOzed;
using BoardSwap::Window;

TEST(BoardSwap, Windows) {
    EXPECT_EQ(BoardSwap::fadeFrames(48000), 1920);
    EXPECT_EQ(BoardSwap::fadeFrames(44100), 1764);
    EXPECT_EQ(BoardSwap::fadeFrames(1), 1);
    struct Forward {
        int64_t playhead, total;
        std::optional<Window> expected;
    };
    const Forward forward[] = {
        {0, 480000, std::nullopt},
        {0, 480001, Window{0, 0, 288000}},
        {1000000, 9600000, Window{952000, 1000000, 1288000}},
        {-500, 9600000, Window{0, 0, 288000}},
        {9600000, 9600000, std::nullopt},
        {9600000 - 96000, 9600000, Window{9600000 - 144000, 9600000 - 96000, 9600000}},
    };
    for (const Forward& f : forward) EXPECT_EQ(BoardSwap::forwardWindow(f.playhead, f.total, 48000), f.expected) << f.playhead;

    const Window first{432000, 480000, 768000};
    EXPECT_EQ(BoardSwap::bridgeWindow(first, 0.5, 9600000, 48000), (Window{716160, 764160, 2235429}));
    EXPECT_FALSE(BoardSwap::bridgeWindow(first, 0.5, 768000, 48000));
    EXPECT_FALSE(BoardSwap::bridgeWindow(first, 0, 9600000, 48000));
    EXPECT_FALSE(BoardSwap::bridgeWindow(first, 0.01, 9600000, 48000));   // the whole print is in long before
}

TEST(BoardSwap, Patches) {
    const std::vector<float> ones(10, 1.0f), zeros(6, 0.0f);
    const auto p = BoardSwap::patch(ones, zeros, 2, 10, 2);
    const float expected[] = {1, 1, 2.f / 3, 1.f / 3, 0, 0, 1.f / 3, 2.f / 3, 1, 1};
    ASSERT_EQ(p.size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(p[i], expected[i], 1e-6) << i;

    EXPECT_EQ(BoardSwap::patch(ones, zeros, 0, 10, 2)[0], 0.0f);           // no fade-in at 0
    EXPECT_EQ(BoardSwap::patch(ones, zeros, 4, 10, 2)[9], 0.0f);           // reaches the end: no fade-out
    EXPECT_EQ(BoardSwap::patch(ones, zeros, 2, 10, -1)[2], 0.0f);          // hard splice
    EXPECT_NEAR(BoardSwap::patch(ones, zeros, 2, 10, 100)[2], 0.75f, 1e-6); // fade cut to half of 6: gain 1/4
    std::vector<float> ramp(200);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i);
    EXPECT_EQ(BoardSwap::patch(ones, ramp, -100, 10, 0)[0], 100.0f);
    const auto grown = BoardSwap::patch(std::vector<float>(5, 1.0f), {}, 0, 8, 2);
    EXPECT_EQ(grown, (std::vector<float>{1, 1, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(BoardSwap::patch(std::vector<float>(12, 1.0f), {}, 0, 8, 2).size(), 8u);

    for (int s = 0; s < 6; ++s) EXPECT_FLOAT_EQ(BoardSwap::crossfade(0, 1, s, 4), s < 4 ? 0.25f * float(s + 1) : 1.0f);
}

namespace {

std::vector<float> patchTone(int64_t n, double step) {
    std::vector<float> samples(size_t(std::max<int64_t>(n, 0)));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(0.5 * std::sin(double(i) * step + 0.3));
    return samples;
}

std::filesystem::path patchScratch(const char* name) {
    const std::filesystem::path folder = std::filesystem::path(OXB_TEST_TMP) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

// A patch over a scratch file holds the samples of the same patch made in memory, read through the
// file and through its mapping alike: across pages and blocks, a base shorter or longer than the
// track or none at all, and patches laid over patches as a knob turned again and again lays them
// while the track plays.
TEST(BoardSwap, FilePatchesEqualTheOnesInMemory) {
    const std::filesystem::path folder = patchScratch("BoardSwapScratch");
    struct Patch {
        int64_t segment, at;
        int fade;
    };
    struct Case {
        const char* what;
        int64_t base, total;
        std::vector<Patch> patches;
        bool withBase = true;
    };
    constexpr int64_t block = int64_t{1} << 16;
    const Case cases[] = {
        {"small, inside", 10, 10, {{6, 2, 2}}},
        {"across a block's end, fades on both sides", 3 * block, 3 * block, {{block, block - 700, 1920}}},
        {"from the start to past the end", 2 * block + 5, 2 * block + 5, {{3 * block, -10, 1920}}},
        {"base shorter than the track, ending inside a page", block / 2 + 77, 2 * block, {{1000, block, 100}}},
        {"base shorter, patched across its end", block / 2 + 77, 2 * block, {{5000, block / 2 - 900, 300}}},
        {"base longer than the track", 3 * block, block + 3, {{4000, 100, 100}}},
        {"no base: silence around the patch", 0, 2 * block, {{5000, block - 2500, 400}}, false},
        {"empty track", 10, 0, {{6, 0, 2}}},
        {"nothing patched: the base cut to the track", 3 * block, block + 9, {{0, 500, 100}}},
        {"patches over patches: inside, across, over, before and after",
         6 * block + 11,
         6 * block + 11,
         {{block, 2 * block + 1001, 1920},
          {3000, 2 * block + 9000, 200},
          {block, 2 * block + 40000, 1920},
          {3 * block, block + 3, 1920},
          {700, 17, 50},
          {2 * block, 5 * block, 1920},
          {block, 3 * block - 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> expected = c.withBase ? patchTone(c.base, 0.01) : std::vector<float>{};
        std::shared_ptr<const SampleFile> file = c.withBase ? SampleFile::of(folder, expected) : nullptr;
        for (size_t k = 0; k < c.patches.size(); ++k) {
            SCOPED_TRACE("patch " + std::to_string(k + 1));
            const Patch& p = c.patches[k];
            const std::vector<float> segment = patchTone(p.segment, 0.037 + 0.01 * double(k));
            expected = BoardSwap::patch(expected, segment, p.at, c.total, p.fade);
            file = BoardSwap::patch(file, segment, p.at, c.total, p.fade, folder);
            ASSERT_EQ(file->size(), int64_t(expected.size()));
            EXPECT_EQ(std::vector<float>(file->samples().begin(), file->samples().end()), expected) << "mapped";
            std::vector<float> read(expected.size() + 20, -1.0f);
            file->read(-10, read.size(), read.data());
            EXPECT_EQ(std::vector<float>(read.begin() + 10, read.end() - 10), expected) << "read";
            EXPECT_EQ(std::count(read.begin(), read.begin() + 10, 0.0f) + std::count(read.end() - 10, read.end(), 0.0f), 20)
                << "silence outside the track";
        }
    }
}

// However long the track, a patch writes its own stretch and nothing else, and what it was laid
// over stays as it was.
TEST(BoardSwap, APatchWritesOnlyWhatItPatches) {
    const std::filesystem::path folder = patchScratch("BoardSwapLong");
    const int64_t total = int64_t{4} << 20; // 16 MiB of samples on the disk
    const std::vector<float> base = patchTone(total, 0.001);
    const auto baseFile = SampleFile::of(folder, base);
    const std::vector<float> segment = patchTone(288000, 0.02);
    const auto patched = BoardSwap::patch(baseFile, segment, total / 2 + 123, total, 1920, folder);
    const int64_t added = patched->allocatedBytes() - baseFile->allocatedBytes();
    EXPECT_LE(added, int64_t(segment.size() * sizeof(float)) + 4 * 4096) << "a copy of the track would add 16 MiB";
    EXPECT_EQ(std::vector<float>(baseFile->samples().begin(), baseFile->samples().end()), base);
    EXPECT_EQ(patched->samples()[size_t(total / 2 + 123 + 5000)], segment[5000]);
}

// A knob turned on and on while the track plays lays patch over patch: 4,000 of them leave the
// file reading from few stretches (each a mapping of the process's, which every patch maps again),
// and its samples are those of the same 4,000 patches made in memory.
TEST(BoardSwap, ThousandsOfPatchesStayFewStretchesAndHoldEveryPatch) {
    const std::filesystem::path folder = patchScratch("BoardSwapMany");
    const int64_t total = 64 * SampleFile::pageSamples() + 321;
    std::vector<float> expected = patchTone(total, 0.01);
    std::shared_ptr<const SampleFile> file = SampleFile::of(folder, expected);
    std::size_t most = 0;
    uint32_t spread = 12345;
    for (int k = 0; k < 4000; ++k) {
        // Mostly behind one another as the playhead moves on, now and then anywhere.
        spread = spread * 1103515245u + 12345u;
        const int64_t at = k % 7 == 0 ? int64_t(spread >> 8) % total : (int64_t(k) * 97) % total;
        const std::vector<float> segment = patchTone(700 + k % 3000, 0.02 + 0.0001 * double(k % 50));
        expected = BoardSwap::patch(expected, segment, at, total, 64);
        file = BoardSwap::patch(file, segment, at, total, 64, folder);
        most = std::max(most, file->layers());
    }
    EXPECT_LE(most, 40u) << "of the track's 65 pages";
    std::vector<float> back(static_cast<size_t>(total));
    file->read(0, back.size(), back.data());
    EXPECT_EQ(back, expected);
    EXPECT_EQ(std::vector<float>(file->samples().begin(), file->samples().end()), expected) << "mapped";
}

namespace {

// What this thread, the one patching, has handed to write(2) and its kin so far (wchar) and read
// (rchar), summed over `keys`: nothing another thread of the program does counts.
int64_t threadBytes(std::initializer_list<std::string> keys) {
    std::ifstream counts("/proc/thread-self/io");
    int64_t bytes = 0;
    for (std::string key; counts >> key;) {
        int64_t value = 0;
        counts >> value;
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) bytes += value;
    }
    return bytes;
}

int64_t bytesWritten() { return threadBytes({"wchar:"}); }
int64_t bytesMoved() { return threadBytes({"rchar:", "wchar:"}); }

} // namespace

// The same knob turned on and on as the song plays, each 0.2-s patch 9,000 samples after the last:
// the merges that keep the track to few stretches rewrite each patched sample a few times, not once
// every few dozen patches for as long as the patches go on (4,000 of them wrote 16 times what they
// patch when each merge took in everything since the track's last print), and the stretches stay
// some two for each reach of the track the patches went over.
TEST(BoardSwap, KnobPatchesAsTheSongPlaysRewriteEachSampleAFewTimes) {
    const std::filesystem::path folder = patchScratch("BoardSwapAlong");
    constexpr int64_t step = 9000, length = 9600, patches = 4000;
    const int64_t total = patches * step + 48000 * 60;
    std::shared_ptr<const SampleFile> file = SampleFile::Writer(folder, total).finish();
    const std::vector<float> segment = patchTone(length, 0.03);
    const int64_t before = bytesWritten();
    ASSERT_GT(before, 0) << "no /proc/thread-self/io";
    for (int64_t k = 0; k < patches; ++k) file = BoardSwap::patch(file, segment, k * step, total, 1920, folder);
    const double rewrites = double(bytesWritten() - before) / double(patches * length * int64_t(sizeof(float)));
    EXPECT_LE(rewrites, 6.0) << "each patched sample written " << rewrites << " times";
    EXPECT_LE(file->layers(), size_t(2 * BoardSwap::reachShare));
    // Between each patch's fades, its own samples: the last patch's, and the 1,000th's under the next.
    for (const int64_t k : {patches - 1, int64_t(1000)}) {
        std::vector<float> heard(2000);
        file->read(k * step + 4000, heard.size(), heard.data());
        EXPECT_TRUE(std::equal(heard.begin(), heard.end(), segment.begin() + 4000)) << "patch " << k;
    }
}

namespace {

// While set, every close(2) of a file under this folder takes 20 ms more: a disk that is slow to free
// a let-go scratch file's blocks, as ext4 is beside a writer that syncs.
std::atomic<bool> slowCloses{false};
char slowCloseFolder[4096] = {};

int processMappings() {
    std::ifstream maps("/proc/self/maps");
    int lines = 0;
    for (std::string line; std::getline(maps, line);) ++lines;
    return lines;
}

} // namespace

extern "C" int close(int fd) {
    using Call = int (*)(int);
    static const auto real = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "close"));
    if (slowCloses.load()) {
        char link[64], target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t length = ::readlink(link, target, sizeof target - 1);
        if (length > 0 && std::strncmp(target, slowCloseFolder, std::strlen(slowCloseFolder)) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return real(fd);
}

// The files a knob's patches let go give their mappings back at once, however slow the disk is to
// close them: each layered file maps each of its stretches, and the files let go queued behind
// slow closes held 6,500 mappings after these 300 patches (over 60,000 of the process's 65,530,
// vm.max_map_count, after 4,000 beside a writer that syncs, until a new mapping was refused). The
// last file's own are some 130.
TEST(BoardSwap, LetGoFilesGiveTheirMappingsBackWhileTheirClosesWait) {
    const std::filesystem::path folder = patchScratch("BoardSwapSlowCloses");
    std::snprintf(slowCloseFolder, sizeof slowCloseFolder, "%s", folder.c_str());
    constexpr int64_t step = 9000, length = 9600, patches = 300;
    const int64_t total = patches * step + 48000 * 60;
    std::shared_ptr<const SampleFile> file = SampleFile::Writer(folder, total).finish();
    const std::vector<float> segment = patchTone(length, 0.03);
    SampleFile::waitForReleases();
    const int start = processMappings();
    int most = start;
    slowCloses = true;
    for (int64_t k = 0; k < patches; ++k) {
        file = BoardSwap::patch(file, segment, k * step, total, 1920, folder);
        most = std::max(most, processMappings());
    }
    // What the last file holds (a mapping for each stretch and one for each layer's file), and the
    // few files let go that the unmapping has not reached yet.
    EXPECT_LE(most - start, 1500) << "mappings held at most";
    file.reset();
    SampleFile::waitForReleases();
    slowCloses = false;
    EXPECT_LE(processMappings() - start, 50) << "after every file is closed";
}

// A patch the disk refuses is never handed out, and what plays meanwhile reads as before.
TEST(BoardSwap, APatchTheDiskRefusesLeavesWhatPlays) {
    const std::filesystem::path folder = patchScratch("BoardSwapRefused");
    const std::vector<float> base = patchTone(600000, 0.01);
    const auto baseFile = SampleFile::of(folder, base);
    {
        const WriteBackSeam refused(folder, std::chrono::milliseconds(0), EIO);
        EXPECT_THROW(BoardSwap::patch(baseFile, patchTone(288000, 0.02), 48000, 600000, 1920, folder), std::system_error);
        EXPECT_GE(refused.calls(), 1);
    }
    std::vector<float> back(base.size());
    baseFile->read(0, back.size(), back.data());
    EXPECT_EQ(back, base);
}

namespace {

float printSample(int64_t at) { return 0.3f * float(std::sin(0.0123 * double(at % 510757))); }

// The track's last whole print, `total` samples: silence (holes of its file), or a tone all the way.
std::shared_ptr<const SampleFile> printOf(const std::filesystem::path& folder, int64_t total, bool audio) {
    SampleFile::Writer writer(folder, total);
    if (audio) {
        std::vector<float> block(size_t(1) << 16);
        for (int64_t at = 0; at < total; at += int64_t(block.size())) {
            for (size_t n = 0; n < block.size(); ++n) block[n] = printSample(at + int64_t(n));
            writer.write(at, block.data(), block.size());
        }
    }
    return writer.finish();
}

} // namespace

// Knob windows of 6 s landing anywhere on a long track, no whole print coming between them: each
// patch reads and writes a few times what the first one did, however far apart the windows are and
// however many came before (a merge took in everything between the windows it merged: 13 of 400
// patches on two hours read and wrote 1.8 GB, the first 2.3 MB), and what the track's files hold
// on the disk stays within the bound its header says. The samples are the patches' where they
// landed, the print's where none did.
TEST(BoardSwap, PatchesAnywhereOnALongTrackCostTheirWindows) {
    struct Case {
        const char* what;
        int64_t minutes;
        int patches;
        bool audio;
    };
    const Case cases[] = {
        {"two hours, the print silent", 120, 400, false},
        {"an hour of audio", 60, 65, true},
    };
    constexpr int64_t rate = 48000, length = 6 * rate;
    const std::vector<float> segment = patchTone(length, 0.031);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder = patchScratch("BoardSwapSpread");
        const int64_t total = c.minutes * 60 * rate;
        const int64_t bound = BoardSwap::mostScratchTracks * total * int64_t(sizeof(float));
        std::shared_ptr<const SampleFile> file = printOf(folder, total, c.audio);
        std::mt19937_64 places(182);
        std::uniform_int_distribution<int64_t> place(0, total - length);
        std::vector<int64_t> at;
        int64_t first = 0, worst = 0, most = 0;
        for (int k = 0; k < c.patches; ++k) {
            at.push_back(place(places));
            const int64_t before = bytesMoved();
            file = BoardSwap::patch(file, segment, at.back(), total, 1920, folder);
            const int64_t moved = bytesMoved() - before;
            if (k == 0) first = moved;
            worst = std::max(worst, moved);
            most = std::max(most, file->allocatedBytes());
        }
        EXPECT_GT(first, length * int64_t(sizeof(float)));
        EXPECT_LE(worst, 4 * first) << "bytes the costliest patch read and wrote, the first " << first;
        EXPECT_LE(most, bound) << "bytes on the disk";
        // The last patch whole between its fades; before the first, the print.
        std::vector<float> heard(size_t(length - 2 * 1920));
        file->read(at.back() + 1920, heard.size(), heard.data());
        EXPECT_TRUE(std::equal(heard.begin(), heard.end(), segment.begin() + 1920)) << "the last patch";
        const int64_t untouched = *std::min_element(at.begin(), at.end()) - 1000;
        float sample = -1;
        file->read(untouched, 1, &sample);
        EXPECT_EQ(sample, c.audio ? printSample(untouched) : 0.0f) << "before every patch";
        file.reset();
        SampleFile::waitForReleases();
        std::filesystem::remove_all(folder);
    }
}

namespace {

// While set, the first pwrite(2) to a file under `cancelFolder` cancels it after it is written: a
// newer edit of the track arriving while a patch is under way.
std::atomic<RenderCancel*> cancelOnWrite{nullptr};
char cancelFolder[4096] = {};

} // namespace

extern "C" ssize_t pwrite64(int fd, const void* bytes, size_t size, off64_t offset) {
    using Call = ssize_t (*)(int, const void*, size_t, off64_t);
    static const auto real = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "pwrite64"));
    const ssize_t done = real(fd, bytes, size, offset);
    if (cancelOnWrite.load()) {
        char link[64], target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = ::readlink(link, target, sizeof target - 1);
        if (n > 0 && std::strncmp(target, cancelFolder, std::strlen(cancelFolder)) == 0)
            if (RenderCancel* cancel = cancelOnWrite.exchange(nullptr)) cancel->cancel();
    }
    return done;
}

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset) {
    return pwrite64(fd, bytes, size, offset);
}

// A newer edit of the track stops a patch under way, merge and all, within a block: the patch
// throws the render's cancellation and leaves what plays as it was, and the newer edit's patch
// lands over the same file.
TEST(BoardSwap, ANewerEditStopsAPatchUnderWay) {
    const std::filesystem::path folder = patchScratch("BoardSwapCancelled");
    std::snprintf(cancelFolder, sizeof cancelFolder, "%s", folder.c_str());
    constexpr int64_t rate = 48000, total = 600 * rate, length = 20 * rate;
    const std::shared_ptr<const SampleFile> print = printOf(folder, total, true);
    // A long patch, then one that hides most of it: the next takes the first one's rest in with it.
    const std::vector<float> first = patchTone(length, 0.02), older = patchTone(length, 0.03),
                             newer = patchTone(length, 0.05);
    const auto playing = BoardSwap::patch(print, first, 100 * rate, total, 1920, folder);
    RenderCancel olderEdit;
    cancelOnWrite = &olderEdit;
    const int64_t before = bytesWritten();
    try {
        BoardSwap::patch(playing, older, 107 * rate, total, 1920, folder, &olderEdit);
        ADD_FAILURE() << "the patch went on";
    } catch (const BoardRenderError& stopped) {
        EXPECT_EQ(stopped.kind(), BoardRenderError::Kind::cancelled);
    }
    cancelOnWrite = nullptr;
    EXPECT_TRUE(olderEdit.isCancelled());
    EXPECT_LE(bytesWritten() - before, int64_t{1} << 18) << "one block of 65,536 samples of 27 s";
    float sample = 0;
    playing->read(110 * rate, 1, &sample);
    EXPECT_EQ(sample, first[size_t(10 * rate)]) << "what plays";

    RenderCancel newerEdit;
    const auto heard = BoardSwap::patch(playing, newer, 107 * rate, total, 1920, folder, &newerEdit);
    for (const int64_t second : {101, 110, 125}) {
        heard->read(second * rate, 1, &sample);
        EXPECT_EQ(sample, second < 107 ? first[size_t((second - 100) * rate)] : newer[size_t((second - 107) * rate)])
            << second << " s";
    }
}

TEST(RenderTickets, NewestWins) {
    RenderTickets t;
    const int a = t.begin(1), b = t.begin(1), c = t.begin(2);
    EXPECT_FALSE(t.isCurrent(a, 1));
    EXPECT_TRUE(t.isCurrent(b, 1));
    EXPECT_TRUE(t.isCurrent(c, 2));
    t.reset();
    EXPECT_FALSE(t.isCurrent(b, 1));
    EXPECT_GT(t.begin(1), c);

    RenderCancel cancel;
    EXPECT_FALSE(cancel.isCancelled());
    cancel.cancel();
    EXPECT_TRUE(cancel.isCancelled());
}
