#pragma once
// Mono float samples that live in an unnamed file of the run's scratch folder rather than in the
// process's memory (see TakeCache.h for why). A Writer lays samples at any position of a file of
// fixed length; what it never writes stays a hole of the sparse file and reads as silence without
// costing disk or memory. The finished file is mapped read-only and shared: its pages are the page
// cache's, which the kernel gives back when memory is short, so any reader of it may wait on the
// disk: the engine never reads one, only the rings its reader thread fills from it with ordinary
// reads (see te_engine.h). A finished file never changes; any thread reads it.
//
// A file can also be layered: another file's samples with a stretch of them read from a third file
// instead, so that a patch of a few seconds on a two-hour track writes those seconds and nothing
// else. The layers stay files of their own that never change; the layered file only says which
// file each stretch is read from, and maps them side by side so that its samples are one run as
// any file's are. It exists only once its patch is wholly written: a failed write leaves the file
// it would have patched as it was.
//
// Whichever thread lets go of a file last, its unmapping and its close happen on threads of the
// files' own: freeing a long scratch file's blocks waits on the disk, and the last holder is as
// often the window's thread or the ring reader as a worker.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace RuruvavOzed {

class SampleFile {
public:
    class Writer {
    public:
        /// A file of `length` samples of silence in `folder`. Throws std::system_error when no file
        /// can be made there.
        Writer(const std::filesystem::path& folder, std::int64_t length);
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

        /// Samples [at, at + n), cut to the file's length. Throws std::system_error when the disk refuses.
        /// What it wrote goes to the disk behind it, a stretch at a time, and out of the page cache
        /// once there: a render of hours of audio never fills memory (or a memory limit) with pages
        /// waiting for the disk, which the kernel would make room for by taking back the pages
        /// the ring reader is about to read for the engine.
        void write(std::int64_t at, const float* samples, std::size_t n);
        /// Maps the file; the writer is spent. Throws std::system_error when it cannot be mapped, or
        /// when the disk refused to take what was written (a write-back error, told by write too).
        /// A file longer than a stretch is on the disk and out of the cache when it returns.
        std::shared_ptr<const SampleFile> finish();

        /// Bytes written at a time before they go to the disk.
        static constexpr std::int64_t stretchBytes = std::int64_t{8} << 20;

    private:
        // Waits for the last stretch to be on the disk and drops it from the page cache, then
        // starts the disk on the one just written.
        void writeBehind();
        // Waits for the stretch on its way to land, throwing the disk's error, and drops it.
        void landGoing();

        int fd_ = -1;
        std::int64_t length_;
        std::int64_t written_ = 0;            // bytes since the last stretch went
        std::int64_t low_ = -1, high_ = -1;  // bytes written since then: [low_, high_)
        std::int64_t goingLow_ = -1, goingHigh_ = -1; // the stretch on its way to the disk
    };

    /// No samples, and no file behind them: one shared value.
    static std::shared_ptr<const SampleFile> none();
    /// What reads samples [at, at + n) into `out` (silence where it has none) for a file with no
    /// file of its own; 0, or the error number of a read that failed.
    using Source = std::function<int(std::int64_t at, std::size_t n, float* out)>;
    /// `length` samples that `source` reads, for a track heard straight from its takes where no
    /// scratch file can be made: the ring reader reads it as any other, a block at a time, and it
    /// never sits whole in memory. It has no mapping (data() is null, mapped() false). Its reads,
    /// from any thread, go through the source one at a time.
    static std::shared_ptr<const SampleFile> readingThrough(std::int64_t length, Source source);
    /// The samples, copied into a file of `folder`.
    static std::shared_ptr<const SampleFile> of(const std::filesystem::path& folder, std::span<const float> samples);
    /// `base`'s samples (null: silence) cut or padded with silence to `length`, with [from, to)
    /// read from `over` instead, a file holding them at those same positions (what it holds before
    /// `from` is never read). Nothing is copied. `from` is a multiple of pageSamples(), and `to` too
    /// unless it is `length`: the stretches are mapped a page at a time. Throws std::invalid_argument
    /// for a stretch that is not, std::system_error when the mapping cannot be made.
    static std::shared_ptr<const SampleFile> layered(std::shared_ptr<const SampleFile> base,
                                                     std::shared_ptr<const SampleFile> over, std::int64_t from,
                                                     std::int64_t to, std::int64_t length);
    /// The samples a page of memory holds: where a layered stretch may begin.
    static std::int64_t pageSamples();
    /// The folder of the run's scratch files: one on the disk of the studio's cache folder (never a
    /// memory-backed /tmp), made on first use. Tests point it elsewhere with setScratchFolder.
    static std::filesystem::path scratchFolder();
    static void setScratchFolder(const std::filesystem::path& folder);
    /// Looks up where the scratch folder goes (Qt's cache location, read from the application's
    /// names), without making it: to be called on the application's thread while it stands, before
    /// any render asks for the folder on another thread. A render still running as a program ends
    /// would otherwise ask Qt there while the application and Qt's statics are being taken apart.
    static void placeScratchFolder();
    /// Until every file let go so far is unmapped and closed. The last holder of a file never
    /// closes it itself: threads of the files' own do, whichever thread let go (see Releases).
    static void waitForReleases();

    ~SampleFile();
    SampleFile(const SampleFile&) = delete;
    SampleFile& operator=(const SampleFile&) = delete;

    std::int64_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    /// Null for an empty file. Reading it may wait on the disk: not on the audio thread.
    const float* data() const { return samples_; }
    std::span<const float> samples() const { return {samples_, mapped() ? std::size_t(length_) : 0}; }
    /// Whether data() and samples() hold the samples: false only for a file read through a source,
    /// or layered over one.
    bool mapped() const { return samples_ || length_ == 0; }
    /// Samples [at, at + n) into `out`, silence outside the file; read from the file, not the
    /// mapping, so a pass over a whole track does not map it into the process.
    void read(std::int64_t at, std::size_t n, float* out) const;
    /// As read, but says why the disk refused: 0, or the error number (what was not read is then
    /// silence in `out`).
    int readOrError(std::int64_t at, std::size_t n, float* out) const;
    /// Asks the disk for samples [at, at + n) ahead of a read, without waiting for them.
    void prefetch(std::int64_t at, std::size_t n) const;
    /// The stretches a layered file reads from other files; 1 for a file of its own.
    std::size_t layers() const { return layered_ ? stretches_.size() : 1; }
    /// Samples [from, to) read from `file` (itself for a file of its own), in order.
    struct Span {
        std::int64_t from;
        std::int64_t to;
        const SampleFile* file;
    };
    std::vector<Span> spans() const;
    /// Bytes of the file that hold data on the disk (holes count nothing); a layered file counts
    /// each of its layers' files once, whole.
    std::int64_t allocatedBytes() const;

private:
    // Samples [from, to) read from `file` at the same positions; what no stretch covers is silence.
    struct Stretch {
        std::int64_t from;
        std::int64_t to;
        std::shared_ptr<const SampleFile> file; // never a layered one
    };

    SampleFile(int fd, std::int64_t length);
    SampleFile(std::vector<Stretch> stretches, std::int64_t length);
    class Releases;
    // `file` shared, its end on the releases' thread.
    static std::shared_ptr<const SampleFile> owned(SampleFile* file);
    struct Through;
    // The stretches this file reads from: its own whole length for a file that is not layered.
    std::vector<Stretch> stretches(const std::shared_ptr<const SampleFile>& self) const;
    // Calls `each(stretch, from, to)` for the part [from, to) of every stretch within [at, end).
    template <class Each>
    void overStretches(std::int64_t at, std::int64_t end, const Each& each) const;

    int fd_;
    std::unique_ptr<Through> through_;
    bool layered_ = false;
    std::vector<Stretch> stretches_; // a layered file's, in order and apart
    std::int64_t length_;
    const float* samples_ = nullptr;
};

} // namespace RuruvavOzed
