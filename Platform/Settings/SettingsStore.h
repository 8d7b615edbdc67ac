#pragma once
// The user's settings, held in memory: a value set is readable at once and its `changed` notice
// comes at once, on the thread that set it. One writer thread of the store's own applies the changes
// to the settings file (Qt's format, Qt's place and keys) and syncs it to the disk, a few changes at a
// time: the sync waits for the disk, a good part of a second on a busy one, and every QSettings
// object of one file holds the file's one lock while it syncs, so nothing that must answer at once
// may read or write through QSettings while the writer works. Qt's writer makes the file's text, on
// a copy; the store renames it into place itself, so that every write of the file, the writer's and
// the quit's, lands in the order their changes were made or not at all.
//
// Reads and writes may come from any thread (the values sit behind a lock held only for the copy);
// `changed` is emitted on the thread that made the change. The file is read once, when the store is
// made: the application's store, `shared()`, is made before the first window shows. Only a regular
// file (or a link to one in the same folder) is opened as the settings file: a FIFO would hold the
// open for ever.
#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace Platform::Settings {

class SettingsStore : public QObject {
    Q_OBJECT
public:
    // The file's changes that reached the store before, and are not yet in the file.
    struct Changes {
        bool cleared = false;                               // every key went before `values`
        std::map<QString, std::optional<QVariant>> values;  // nullopt: the key was removed
        bool empty() const { return !cleared && values.empty(); }
        void add(Changes later);
    };

    // Reads `fileName` now. A file that is not a regular one, or that cannot be read, is moved aside
    // (`<name>.bad-<time>`) so that no write replaces it, and `problem()` says so; so is another
    // user's file that cannot be written, its values going on in a new file of the user's own. One
    // that cannot be moved aside is left as it is, and nothing is written.
    SettingsStore(const QString& fileName, QSettings::Format format, QObject* parent = nullptr);
    // Writes what is pending, then lets the writer go.
    ~SettingsStore() override;

    // The application's settings (QSettings' default file for the application's name), made on first
    // use; what is pending is written when the application object goes. Call it first on the GUI
    // thread once the application's names are set.
    static SettingsStore& shared();
    // The file QSettings' default constructor would use for the application's names, found without
    // opening it.
    static QString applicationFileName();

    QString fileName() const { return fileName_; }
    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    bool contains(const QString& key) const;
    // Sets, removes, clears: nothing happens (and nothing is announced) when nothing changes.
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    void clear();

    // Waits until every change made before the call is in the file and synced, or failed to be; true
    // when the file holds them all. The quit's last step, and tests that read the file.
    bool flush();
    // The quit's flush, in two halves so that a quit of several files starts every last write
    // before it waits for any: beginQuit writes what is not yet in the file, with what the writer has
    // on its way, and renames it into place on a thread of its own without waiting for the disk's
    // sync (the kernel finishes it after the process ends); quitBy waits for that until `deadline`.
    // True when the file holds every change made before beginQuit. Each write holds every value the
    // ones begun before it do, the writer's batches and earlier quits': one that comes to its rename
    // after a later one went into place (the writer's, its sync done only after the quit's rename) is
    // dropped, never renamed over it.
    void beginQuit();
    bool quitBy(std::chrono::steady_clock::time_point deadline);
    // Both halves, within `limit`.
    bool flushWithin(std::chrono::milliseconds limit);
    // What went wrong with the file, in words for the user with its cause, or empty; a later write
    // that succeeds clears a write's. What failed to be written stays pending and goes with the next
    // write.
    QString problem() const;

    // The writer lets changes gather until none came for `gathering`, or for `longestGathering` while
    // they keep coming (a slider held and moved), then writes them all at once.
    static constexpr std::chrono::milliseconds gathering{100};
    static constexpr std::chrono::milliseconds longestGathering{1000};
    // Run on the writer thread before each write of the file (tests slow or watch the writer with it).
    void setBeforeWrite(std::function<void()> hook);

signals:
    // A key's value changed in memory, on the thread that changed it.
    void changed(const QString& key);
    // `problem()` changed; emitted on the store's own thread.
    void problemChanged();

private:
    // Under `mutex_`.
    void queue(Changes changes);
    void writerLoop();
    bool write(const Changes& changes, quint64 number, QString* problem) const;

    const QString fileName_;
    const QSettings::Format format_;

    // One lock for the values and the writer's side, so that the changes reach the file in the order
    // their values took in memory: with a lock each, two threads setting one key could leave the
    // file holding the value memory no longer has. The writer holds it only to take the changes.
    // Behind it: the values, changes not yet taken, their count, the count written (or tried), how
    // far a flush waits for, whether the last write left something unsaved, and what went wrong
    // reading the file at the start and writing it last.
    mutable std::mutex mutex_;
    std::map<QString, QVariant> values_;
    std::condition_variable wake_, written_;
    Changes queued_, inFlight_;  // inFlight_: taken by the writer, not yet in the file
    quint64 queuedCount_ = 0, writtenCount_ = 0, flushTo_ = 0;
    bool unsaved_ = false, stopping_ = false;
    QString readProblem_, writeProblem_;
    std::function<void()> beforeWrite_;
    std::thread writer_;
    // Every write of the file, the writer's and the quit's, is numbered as its changes are taken
    // (`writesBegun_`, behind `mutex_`) and renamed into place in that order or not at all: `renames_`
    // knows the newest in place, and a write older than it is dropped at its rename. The quit's write
    // may outlive the store, on its own thread; so may what orders it.
    quint64 writesBegun_ = 0;
    struct Renames;
    const std::shared_ptr<Renames> renames_;
    // The newest quit write begun, its outcome.
    struct QuitWrite;
    std::shared_ptr<QuitWrite> quitWrite_;
};

}  // namespace Platform::Settings
