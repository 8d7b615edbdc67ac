#include "Platform/Settings/SettingsStore.h"

#include "Platform/Files/WholeFile.h"
#include "Platform/Settings/SettingsText.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <system_error>

#include <fcntl.h>
#include <pthread.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace Platform::Settings {

namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// The system's words for an error number, as the user reads them elsewhere ("Permission denied").
QString causeOf(int error) { return QString::fromStdString(std::generic_category().message(error)); }

// What stands where a settings file should be, looked at without opening it.
struct Found {
    enum Kind { missing, regular, other } kind = missing;
    QString path;   // what to open: the file, or the file a link beside it leads to
    QString cause;  // why it is not read, for `other`
    struct stat info {};
};

Found look(const QString& fileName) {
    Found found;
    found.path = fileName;
    if (::lstat(encoded(fileName).constData(), &found.info) != 0) {
        // A file standing in the folder's place: nothing to read, and the write says why it fails.
        if (errno == ENOENT || errno == ENOTDIR) return found;
        found.kind = Found::other;
        found.cause = causeOf(errno);
        return found;
    }
    if (S_ISLNK(found.info.st_mode)) {
        // Followed only to a regular file in the same folder: the file is the user's settings, not
        // what a link makes of them elsewhere.
        const QFileInfo link(fileName);
        const QString target = link.canonicalFilePath();
        if (target.isEmpty() || QFileInfo(target).absolutePath() != QFileInfo(link.absolutePath()).canonicalFilePath() ||
            ::stat(encoded(target).constData(), &found.info) != 0 || !S_ISREG(found.info.st_mode)) {
            found.kind = Found::other;
            found.cause = QStringLiteral("a link that does not lead to a file in its folder");
            return found;
        }
        found.path = target;
    }
    if (S_ISREG(found.info.st_mode)) {
        found.kind = Found::regular;
        return found;
    }
    found.kind = Found::other;
    found.cause = S_ISDIR(found.info.st_mode)    ? QStringLiteral("a folder, not a file")
                  : S_ISFIFO(found.info.st_mode) ? QStringLiteral("a FIFO, not a regular file")
                                                 : QStringLiteral("not a regular file");
    return found;
}

// A settings file larger than this is not the studio's: no setting it keeps comes near.
constexpr qint64 largestFile = 64 << 20;

// Why a regular file cannot be read, or empty when it can: opened the way Qt will open it, without
// waiting should it have turned into a FIFO meanwhile, and read whole into `text`.
QString readFailure(const QString& path, QByteArray* text) {
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return causeOf(errno);
    struct stat info {};
    QString cause;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        cause = QStringLiteral("not a regular file");
    else if (info.st_size > largestFile)
        cause = QStringLiteral("larger than %1 MB").arg(largestFile >> 20);
    char chunk[65536];
    while (cause.isEmpty()) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) cause = causeOf(errno);
        if (got <= 0) break;
        text->append(chunk, got);
        if (text->size() > largestFile) cause = QStringLiteral("larger than %1 MB").arg(largestFile >> 20);
    }
    ::close(fd);
    return cause;
}

// Whether every line of `text` is one Qt's INI reader takes: a section, a key with its value, a
// comment or nothing, split into lines as Qt splits them. Qt passes over any other line, and its next
// write of the file drops it, so a file with one (a binary, a file cut or written over by something
// else) is not read as settings. What a hand edit leaves and Qt reads whole is taken as Qt takes it: a
// byte-order mark before the first line, a `;` comment after a section or a value, a quoted value
// carried over several lines, a backslash carrying a value on.
bool inSettingsFormat(QByteArrayView text) {
    if (text.contains('\0')) return false;
    if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
    const auto space = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v'; };
    const auto lineEnd = [](char ch) { return ch == '\n' || ch == '\r'; };
    qsizetype at = 0;
    while (at < text.size()) {
        while (at < text.size() && space(text[at])) ++at;
        if (at == text.size()) break;
        if (text[at] == ';' || text[at] == '#') {
            while (at < text.size() && !lineEnd(text[at])) ++at;
            continue;
        }
        const qsizetype start = at;
        bool quoted = false, assigns = false;
        for (; at < text.size(); ++at) {
            const char ch = text[at];
            if (ch == '\\') {
                // The next character is the value's, a line's end included (\r\n or \n\r as one).
                if (at + 2 < text.size() && lineEnd(text[at + 1]) && lineEnd(text[at + 2]) && text[at + 1] != text[at + 2]) ++at;
                ++at;
            } else if (ch == '"') {
                quoted = !quoted;
            } else if (!quoted && (lineEnd(ch) || ch == ';')) {
                break;  // what follows a `;` is passed over as a comment
            } else if (!quoted && ch == '=') {
                assigns = true;
            }
        }
        const QByteArrayView line = text.sliced(start, std::min(at, text.size()) - start);
        if (line.startsWith('[') ? !line.contains(']') : !assigns) return false;
    }
    return true;
}

// About how many bytes a setting adds to the file, to find whether the disk has room for them.
qint64 bytesOf(const QString& key, const QVariant& value) {
    qint64 bytes = key.toUtf8().size() + 4;
    if (value.metaType() == QMetaType::fromType<QStringList>()) {
        for (const QString& item : value.toStringList()) bytes += item.toUtf8().size() + 4;
    } else if (value.canConvert<QString>()) {
        bytes += value.toString().toUtf8().size();
    } else {
        QByteArray encoded;
        QDataStream stream(&encoded, QIODevice::WriteOnly);
        stream << value;
        bytes += encoded.size();
    }
    return bytes;
}

// QSettings says only that a write failed: its cause is found by trying what the write needs, the
// file opened for writing, a folder that stands and takes new files, and room in it for the file
// with `adding` bytes more.
QString writeFailure(const QString& fileName, qint64 adding) {
    const QByteArray path = encoded(fileName);
    struct stat file {};
    const bool exists = ::stat(path.constData(), &file) == 0;
    if (exists) {
        const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return causeOf(errno);
        ::close(fd);
    }
    // The nearest folder that stands.
    QString folder = QFileInfo(fileName).absolutePath();
    struct stat info {};
    while (::stat(encoded(folder).constData(), &info) != 0) {
        if (errno != ENOENT) return causeOf(errno);
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder) return causeOf(ENOENT);
        folder = parent;
    }
    if (!S_ISDIR(info.st_mode)) return causeOf(ENOTDIR);
    if (::faccessat(AT_FDCWD, encoded(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0) return causeOf(errno);
    // Room: a file of the new file's size, written and flushed beside it as the write's own would be.
    const QByteArray filler(std::max<qint64>((exists ? file.st_size : 0) + adding, 1), '\0');
    QByteArray probe;
    const QString room = folder + QLatin1Char('/') + QFileInfo(fileName).fileName() + QStringLiteral(".room");
    if (const auto failure = Platform::Files::WholeFile::writeBeside(encoded(room), filler, {}, &probe))
        return causeOf(failure->error);
    ::unlink(probe.constData());
    return {};
}

// Moves what stands at a settings file's place (the entry itself, never what a link leads to) out
// of the way, so that no write replaces what the user may still want from it; returns where it
// went, or empty with `cause` set when it could not be moved.
QString moveAside(const QString& fileName, QString* cause) {
    const QString aside =
        fileName + QStringLiteral(".bad-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (::rename(encoded(fileName).constData(), encoded(aside).constData()) == 0) return aside;
    *cause = causeOf(errno);
    return {};
}

// Whether `folder` is a folder in memory (tmpfs) this user may write in: a file synced there never
// waits for a disk.
bool inMemory(const char* folder) {
    struct statfs fs {};
    return ::statfs(folder, &fs) == 0 && fs.f_type == TMPFS_MAGIC && ::access(folder, W_OK | X_OK) == 0;
}

// The one order of every write of the settings file, the writer's and the quit's: each write takes
// the next number as its changes are taken (under the store's lock, so numbers follow the values'
// order in memory) and holds every value the ones numbered before it do. A write that comes to its
// rename after a later one went into place is dropped, so an older batch still waiting for the
// disk's sync can never land over the quit's write in the moment before the process ends.
struct WriteOrder {
    std::mutex& mutex;
    quint64& renamed;  // the newest write in place
    quint64 write;     // this one
};

}  // namespace

void SettingsStore::Changes::add(Changes later) {
    if (later.cleared) {
        cleared = true;
        values.clear();
    }
    for (auto& [key, value] : later.values) values.insert_or_assign(key, std::move(value));
}

namespace {

// `file` with `changes` made and written; whether Qt wrote it.
bool applied(QSettings& file, const SettingsStore::Changes& changes) {
    if (changes.cleared) file.clear();
    for (const auto& [key, value] : changes.values) {
        if (value)
            file.setValue(key, *value);
        else
            file.remove(key);
    }
    file.sync();
    return file.status() == QSettings::NoError;
}

// Qt's own text of the settings file with `changes` made, into `bytes`: Qt's writer applies them to a
// copy of the file (reading what another studio on the same home wrote meanwhile, as it would in
// place) in a folder in memory, where its sync costs nothing, or else in the temporary folder. Qt's
// writer never writes the settings file itself: its rename, after a sync that may take seconds,
// would stand outside the one order of the file's writes.
bool qtsText(const Found& found, QSettings::Format format, const SettingsStore::Changes& changes, QByteArray* bytes) {
    const QString folder = inMemory("/dev/shm") ? QStringLiteral("/dev/shm") : QDir::tempPath();
    QTemporaryDir staging(folder + QStringLiteral("/oxb-settings-XXXXXX"));
    if (!staging.isValid()) return false;
    const QString staged = staging.filePath(QStringLiteral("settings"));
    // Judged as the file was at the start: what Qt would drop of it (another program's text written
    // over it since) is not written back as settings; a byte-order mark Qt reads whole, though it
    // calls the file broken.
    const bool ini = format == QSettings::NativeFormat || format == QSettings::IniFormat;
    if (found.kind == Found::regular) {
        QByteArray text;
        if (!readFailure(found.path, &text).isEmpty() || (ini && !inSettingsFormat(text))) return false;
        QFile copy(staged);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(text) != text.size() || !copy.flush()) return false;
    }
    {
        QSettings file(staged, format);
        if (!applied(file, changes) && !(ini && file.status() == QSettings::FormatError)) return false;
    }
    // Qt makes no file for settings that hold no key.
    QFile made(staged);
    if (!made.exists()) {
        bytes->clear();
        return true;
    }
    if (!made.open(QIODevice::ReadOnly)) return false;
    *bytes = made.readAll();
    return true;
}

// The settings file written in `order`: `whole`, the text of every value made in memory (see
// settingsText), when there is one, else Qt's text with `changes` made; synced before its rename
// when `sync`. A file the user made read-only is not replaced, as Qt's writer would not.
bool writeInOrder(const QString& fileName, QSettings::Format format, const SettingsStore::Changes& changes,
                  const std::optional<QByteArray>& whole, const WriteOrder& order, bool sync) {
    const Found found = look(fileName);
    if (found.kind == Found::other) return false;
    if (found.kind == Found::regular && ::faccessat(AT_FDCWD, encoded(found.path).constData(), W_OK, AT_EACCESS) != 0)
        return false;
    QByteArray bytes;
    if (whole)
        bytes = *whole;
    else if (!qtsText(found, format, changes, &bytes))
        return false;
    if (found.kind == Found::missing && !QDir().mkpath(QFileInfo(fileName).absolutePath())) return false;
    // Replaced whole, keeping who may read it, through a temporary file named as Qt names one (which
    // the next start sweeps). True too when a later write holding these values is in place first.
    using Platform::Files::WholeFile;
    WholeFile::How how{.readers = WholeFile::Readers::asReplaced, .flush = sync, .temporaries = WholeFile::Temporaries::qt};
    how.gate = [&order](const std::function<bool()>& rename) {
        std::lock_guard renaming(order.mutex);
        if (order.renamed >= order.write) return false;
        if (rename()) order.renamed = order.write;
        return true;
    };
    return !WholeFile::replace(encoded(found.path), bytes, how);
}

}  // namespace

struct SettingsStore::Renames {
    std::mutex mutex;
    quint64 renamed = 0;  // the newest write in place, by its number
};

SettingsStore::SettingsStore(const QString& fileName, QSettings::Format format, QObject* parent)
    : QObject(parent), fileName_(fileName), format_(format), renames_(std::make_shared<Renames>()) {
    const Found found = look(fileName_);
    QString unreadable = found.kind == Found::other ? found.cause : QString();
    QByteArray text;
    if (found.kind == Found::regular) unreadable = readFailure(found.path, &text);
    if (found.kind == Found::regular && unreadable.isEmpty()) {
        QSettings file(fileName_, format_);
        const bool ini = format_ == QSettings::NativeFormat || format_ == QSettings::IniFormat;
        // Qt calls a file with a byte-order mark broken, yet reads it whole: the INI formats are
        // judged by the lines alone.
        if (ini ? !inSettingsFormat(text) : file.status() == QSettings::FormatError)
            unreadable = QStringLiteral("not in the settings' format");
        else if (file.status() == QSettings::AccessError)
            unreadable = causeOf(EACCES);
        else
            for (const QString& key : file.allKeys()) values_.emplace(key, file.value(key));
    }
    // A file of another user (left by a run under sudo) that cannot be written: the user's folder
    // is theirs to keep it in, moved aside, and what it holds goes on in a file of their own.
    const bool othersFile = unreadable.isEmpty() && found.kind == Found::regular && found.info.st_uid != ::geteuid() &&
                            ::faccessat(AT_FDCWD, encoded(found.path).constData(), W_OK, AT_EACCESS) != 0;
    if (!unreadable.isEmpty() || othersFile) {
        QString unmovable;
        const QString aside = moveAside(fileName_, &unmovable);
        // The cause comes first and the paths after it: a message line too narrow for a path still
        // shows what went wrong.
        if (othersFile)
            readProblem_ = aside.isEmpty()
                           ? QStringLiteral("The settings file belongs to another user and cannot be written, and "
                                            "could not be moved aside (%2): the settings are kept until the studio "
                                            "quits, not written (%1).")
                                 .arg(fileName_, unmovable)
                           : QStringLiteral("The settings file belongs to another user and cannot be written: %1 "
                                            "was moved aside to %2, and its settings go on in a new file.")
                                 .arg(fileName_, aside);
        else
            readProblem_ = aside.isEmpty()
                           ? QStringLiteral("The settings file could not be read (%2), and could not be moved "
                                            "aside (%3): the settings are kept until the studio quits, not written (%1).")
                                 .arg(fileName_, unreadable, unmovable)
                           : QStringLiteral("The settings file could not be read (%2): %1 was moved aside to %3, "
                                            "and the settings start from their defaults.")
                                 .arg(fileName_, unreadable, aside);
        // Unmovable: writing would fail or replace it; the values live in memory only.
        if (aside.isEmpty()) stopping_ = true;
        if (!aside.isEmpty() && othersFile) {
            Changes all;
            all.cleared = true;
            for (const auto& [key, value] : values_) all.values.emplace(key, value);
            std::lock_guard lock(mutex_);
            queue(std::move(all));
        }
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
        auto* made = new SettingsStore(applicationFileName(), QSettings::defaultFormat());
        qAddPostRoutine([] { shared().flush(); });
        return made;
    }();
    return *store;
}

QString SettingsStore::applicationFileName() {
    // QSettings reads its files as it is made: for the application's names it opens the
    // application's file and the organization's beside it, and a FIFO at either would hold the
    // process before any check. One made for a name below the application's, which cannot stand
    // (a file inside what is the application's file, or a folder beside it at most), opens nothing
    // of the user's, and names the folder Qt keeps the application's file in (`setPath` and the
    // default format included): <folder>/<organization>/<application>/<probe>.<extension> for
    // <folder>/<organization>/<application>.<extension>.
    const QString organization = QCoreApplication::organizationName().isEmpty()
                                 ? QStringLiteral("Unknown Organization")
                                 : QCoreApplication::organizationName();
    const QString application = organization + u'/' + QCoreApplication::applicationName();
    static const QString probe = QStringLiteral("/.oxb-settings-name");
    const QString probeFile =
        QSettings(QSettings::defaultFormat(), QSettings::UserScope, application + probe, QString()).fileName();
    const QString extension = probeFile.mid(probeFile.lastIndexOf(u'.'));
    return probeFile.chopped(extension.size() + probe.size()) + extension;
}

QVariant SettingsStore::value(const QString& key, const QVariant& fallback) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

bool SettingsStore::contains(const QString& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) > 0;
}

void SettingsStore::setValue(const QString& key, const QVariant& value) {
    {
        std::lock_guard lock(mutex_);
        const auto found = values_.find(key);
        if (found != values_.end() && found->second == value) return;
        values_.insert_or_assign(key, value);
        Changes changes;
        changes.values.emplace(key, value);
        queue(std::move(changes));
    }
    wake_.notify_all();
    emit changed(key);
}

void SettingsStore::remove(const QString& key) {
    {
        std::lock_guard lock(mutex_);
        if (values_.erase(key) == 0) return;
        Changes changes;
        changes.values.emplace(key, std::nullopt);
        queue(std::move(changes));
    }
    wake_.notify_all();
    emit changed(key);
}

void SettingsStore::clear() {
    std::map<QString, QVariant> gone;
    {
        std::lock_guard lock(mutex_);
        gone.swap(values_);
        Changes changes;
        changes.cleared = true;
        queue(std::move(changes));
    }
    wake_.notify_all();
    for (const auto& entry : gone) emit changed(entry.first);
}

void SettingsStore::queue(Changes changes) {
    queued_.add(std::move(changes));
    ++queuedCount_;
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

struct SettingsStore::QuitWrite {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false, ok = false;
};

void SettingsStore::beginQuit() {
    Changes all;
    std::optional<QByteArray> whole;
    quint64 write = 0;
    {
        std::lock_guard lock(mutex_);
        if (!writer_.joinable() || (queued_.empty() && inFlight_.empty())) {
            quitWrite_.reset();
            return;
        }
        all = inFlight_;
        all.add(queued_);
        // Memory holds every value the file will: its text is made here, without Qt's writer and its sync.
        if (format_ == QSettings::NativeFormat || format_ == QSettings::IniFormat) whole = settingsText(values_);
        write = ++writesBegun_;
    }
    // The writer may be waiting for the disk's sync of an older batch: this write holds that batch
    // too, and goes into place without a sync; the older one, numbered before it, is dropped at its
    // rename should it come after this one's, in the moment before the process ends.
    auto outcome = std::make_shared<QuitWrite>();
    quitWrite_ = outcome;
    std::thread([outcome, renames = renames_, write, fileName = fileName_, format = format_, all = std::move(all),
                 whole = std::move(whole)] {
        pthread_setname_np(pthread_self(), "oxb-settings-q");  // the quit's write of the settings
        const bool ok =
            writeInOrder(fileName, format, all, whole, WriteOrder{renames->mutex, renames->renamed, write}, false);
        std::lock_guard lock(outcome->mutex);
        outcome->done = true;
        outcome->ok = ok;
        outcome->ended.notify_all();
    }).detach();
}

bool SettingsStore::quitBy(std::chrono::steady_clock::time_point deadline) {
    {
        std::lock_guard lock(mutex_);
        if (!writer_.joinable()) return false;
    }
    if (!quitWrite_) return true;
    const std::shared_ptr<QuitWrite> outcome = std::exchange(quitWrite_, nullptr);
    std::unique_lock lock(outcome->mutex);
    outcome->ended.wait_until(lock, deadline, [&] { return outcome->done; });
    return outcome->done && outcome->ok;
}

bool SettingsStore::flushWithin(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    beginQuit();
    return quitBy(deadline);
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
        inFlight_.add(std::exchange(queued_, Changes{}));
        const Changes unsaved = inFlight_;
        const quint64 number = ++writesBegun_;
        const std::function<void()> hook = beforeWrite_;
        lock.unlock();

        if (hook) hook();
        QString problem;
        const bool ok = write(unsaved, number, &problem);

        lock.lock();
        if (ok) inFlight_ = Changes{};
        writtenCount_ = taken;
        unsaved_ = !ok;
        const bool problemChanged = problem != writeProblem_;
        writeProblem_ = problem;
        written_.notify_all();
        if (problemChanged) QMetaObject::invokeMethod(this, &SettingsStore::problemChanged, Qt::QueuedConnection);
    }
}

bool SettingsStore::write(const Changes& changes, quint64 number, QString* problem) const {
    // Looked at again before each write: what took the file's place meanwhile is not replaced, nor
    // read through.
    const Found found = look(fileName_);
    QString cause = found.cause;
    if (found.kind != Found::other) {
        if (writeInOrder(fileName_, format_, changes, std::nullopt, WriteOrder{renames_->mutex, renames_->renamed, number},
                         true))
            return true;
        qint64 adding = 0;
        for (const auto& [key, value] : changes.values)
            if (value) adding += bytesOf(key, *value);
        cause = writeFailure(fileName_, adding);
    }
    const QString why = cause.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(cause);
    *problem = QStringLiteral("The settings could not be written%1 to %2: what changed is kept and written again with "
                              "the next change.")
                   .arg(why, fileName_);
    return false;
}

}  // namespace Platform::Settings
