#include "RuruvavOzed/Song/SampleFile.h"

#include "RuruvavOzed/Song/UnnamedFile.h"
#include "TrackerEngine/engine/te_engine.h"

#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace RuruvavOzed {

namespace {

[[noreturn]] void fail(int error, const char* what)
{
    throw std::system_error(error, std::generic_category(), what);
}

std::mutex scratchLock;
// Made once and never destroyed, like the pools that render into it: a render still running as a
// program returns from main (a test program, the command-line tools) asks for the folder after the
// static destructors would have freed it.
std::filesystem::path& scratchOverride()
{
    static auto* const folder = new std::filesystem::path;
    return *folder;
}

} // namespace

// Where every file with something to let go ends: threads of their own. Closing the last
// descriptor of an unnamed scratch file frees its blocks, which on ext4 (more so mounted with
// `discard`, or beside a writer that syncs) takes a fraction of a second for an hour of audio, and
// unmapping a long file is not free either; the last holder may be the window's thread (a render
// that landed too late, a track handed new audio) or the ring reader, neither of which may wait on
// the disk. A let-go file gives its mappings back first, on a thread that never waits on the disk,
// and its descriptor after, on another: the process has a few tens of thousands of mappings in all
// (vm.max_map_count) and a layered file holds one for each of its stretches, so files queued behind
// a slow close while a knob lays a patch a millisecond would otherwise hold them until a new
// mapping is refused. Made once and never ended: what is still queued when the process ends goes
// with it, as the kernel frees an unnamed file anyway.
class SampleFile::Releases {
public:
    static Releases& the()
    {
        static Releases* const releases = new Releases;
        return *releases;
    }

    void give(const SampleFile* file)
    {
        {
            std::lock_guard guard(lock_);
            unmapping_.push_back(const_cast<SampleFile*>(file));
        }
        wake_.notify_all();
    }

    void waitForAll()
    {
        std::unique_lock guard(lock_);
        done_.wait(guard, [this] { return idle(); });
    }

private:
    Releases()
    {
        std::thread([this] { giveMappingsBack(); }).detach();
        std::thread([this] { closeFiles(); }).detach();
    }

    bool idle() const { return unmapping_.empty() && closing_.empty() && busy_ == 0; }

    // Takes the front of `queue` once there is one, runs `step` on it unlocked, and wakes the waiters
    // when nothing is left anywhere.
    template <class Step>
    [[noreturn]] void serve(std::deque<SampleFile*>& queue, const Step& step)
    {
        std::unique_lock guard(lock_);
        for (;;) {
            wake_.wait(guard, [&queue] { return !queue.empty(); });
            SampleFile* file = queue.front();
            queue.pop_front();
            ++busy_;
            guard.unlock();
            step(file);
            guard.lock();
            --busy_;
            if (idle())
                done_.notify_all();
        }
    }

    void giveMappingsBack()
    {
        // "oxb-unmap": the let-go files' mappings.
        pthread_setname_np(pthread_self(), "oxb-unmap");
        serve(unmapping_, [this](SampleFile* file) {
            if (file->samples_)
                ::munmap(const_cast<float*>(file->samples_), std::size_t(file->length_) * sizeof(float));
            file->samples_ = nullptr;
            // A layered file has no descriptor: letting it go lets go of its layers, which come
            // back here.
            if (file->layered_) {
                delete file;
                return;
            }
            {
                std::lock_guard guard(lock_);
                closing_.push_back(file);
            }
            wake_.notify_all();
        });
    }

    void closeFiles()
    {
        // "oxb-release": the let-go files' descriptors, and what a file read through a source holds.
        pthread_setname_np(pthread_self(), "oxb-release");
        serve(closing_, [](SampleFile* file) { delete file; });
    }

    std::mutex lock_;
    std::condition_variable wake_, done_;
    std::deque<SampleFile*> unmapping_, closing_;
    int busy_ = 0;
};

std::shared_ptr<const SampleFile> SampleFile::owned(SampleFile* file)
{
    return std::shared_ptr<const SampleFile>(file, [](const SampleFile* last) { Releases::the().give(last); });
}

void SampleFile::waitForReleases()
{
    Releases::the().waitForAll();
}

// The source of a file read through one, and the lock that keeps its reads one at a time (the
// ring reader's, a mix's, an overview's).
struct SampleFile::Through {
    std::mutex lock;
    Source source;
};

SampleFile::Writer::Writer(const std::filesystem::path& folder, std::int64_t length)
    : length_(std::max<std::int64_t>(length, 0))
{
    fd_ = UnnamedFile::open(folder);
    if (fd_ < 0)
        fail(errno, "Cannot make a scratch file for the audio");
    if (::ftruncate(fd_, off_t(length_) * off_t(sizeof(float))) != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        fail(error, "Cannot make a scratch file for the audio");
    }
}

SampleFile::Writer::~Writer()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void SampleFile::Writer::write(std::int64_t at, const float* samples, std::size_t n)
{
    if (fd_ < 0)
        return;
    std::int64_t from = std::max<std::int64_t>(at, 0);
    const std::int64_t to = std::min<std::int64_t>(at + std::int64_t(n), length_);
    if (from >= to)
        return;
    UnnamedFile::writeAll(fd_, samples + (from - at), std::size_t(to - from) * sizeof(float),
                          off_t(from) * off_t(sizeof(float)), "Cannot write the audio's scratch file");
    const std::int64_t lowByte = from * std::int64_t(sizeof(float)), highByte = to * std::int64_t(sizeof(float));
    low_ = low_ < 0 ? lowByte : std::min(low_, lowByte);
    high_ = std::max(high_, highByte);
    written_ += highByte - lowByte;
    if (written_ >= stretchBytes)
        writeBehind();
}

void SampleFile::Writer::landGoing()
{
    // The wait's result carries the disk's write-back errors: a stretch the disk did not take
    // would read back as whatever the disk holds, so the file is refused rather than handed out.
    if (::sync_file_range(fd_, off_t(goingLow_), off_t(goingHigh_ - goingLow_),
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0)
        fail(errno, "Cannot write the audio's scratch file");
    ::posix_fadvise(fd_, off_t(goingLow_), off_t(goingHigh_ - goingLow_), POSIX_FADV_DONTNEED);
}

void SampleFile::Writer::writeBehind()
{
    if (goingLow_ >= 0)
        landGoing();
    if (::sync_file_range(fd_, off_t(low_), off_t(high_ - low_), SYNC_FILE_RANGE_WRITE) != 0)
        fail(errno, "Cannot write the audio's scratch file");
    goingLow_ = low_;
    goingHigh_ = high_;
    low_ = high_ = -1;
    written_ = 0;
}

std::shared_ptr<const SampleFile> SampleFile::Writer::finish()
{
    // A file that went out in stretches (a long render, off the window's thread) also sees its last
    // one land and leave the cache, so that a render that is done leaves nothing waiting for the disk
    // behind it; a short one (the window's) only starts the disk on what it wrote.
    const bool stretched = goingLow_ >= 0;
    if (fd_ >= 0 && written_ > 0)
        writeBehind();
    if (fd_ >= 0 && stretched)
        landGoing();
    const int fd = std::exchange(fd_, -1);
    if (fd < 0)
        fail(EBADF, "The audio's scratch file is already finished");
    return owned(new SampleFile(fd, length_));
}

SampleFile::SampleFile(int fd, std::int64_t length) : fd_(fd), length_(length)
{
    if (length_ == 0)
        return;
    void* mapped = ::mmap(nullptr, std::size_t(length_) * sizeof(float), PROT_READ, MAP_SHARED, fd_, 0);
    if (mapped == MAP_FAILED) {
        const int error = errno;
        ::close(fd_);
        fail(error, "Cannot map the audio's scratch file");
    }
    samples_ = static_cast<const float*>(mapped);
    // The song's audio, which the engine's keep of all the process maps lets go of again.
    te_note_audio_file(fd_);
}

SampleFile::SampleFile(std::vector<Stretch> stretches, std::int64_t length)
    : fd_(-1), layered_(true), stretches_(std::move(stretches)), length_(length)
{
    // Over a file read through a source there is nothing to map: it is read as that one is.
    const bool mappable = std::all_of(stretches_.begin(), stretches_.end(), [](const Stretch& s) { return s.file->fd_ >= 0; });
    if (length_ == 0 || !mappable)
        return;
    // One run of addresses for the whole file, silence until a stretch's file is mapped over its
    // part: a reader of data() sees one array, as with a file of its own.
    const std::size_t bytes = std::size_t(length_) * sizeof(float);
    void* whole = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (whole == MAP_FAILED)
        fail(errno, "Cannot map the audio's scratch file");
    for (const Stretch& s : stretches_) {
        // A stretch past its file's end stays silence; the file's last page reads as zeros past it.
        const std::int64_t end = std::min(s.to, s.file->size());
        if (end <= s.from)
            continue;
        void* at = static_cast<char*>(whole) + s.from * std::int64_t(sizeof(float));
        if (::mmap(at, std::size_t(end - s.from) * sizeof(float), PROT_READ, MAP_SHARED | MAP_FIXED, s.file->fd_,
                   off_t(s.from) * off_t(sizeof(float))) == MAP_FAILED) {
            const int error = errno;
            ::munmap(whole, bytes);
            fail(error, "Cannot map the audio's scratch file");
        }
    }
    samples_ = static_cast<const float*>(whole);
}

std::int64_t SampleFile::pageSamples()
{
    static const std::int64_t samples = std::int64_t(::sysconf(_SC_PAGESIZE)) / std::int64_t(sizeof(float));
    return samples;
}

std::vector<SampleFile::Stretch> SampleFile::stretches(const std::shared_ptr<const SampleFile>& self) const
{
    if (layered_ || length_ == 0)
        return stretches_;
    return {Stretch{0, length_, self}};
}

std::vector<SampleFile::Span> SampleFile::spans() const
{
    if (!layered_)
        return length_ > 0 ? std::vector<Span>{Span{0, length_, this}} : std::vector<Span>{};
    std::vector<Span> spans;
    for (const Stretch& s : stretches_)
        spans.push_back(Span{s.from, s.to, s.file.get()});
    return spans;
}

std::shared_ptr<const SampleFile> SampleFile::layered(std::shared_ptr<const SampleFile> base,
                                                      std::shared_ptr<const SampleFile> over, std::int64_t from,
                                                      std::int64_t to, std::int64_t length)
{
    length = std::max<std::int64_t>(length, 0);
    from = std::clamp<std::int64_t>(from, 0, length);
    to = std::clamp<std::int64_t>(to, from, length);
    if (from % pageSamples() != 0 || (to != length && to % pageSamples() != 0))
        throw std::invalid_argument("A layered stretch begins and ends on a page");
    if (over && over->layered_)
        throw std::invalid_argument("A layered stretch is read from a file that is not layered");
    std::vector<Stretch> kept;
    const auto keep = [&kept](std::int64_t a, std::int64_t b, const std::shared_ptr<const SampleFile>& file) {
        if (a >= b || !file)
            return;
        // Side by side in one file: one stretch, one mapping.
        if (!kept.empty() && kept.back().file == file && kept.back().to == a)
            kept.back().to = b;
        else
            kept.push_back(Stretch{a, b, file});
    };
    bool placed = false;
    for (const Stretch& s : base ? base->stretches(base) : std::vector<Stretch>{}) {
        if (!placed && s.from >= from) {
            keep(from, to, over);
            placed = true;
        }
        keep(s.from, std::min({s.to, from, length}), s.file);
        if (!placed && s.to > from) {
            keep(from, to, over);
            placed = true;
        }
        keep(std::max(s.from, to), std::min(s.to, length), s.file);
    }
    if (!placed)
        keep(from, to, over);
    return owned(new SampleFile(std::move(kept), length));
}

template <class Each>
void SampleFile::overStretches(std::int64_t at, std::int64_t end, const Each& each) const
{
    auto s = std::upper_bound(stretches_.begin(), stretches_.end(), at,
                              [](std::int64_t p, const Stretch& t) { return p < t.to; });
    for (; s != stretches_.end() && s->from < end; ++s)
        each(*s->file, std::max(at, s->from), std::min(end, s->to));
}

SampleFile::~SampleFile()
{
    if (samples_)
        ::munmap(const_cast<float*>(samples_), std::size_t(length_) * sizeof(float));
    if (fd_ >= 0) {
        te_forget_audio_file(fd_);
        ::close(fd_);
    }
}

std::shared_ptr<const SampleFile> SampleFile::none()
{
    static const std::shared_ptr<const SampleFile> empty(new SampleFile(-1, 0));
    return empty;
}

std::shared_ptr<const SampleFile> SampleFile::readingThrough(std::int64_t length, Source source)
{
    auto* file = new SampleFile(-1, 0);
    file->length_ = std::max<std::int64_t>(length, 0);
    file->through_ = std::make_unique<Through>();
    file->through_->source = std::move(source);
    // Its source may hold files of its own (the dry render a print reads, the takes' song).
    return owned(file);
}

std::shared_ptr<const SampleFile> SampleFile::of(const std::filesystem::path& folder, std::span<const float> samples)
{
    Writer writer(folder, std::int64_t(samples.size()));
    // Runs of silence stay holes, so a mostly silent track costs little disk.
    constexpr std::size_t block = 1 << 16;
    for (std::size_t at = 0; at < samples.size(); at += block) {
        const std::size_t n = std::min(block, samples.size() - at);
        const float* first = samples.data() + at;
        if (std::any_of(first, first + n, [](float s) { return s != 0.0f; }))
            writer.write(std::int64_t(at), first, n);
    }
    return writer.finish();
}

namespace {

// Under scratchLock.
void placeScratchFolderLocked()
{
    if (scratchOverride().empty()) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        scratchOverride() = std::filesystem::path(cache.toStdString()) / "scratch";
    }
}

} // namespace

void SampleFile::placeScratchFolder()
{
    std::lock_guard lock(scratchLock);
    placeScratchFolderLocked();
}

std::filesystem::path SampleFile::scratchFolder()
{
    std::lock_guard lock(scratchLock);
    placeScratchFolderLocked();
    std::error_code ignored;
    std::filesystem::create_directories(scratchOverride(), ignored);
    return scratchOverride();
}

void SampleFile::setScratchFolder(const std::filesystem::path& folder)
{
    std::lock_guard lock(scratchLock);
    scratchOverride() = folder;
}

void SampleFile::read(std::int64_t at, std::size_t n, float* out) const
{
    // A disk that fails under a finished file: the rest reads as silence.
    static_cast<void>(readOrError(at, n, out));
}

int SampleFile::readOrError(std::int64_t at, std::size_t n, float* out) const
{
    std::fill(out, out + n, 0.0f);
    const std::int64_t from = std::max<std::int64_t>(at, 0);
    const std::int64_t to = std::min<std::int64_t>(at + std::int64_t(n), length_);
    if (from >= to)
        return 0;
    if (through_) {
        const std::lock_guard hold(through_->lock);
        return through_->source(from, std::size_t(to - from), out + (from - at));
    }
    if (layered_) {
        int error = 0;
        overStretches(from, to, [&](const SampleFile& file, std::int64_t a, std::int64_t b) {
            const int e = file.readOrError(a, std::size_t(b - a), out + (a - at));
            error = error != 0 ? error : e;
        });
        return error;
    }
    // Through the file rather than the mapping: a pass over the whole track leaves its pages to
    // the page cache instead of mapping every one of them into the process.
    const std::size_t bytes = std::size_t(to - from) * sizeof(float);
    auto* into = reinterpret_cast<unsigned char*>(out + (from - at));
    const std::size_t got = UnnamedFile::readAll(fd_, into, bytes, off_t(from) * off_t(sizeof(float)));
    if (got == bytes)
        return 0;
    // A file shorter than its length is a file that lost its end: as much an error as EIO.
    const int error = errno != 0 ? errno : EIO;
    std::fill(into + got, into + bytes, 0);
    return error;
}

void SampleFile::prefetch(std::int64_t at, std::size_t n) const
{
    const std::int64_t from = std::max<std::int64_t>(at, 0);
    const std::int64_t to = std::min<std::int64_t>(at + std::int64_t(n), length_);
    if (layered_)
        overStretches(from, to, [](const SampleFile& file, std::int64_t a, std::int64_t b) {
            file.prefetch(a, std::size_t(b - a));
        });
    else if (fd_ >= 0 && from < to)
        ::posix_fadvise(fd_, off_t(from) * off_t(sizeof(float)), off_t(to - from) * off_t(sizeof(float)),
                        POSIX_FADV_WILLNEED);
}

std::int64_t SampleFile::allocatedBytes() const
{
    if (layered_) {
        std::set<const SampleFile*> files;
        std::int64_t bytes = 0;
        for (const Stretch& s : stretches_)
            if (files.insert(s.file.get()).second)
                bytes += s.file->allocatedBytes();
        return bytes;
    }
    struct stat status {};
    return fd_ >= 0 && ::fstat(fd_, &status) == 0 ? std::int64_t(status.st_blocks) * 512 : 0;
}

} // namespace RuruvavOzed
