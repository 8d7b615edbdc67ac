#include "OxbaneStudio/Model/Controller/SongOwner.h"

#include "OxbaneStudio/Model/Controller/Background.h"
#include "OxbaneStudio/Model/Controller/OrphanAudio.h"
#include "RuruvavOzed/Song/AtomicFile.h"

namespace OxbaneStudio {

using namespace RuruvavOzed;
namespace fs = std::filesystem;

void SongOwner::Hold::take()
{
    std::lock_guard guard(mutex);
    if (asked)
        return;
    asked = true;
    // A song just made is held from here on; should another studio have taken it in the moment since
    // it was made, this one still keeps it open.
    if (!lock.held())
        lock.take(folder);
}

void SongOwner::Hold::release(bool wait)
{
    // At the quit a write of the quit's own may still be taking the lock: the kernel drops it once
    // the process has ended, and no thread waits for that write's disk.
    std::unique_lock guard(mutex, std::defer_lock);
    if (wait)
        guard.lock();
    else if (!guard.try_lock())
        return;
    lock.release();
}

SongOwner::SongOwner(fs::path folder, std::optional<SongLock> lock, std::function<void(const Outcome&)> told,
                     std::function<void()> ended)
    : folder_(std::move(folder)), hold_(std::make_shared<Hold>()), onTold_(std::move(told)), onEnded_(std::move(ended)),
      answers_(std::make_unique<QObject>()), queue_([this](bool ok) { this->told(ok); })
{
    hold_->asked = lock.has_value();
    if (lock)
        hold_->lock = std::move(*lock);
    hold_->folder = folder_;
}

SongOwner::~SongOwner() = default;

std::optional<SongLock::Identity> SongOwner::identity() const
{
    if (releasing_)
        return releasingIdentity_;
    std::unique_lock guard(hold_->mutex, std::try_to_lock);
    return guard ? hold_->lock.identity() : std::nullopt;
}

void SongOwner::save(const SongDocument& document, bool sweep, bool always)
{
    std::string bytes;
    try {
        bytes = document.song.encode();
    } catch (const std::exception&) {
        bytes.clear();
    }
    // A song that song.json already holds as this studio wrote it is not written again: on a busy
    // disk a write and its rename take seconds, and a quit waits for them. Whether the file is still
    // the one written (no other program put another in its place) is the write's job to look, at the
    // file's identity rather than its bytes: on a slow disk that look alone kept the window waiting.
    bool held = false;
    const fs::path file = document.jsonURL();
    if (bytes.empty() || always) {
    } else if (!queue_.pending()) {
        held = written_ && written_->file == file && written_->bytes == bytes;
    } else if (newest_ && newest_->file == file && newest_->bytes == bytes) {
        std::lock_guard lock(newest_->mutex);
        // The write on its way holds the song: it will be the file. The sweep lists the audio folder,
        // which may sit on a slow disk: the write's job does it. A song whose lock is still to be
        // taken gets a write that takes it.
        if (!newest_->landed && !sweep && hold_->asked)
            return;
        held = true;
    }
    auto save = std::make_shared<Save>();
    save->file = file;
    save->bytes = std::move(bytes);
    newest_ = save;
    // A write given stands in for one of the queue not begun yet: a sweep leaves out the song's save
    // only when song.json holds the song as the sweep begins.
    queue_.start(write(document, save, hold_, seen_, held, sweep));
}

std::function<bool()> SongOwner::write(SongDocument document, std::shared_ptr<Save> save, std::shared_ptr<Hold> hold,
                                       std::shared_ptr<SongFilesSeen> seen, bool held, bool sweep)
{
    return [document = std::move(document), save = std::move(save), hold = std::move(hold), seen = std::move(seen),
            held, sweep] {
        hold->take();
        try {
            // What the owner knows it left is trusted: the file is looked at, not read back. Only a
            // file it does not know holds this song (the write before this one still on its way
            // beside the quit's, or landed with an earlier edit than the one this write stands in
            // for) is read to see whether it holds the song.
            bool saves = !held;
            if (held && !seen->jsonHolds(FileIdentity::look(save->file), save->bytes)) {
                try {
                    saves = AtomicFile::read(save->file) != save->bytes;
                } catch (const std::exception&) {
                    saves = true;
                }
            }
            std::optional<fs::path> movedAside;
            if (saves)
                movedAside = document.save(seen.get());
            std::lock_guard lock(save->mutex);
            save->movedAside = std::move(movedAside);
        } catch (const std::exception& error) {
            std::lock_guard lock(save->mutex);
            save->error = error.what();
            return false;
        }
        {
            std::lock_guard lock(save->mutex);
            save->landed = true;
        }
        if (sweep) {
            const fs::path audio = document.audioURL();
            for (const std::string& name : OrphanAudio::find(audio, document.song))
                OrphanAudio::trash(audio / name);
        }
        return true;
    };
}

void SongOwner::told(bool ok)
{
    Outcome outcome;
    {
        std::lock_guard lock(newest_->mutex);
        outcome.ok = ok;
        outcome.error = newest_->error;
        outcome.movedAside = newest_->movedAside;
        if (!ok || !newest_->landed || newest_->bytes.empty())
            written_.reset();
        else
            written_ = Written{newest_->file, newest_->bytes};
    }
    // Said before the lock can go: what a close's write came to is told while the song is still held.
    if (onTold_)
        onTold_(outcome);
    endIfDone();
}

void SongOwner::noteWritten(const fs::path& file, std::string bytes, std::optional<FileIdentity> seen)
{
    if (bytes.empty())
        written_.reset();
    else
        written_ = Written{file, std::move(bytes)};
    seen_->setJson(written_ ? seen : std::nullopt, written_ ? written_->bytes : std::string());
}

void SongOwner::close()
{
    closed_ = true;
    endIfDone();
}

void SongOwner::endIfDone()
{
    if (closed_ && !ended_ && !releasing_ && !quitting_ && !queue_.pending() && finishing.empty())
        letGo();
}

void SongOwner::letGo()
{
    releasingIdentity_ = identity();
    releasing_ = true;
    inBackground<bool>(
        answers_.get(), [hold = hold_] {
            hold->release(true);
            return true;
        },
        [this](bool) {
            if (!ended_)
                end(Lock::letGoNow);
        });
}

void SongOwner::whenEnded(std::function<void()> then)
{
    if (ended_)
        then();
    else
        whenEnded_.push_back(std::move(then));
}

void SongOwner::finish()
{
    queue_.finish();
    // Whoever waits here reads the song next: the lock is gone before this returns.
    if (closed_ && !ended_ && !quitting_ && !queue_.pending() && finishing.empty())
        end(Lock::letGoNow);
}

void SongOwner::beginQuit()
{
    quitting_ = true;
    closed_ = true;
    // A reopen that waited for this end would take the song again with nobody left to answer it.
    whenEnded_.clear();
    // On whichever thread sees the last write in place or failed: the writer's, the quit's own
    // writer's, or this one when nothing is left to write. A write still taking the lock holds it,
    // and the kernel lets it go after the process.
    queue_.beginQuit([hold = hold_] { hold->release(false); });
}

bool SongOwner::quitBy(std::chrono::steady_clock::time_point deadline)
{
    const bool inPlace = queue_.quitBy(deadline);
    if (!ended_)
        end(Lock::leftToTheWrite);
    return inPlace;
}

void SongOwner::end(Lock lock)
{
    ended_ = true;
    releasing_ = false;
    if (lock == Lock::letGoNow)
        hold_->release(true);
    for (const std::function<void()>& then : std::exchange(whenEnded_, {}))
        then();
    if (onEnded_)
        onEnded_();
}

} // namespace OxbaneStudio
