/*
 * Gives each file path a write queue of its own and reports how its newest write ended. `start`
 * wraps the write so that an exception becomes a stored reason and a false result; once the queue
 * tells the outcome, `File` hands that reason to `failed` and then runs what `afterWrites` left
 * waiting. A path's queue stays in `files_` for later writes.
 */
#include "RuruvavOzed/Song/QueuedFiles.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/QueuedWrites.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace RuruvavOzed {

namespace {

// Why a write failed. The quit may write it a second time beside the writer still on its way.
struct Why {
    std::mutex mutex;
    std::string text;

    void say(std::string reason)
    {
        std::lock_guard lock(mutex);
        text = std::move(reason);
    }
    std::string said()
    {
        std::lock_guard lock(mutex);
        return text;
    }
};

} // namespace

struct QueuedFiles::File {
    std::shared_ptr<Why> why; // the newest write's
    std::function<void(const std::string&)> failed;
    std::vector<std::function<void()>> waiting; // for the writes given to end
    // Declared last so that it is destroyed first: its destructor waits for the writing threads
    // while the members its callback uses still exist.
    QueuedWrites writes{[this](bool ok) {
        if (!ok && failed)
            failed(why->said());
        // The list is emptied before its callbacks run, so one that starts a new write and waits
        // for it adds to a fresh list, not to the one being walked.
        for (const auto& then : std::exchange(waiting, {}))
            then();
    }};
};

QueuedFiles::QueuedFiles() = default;

QueuedFiles::~QueuedFiles() = default;

QueuedFiles& QueuedFiles::shared()
{
    static QueuedFiles files;
    return files;
}

bool QueuedFiles::onItsThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void QueuedFiles::start(const std::filesystem::path& path, std::function<void()> write, std::function<void(const std::string&)> failed)
{
    auto& file = files_[path];
    if (!file)
        file = std::make_unique<File>();
    // A `Why` for each write, so that an older write failing late cannot replace the newest one's
    // reason.
    auto why = std::make_shared<Why>();
    file->why = why;
    file->failed = std::move(failed);
    file->writes.start([write = std::move(write), why] {
        try {
            write();
            return true;
        } catch (const std::exception& error) {
            why->say(AtomicFile::inWords(error));
        } catch (...) {
            why->say("unknown error");
        }
        return false;
    });
}

void QueuedFiles::afterWrites(const std::filesystem::path& path, std::function<void()> then)
{
    const auto file = files_.find(path);
    if (file == files_.end() || !file->second->writes.pending()) {
        then();
        return;
    }
    // Only the newest write's outcome is told, so a write started after this call but before that
    // moment delays `then` as well.
    file->second->waiting.push_back(std::move(then));
}

void QueuedFiles::finish()
{
    for (auto& [path, file] : files_)
        file->writes.finish();
}

void QueuedFiles::beginQuit()
{
    for (auto& [path, file] : files_)
        file->writes.beginQuit();
}

void QueuedFiles::quitBy(std::chrono::steady_clock::time_point deadline)
{
    // All files share one deadline: a slow file leaves less time for those after it.
    for (auto& [path, file] : files_)
        file->writes.quitBy(deadline);
}

void QueuedFiles::finishWithin(std::chrono::milliseconds limit)
{
    beginQuit();
    quitBy(std::chrono::steady_clock::now() + limit);
}

} // namespace RuruvavOzed
