#include "Platform/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <pthread.h>

namespace Platform::Settings {

namespace {

// Moves a settings file that cannot be read out of the way, so that the next write does not replace
// what the user may still want from it; returns where it went, or empty when it could not be moved.
QString moveAside(const QString& fileName) {
    const QString aside =
        fileName + QStringLiteral(".bad-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return QFile::rename(fileName, aside) ? aside : QString();
}

}  // namespace

void SettingsStore::Changes::add(Changes later) {
    if (later.cleared) {
        cleared = true;
        values.clear();
    }
    for (auto& [key, value] : later.values) values.insert_or_assign(key, std::move(value));
}

SettingsStore::SettingsStore(const QString& fileName, QSettings::Format format, QObject* parent)
    : QObject(parent), fileName_(fileName), format_(format) {
    const QFileInfo info(fileName_);
    // A FIFO would hold the read forever and a folder cannot be written over: neither is read.
    bool readable = !info.exists() || info.isFile();
    if (readable) {
        QSettings file(fileName_, format_);
        readable = file.status() != QSettings::FormatError;
        if (readable)
            for (const QString& key : file.allKeys()) values_.emplace(key, file.value(key));
    }
    if (!readable) {
        const QString aside = moveAside(fileName_);
        readProblem_ = aside.isEmpty()
                       ? QStringLiteral("The settings file %1 could not be read, and could not be moved aside: "
                                        "the settings are kept until the studio quits, not written.")
                             .arg(fileName_)
                       : QStringLiteral("The settings file %1 could not be read: it was moved aside to %2, and "
                                        "the settings start from their defaults.")
                             .arg(fileName_, aside);
        // Unmovable: writing would fail or replace it; the values live in memory only.
        if (aside.isEmpty()) stopping_ = true;
    }
    if (!stopping_) writer_ = std::thread([this] { writerLoop(); });
}

SettingsStore::~SettingsStore() {
    flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

SettingsStore& SettingsStore::shared() {
    // Made once and left to the process's end: the application's post routine writes what is pending
    // while the application still stands, and the quit's own path flushes before it ends the process.
    static SettingsStore* store = [] {
        const QSettings application;
        auto* made = new SettingsStore(application.fileName(), application.format());
        qAddPostRoutine([] { shared().flush(); });
        return made;
    }();
    return *store;
}

QVariant SettingsStore::value(const QString& key, const QVariant& fallback) const {
    std::lock_guard lock(valuesMutex_);
    const auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

bool SettingsStore::contains(const QString& key) const {
    std::lock_guard lock(valuesMutex_);
    return values_.count(key) > 0;
}

void SettingsStore::setValue(const QString& key, const QVariant& value) {
    {
        std::lock_guard lock(valuesMutex_);
        const auto found = values_.find(key);
        if (found != values_.end() && found->second == value) return;
        values_.insert_or_assign(key, value);
    }
    Changes changes;
    changes.values.emplace(key, value);
    queue(std::move(changes));
    emit changed(key);
}

void SettingsStore::remove(const QString& key) {
    {
        std::lock_guard lock(valuesMutex_);
        if (values_.erase(key) == 0) return;
    }
    Changes changes;
    changes.values.emplace(key, std::nullopt);
    queue(std::move(changes));
    emit changed(key);
}

void SettingsStore::clear() {
    std::map<QString, QVariant> gone;
    {
        std::lock_guard lock(valuesMutex_);
        gone.swap(values_);
    }
    Changes changes;
    changes.cleared = true;
    queue(std::move(changes));
    for (const auto& entry : gone) emit changed(entry.first);
}

void SettingsStore::queue(Changes changes) {
    {
        std::lock_guard lock(mutex_);
        queued_.add(std::move(changes));
        ++queuedCount_;
    }
    wake_.notify_all();
}

bool SettingsStore::flush() {
    std::unique_lock lock(mutex_);
    if (!writer_.joinable()) return false;
    // What failed before is tried once more: the quit's flush is the last chance to keep it.
    if (unsaved_ && writtenCount_ == queuedCount_) ++queuedCount_;
    const quint64 target = queuedCount_;
    flushTo_ = std::max(flushTo_, target);
    wake_.notify_all();
    written_.wait(lock, [&] { return writtenCount_ >= target; });
    return !unsaved_;
}

QString SettingsStore::problem() const {
    std::lock_guard lock(mutex_);
    return writeProblem_.isEmpty() ? readProblem_ : writeProblem_;
}

void SettingsStore::setBeforeWrite(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    beforeWrite_ = std::move(hook);
}

void SettingsStore::writerLoop() {
    pthread_setname_np(pthread_self(), "oxb-settings");  // the settings' writer
    Changes unsaved;  // taken from the queue, not yet in the file
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || queuedCount_ > writtenCount_; });
        if (queuedCount_ == writtenCount_) return;  // stopping with nothing left
        // A slider dragged sends a change each step: they gather into one write when it rests, or one
        // a second while it moves, unless someone waits for them.
        const auto first = std::chrono::steady_clock::now();
        for (;;) {
            const quint64 seen = queuedCount_;
            const auto until = std::min(std::chrono::steady_clock::now() + gathering, first + longestGathering);
            const bool woken = wake_.wait_until(
                lock, until, [&] { return stopping_ || flushTo_ > writtenCount_ || queuedCount_ != seen; });
            if (!woken || stopping_ || flushTo_ > writtenCount_ || std::chrono::steady_clock::now() >= first + longestGathering)
                break;
        }
        const quint64 taken = queuedCount_;
        unsaved.add(std::exchange(queued_, Changes{}));
        const std::function<void()> hook = beforeWrite_;
        lock.unlock();

        if (hook) hook();
        QString problem;
        const bool ok = write(unsaved, &problem);
        if (ok) unsaved = Changes{};

        lock.lock();
        writtenCount_ = taken;
        unsaved_ = !ok;
        const bool problemChanged = problem != writeProblem_;
        writeProblem_ = problem;
        written_.notify_all();
        if (problemChanged) QMetaObject::invokeMethod(this, &SettingsStore::problemChanged, Qt::QueuedConnection);
    }
}

bool SettingsStore::write(const Changes& changes, QString* problem) const {
    QSettings file(fileName_, format_);
    if (changes.cleared) file.clear();
    for (const auto& [key, value] : changes.values) {
        if (value)
            file.setValue(key, *value);
        else
            file.remove(key);
    }
    file.sync();
    if (file.status() == QSettings::NoError) return true;
    *problem = QStringLiteral("The settings could not be written to %1: what changed is kept and written again "
                              "with the next change.")
                   .arg(fileName_);
    return false;
}

}  // namespace Platform::Settings
