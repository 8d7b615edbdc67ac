#include "Platform/ViewKit/FolderModel.h"

#include "Platform/Process/HandedOver.h"
#include "Platform/ViewKit/LocalPath.h"
#include "Platform/ViewKit/Symbols.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <condition_variable>
#include <deque>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Platform::ViewKit {

namespace {

// Answers go through an object of the window's thread that is never deleted, so that a posted answer
// never meets a receiver being taken apart; each answer then checks that its dialog still stands.
QObject& answers() {
    static QObject* const receiver = new QObject;
    return *receiver;
}

// One thread for every dialog's looks at the disk, in the order they were asked. It is never joined
// nor deleted: a look stuck on a hung disk holds no one. At the application's end (its post routine,
// on the window's thread) it takes no job more and lets no answer out, without waiting for the look
// under way: that look ends on its own (a listing at its next entry), its answer is dropped, and the
// thread then sleeps for good on its own lock, which it no longer holds, touching nothing of what
// the end takes apart (the application its answers would be posted through).
class ListingThread {
public:
    static ListingThread& shared() {
        static ListingThread* const thread = new ListingThread;
        return *thread;
    }

    void post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            if (closed_)
                return;
            jobs_.push_back(std::move(job));
        }
        ready_.notify_one();
    }

    // Whether the application has ended: a listing under way gives up at its next entry.
    bool ended() const { return ended_.load(std::memory_order_relaxed); }

    // Posts `f` to the window's thread unless the application has ended; under the lock, so that an
    // answer is either posted before the end's post routine or not at all.
    template <class F> void answer(F&& f) {
        std::lock_guard lock(mutex_);
        if (!closed_)
            QMetaObject::invokeMethod(&answers(), Platform::Process::handedOver(std::forward<F>(f)),
                                      Qt::QueuedConnection);
    }

private:
    ListingThread() {
        // Made on the window's thread while the application stands (a dialog's first look).
        qAddPostRoutine([] { shared().close(); });
        std::thread([this] {
            // "oxb-folders": the file dialogs' listing thread.
            pthread_setname_np(pthread_self(), "oxb-folders");
            std::unique_lock lock(mutex_);
            for (;;) {
                ready_.wait(lock, [this] { return closed_ || !jobs_.empty(); });
                if (closed_)
                    break;
                std::function<void()> job = std::move(jobs_.front());
                jobs_.pop_front();
                lock.unlock();
                job();
                job = nullptr;
                lock.lock();
            }
            // Ended: sleeps for good, the lock let go while it waits (a wait whose condition already
            // holds would return at once and spin, holding the lock, which post and answer then wait
            // on). It never returns, so no thread end of its own runs into the process's exit.
            for (;;)
                ready_.wait(lock);
        }).detach();
    }

    // The application's end: no job more, no answer more. The jobs not begun are destroyed here,
    // on the thread that made them, outside the lock.
    void close() {
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
            ended_ = true;
            dropped.swap(jobs_);
        }
        ready_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    bool closed_ = false;
    std::atomic<bool> ended_{false}; // closed_, read without the lock
};

template <class F> void answer(F&& f) {
    ListingThread::shared().answer(std::forward<F>(f));
}

// By the path's own bytes: Qt's own look (QFileInfo) would read a name that is not UTF-8 as another.
PathKind kindOf(const QString& path) {
    struct stat info {};
    if (::stat(LocalPath::bytes(path).constData(), &info) != 0)
        return PathKind::missing;
    return S_ISDIR(info.st_mode) ? PathKind::folder : PathKind::file;
}

// Names in the order a person sorts them: a run of digits by its value ("Take 2" before "Take 10"),
// the rest by the collator, case aside. QCollator's own numeric mode is not there in every locale (not
// in the C locale a machine without a language set runs in).
int countingOrder(const QString& a, const QString& b)
{
    thread_local QCollator collator = [] {
        QCollator made;
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i, endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            // By value: leading zeros aside, the longer run is the greater, then digit by digit.
            QStringView digitsA = QStringView(a).mid(i, endA - i), digitsB = QStringView(b).mid(j, endB - j);
            while (digitsA.size() > 1 && digitsA.front() == u'0')
                digitsA = digitsA.mid(1);
            while (digitsB.size() > 1 && digitsB.front() == u'0')
                digitsB = digitsB.mid(1);
            if (digitsA.size() != digitsB.size())
                return digitsA.size() < digitsB.size() ? -1 : 1;
            if (const int c = digitsA.compare(digitsB); c != 0)
                return c;
            i = endA;
            j = endB;
            continue;
        }
        qsizetype endA = i, endB = j;
        while (endA < a.size() && !a[endA].isDigit())
            ++endA;
        while (endB < b.size() && !b[endB].isDigit())
            ++endB;
        if (const int c = collator.compare(QStringView(a).mid(i, endA - i), QStringView(b).mid(j, endB - j)); c != 0)
            return c;
        i = endA;
        j = endB;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return collator.compare(a, b);
}

// The folder's entries, folders first and each group in the order a person sorts names (numbers by
// value, case aside), each with its size and date written out here, off the window's thread. The
// names come from the listing as bytes (Qt's own listing leaves out a name that is not UTF-8), and
// a link is shown as what it leads to. None when it is not a folder that can be read, or when a
// newer request came meanwhile or the application ended.
std::optional<std::vector<FolderModel::Entry>> listingOf(const QString& folder, unsigned request,
                                                         const std::atomic<unsigned>& newest) {
    DIR* const listing = ::opendir(LocalPath::bytes(folder).constData());
    if (!listing)
        return std::nullopt;
    const int at = ::dirfd(listing);
    const QLocale locale;
    std::vector<FolderModel::Entry> entries;
    while (const dirent* found = ::readdir(listing)) {
        if (newest.load() != request || ListingThread::shared().ended()) {
            ::closedir(listing);
            return std::nullopt;
        }
        const QByteArray raw(found->d_name);
        if (raw == "." || raw == "..")
            continue;
        struct stat info {};
        if (::fstatat(at, found->d_name, &info, 0) != 0 && ::fstatat(at, found->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone since the listing named it
        FolderModel::Entry entry;
        entry.name = LocalPath::fromBytes(raw);
        entry.shown = LocalPath::shown(entry.name);
        entry.folder = S_ISDIR(info.st_mode);
        if (!entry.folder)
            entry.size = locale.formattedDataSize(qint64(info.st_size), 1, QLocale::DataSizeSIFormat);
        entry.modified = locale.toString(
            QDateTime::fromSecsSinceEpoch(qint64(info.st_mtim.tv_sec)), QLocale::ShortFormat);
        entries.push_back(std::move(entry));
    }
    ::closedir(listing);
    std::sort(entries.begin(), entries.end(), [](const FolderModel::Entry& a, const FolderModel::Entry& b) {
        if (a.folder != b.folder)
            return a.folder;
        return countingOrder(a.shown, b.shown) < 0;
    });
    return entries;
}

} // namespace

void lookUpPath(const QString& path, QObject* context, std::function<void(PathKind)> then) {
    answers(); // made on the window's thread, before the answer needs it
    ListingThread::shared().post([path, context = QPointer<QObject>(context), then = std::move(then)] {
        const PathKind kind = kindOf(path);
        answer([context, then, kind] {
            if (context)
                then(kind);
        });
    });
}

void lookUpPlaces(std::function<Places()> make, QObject* context, std::function<void(Places)> then) {
    answers(); // made on the window's thread, before the answer needs it
    ListingThread::shared().post([make = std::move(make), context = QPointer<QObject>(context), then = std::move(then)] {
        Places folders;
        for (const auto& place : make())
            if (kindOf(place.second) == PathKind::folder)
                folders << place;
        answer([context, then, folders] {
            if (context)
                then(folders);
        });
    });
}

FolderModel::FolderModel(QObject* parent)
    : QAbstractTableModel(parent), newest_(std::make_shared<std::atomic<unsigned>>(0)) {
    answers(); // made on the window's thread, before any answer needs it
    setSymbolColor(Qt::black);
}

FolderModel::~FolderModel() {
    // A listing under way gives up at its next entry.
    ++*newest_;
}

void FolderModel::setFoldersOnly(bool only) {
    foldersOnly_ = only;
    filter();
}

void FolderModel::setPatterns(const QStringList& patterns) {
    patterns_ = patterns;
    filter();
}

void FolderModel::setShowHidden(bool show) {
    showHidden_ = show;
    filter();
}

void FolderModel::setForksLeftOut(bool leftOut) {
    forksLeftOut_ = leftOut;
    filter();
}

void FolderModel::setSymbolColor(const QColor& color) {
    if (color == symbolColor_)
        return;
    symbolColor_ = color;
    // The symbols come from the library's own resource, in memory: no icon theme is asked.
    folderIcon_ = QIcon(Symbols::pixmap(QStringLiteral("folder"), 16, color, 2.0));
    fileIcon_ = QIcon(Symbols::pixmap(QStringLiteral("doc"), 16, color, 2.0));
    if (!rows_.empty())
        emit dataChanged(index(0, nameColumn), index(int(rows_.size()) - 1, nameColumn), {Qt::DecorationRole});
}

void FolderModel::go(const QString& folder, const QString& fallback) {
    const unsigned request = ++*newest_;
    ListingThread::shared().post(
        [folder, fallback, request, newest = newest_, self = QPointer<FolderModel>(this)] {
            QString listed = folder;
            auto entries = listingOf(folder, request, *newest);
            if (!entries && !fallback.isEmpty() && newest->load() == request) {
                listed = fallback;
                entries = listingOf(fallback, request, *newest);
            }
            if (newest->load() != request)
                return;
            answer([self, request, newest, folder, listed, entries = std::move(entries)]() mutable {
                if (!self || newest->load() != request)
                    return;
                if (entries)
                    self->listed(QDir::cleanPath(listed), std::move(*entries));
                else
                    emit self->refused(folder);
            });
        });
}

void FolderModel::listed(const QString& folder, std::vector<Entry> entries) {
    beginResetModel();
    folder_ = folder;
    all_ = std::move(entries);
    rows_.clear();
    endResetModel();
    filter();
    emit shown(folder_);
}

void FolderModel::filter() {
    // Each pattern matches the whole name, as the portal's globs do: "*.wav" is not take.wav.bak.
    std::vector<QRegularExpression> matches;
    for (const QString& pattern : patterns_)
        matches.emplace_back(QRegularExpression::wildcardToRegularExpression(pattern),
                             QRegularExpression::CaseInsensitiveOption);
    // By their names, as the Mac's own tools and Samba's veto of them tell them: a folder's listing
    // reads no file's header.
    const bool inForksFolder = QStringView(folder_).mid(folder_.lastIndexOf(u'/') + 1) == QLatin1String(".AppleDouble");
    std::vector<const Entry*> rows;
    for (const Entry& entry : all_) {
        if (!showHidden_ && entry.name.startsWith(u'.'))
            continue;
        if (forksLeftOut_ && !entry.folder && (inForksFolder || entry.name.startsWith(QLatin1String("._"))))
            continue;
        bool shown = entry.folder;
        if (!entry.folder && !foldersOnly_)
            shown = matches.empty() ||
                    std::any_of(matches.begin(), matches.end(),
                                [&](const QRegularExpression& m) { return m.match(entry.shown).hasMatch(); });
        if (shown)
            rows.push_back(&entry);
    }
    if (rows == rows_)
        return;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

bool FolderModel::isFolder(const QModelIndex& index) const {
    return index.isValid() && index.row() < int(rows_.size()) && rows_[size_t(index.row())]->folder;
}

QString FolderModel::path(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    return folder_ == QLatin1String("/") ? folder_ + rows_[size_t(index.row())]->name
                                         : folder_ + u'/' + rows_[size_t(index.row())]->name;
}

QModelIndex FolderModel::find(const QString& name) const {
    for (size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row]->name == name)
            return index(int(row), nameColumn);
    return {};
}

int FolderModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int FolderModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns;
}

QVariant FolderModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const Entry& entry = *rows_[size_t(index.row())];
    switch (index.column()) {
    case nameColumn:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return entry.shown;
        if (role == Qt::DecorationRole)
            return entry.folder ? folderIcon_ : fileIcon_;
        return {};
    case sizeColumn:
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ? QVariant(entry.size) : QVariant();
    case modifiedColumn:
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ? QVariant(entry.modified) : QVariant();
    default:
        return {};
    }
}

QVariant FolderModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case nameColumn:
        return QStringLiteral("Name");
    case sizeColumn:
        return QStringLiteral("Size");
    case modifiedColumn:
        return QStringLiteral("Modified");
    default:
        return {};
    }
}

} // namespace Platform::ViewKit
