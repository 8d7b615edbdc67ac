#pragma once
// The rows of a file dialog: the files and folders of one folder with their sizes and dates, listed on
// a thread of its own. The window's thread never opens, lists or looks at a file for it: on a busy
// disk each look takes its time there and the window goes on. Every answer comes back as a queued
// call on the window's thread; one for a folder left meanwhile is dropped. Paths are LocalPath's: a
// name that is not UTF-8 is listed, shown with the replacement mark, and its path keeps its bytes.
#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform::ViewKit {

enum class PathKind { missing, file, folder };

// Asks the listing thread what `path` is; `answer` runs on the window's thread while `context` lives.
void lookUpPath(const QString& path, QObject* context, std::function<void(PathKind)> answer);
// Places by name and folder, as `make` gives them on the listing thread (a place's folder may take a
// look at the disk to find, as the music folder's does); `answer` gets those that are folders.
using Places = QList<std::pair<QString, QString>>;
void lookUpPlaces(std::function<Places()> make, QObject* context, std::function<void(Places)> answer);

class FolderModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FolderModel(QObject* parent = nullptr);
    ~FolderModel() override;

    // Folders only, no files (a dialog that chooses folders).
    void setFoldersOnly(bool only);
    // Wildcard patterns ("*.wav") a file's whole name must match, case aside; none shows every file.
    void setPatterns(const QStringList& patterns);
    // Whether the forks a Mac or a file server leaves beside files are left out: the AppleDouble
    // files "._name" and the files of a folder ".AppleDouble" (netatalk's).
    void setForksLeftOut(bool leftOut);
    // The colour the rows' symbols are drawn in.
    void setSymbolColor(const QColor& color);
    // Whether names starting with a dot are shown.
    void setShowHidden(bool show);
    bool showsHidden() const { return showHidden_; }

    // Lists `folder`; when it is not a folder that can be read, `fallback` if given. Until the answer
    // the rows of the folder before stay.
    void go(const QString& folder, const QString& fallback = {});
    // The folder the rows are of; empty before the first answer.
    QString folder() const { return folder_; }
    bool isFolder(const QModelIndex& index) const;
    QString path(const QModelIndex& index) const;
    // The row whose name is `name`, or an invalid index.
    QModelIndex find(const QString& name) const;

    enum Column { nameColumn, sizeColumn, modifiedColumn, columns };
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    struct Entry {
        QString name;     // as LocalPath keeps it
        QString shown;    // as a person reads it
        QString size;     // "1.2 MB"; empty for a folder
        QString modified; // the date and time of its last change, as the locale writes them short
        bool folder = false;
    };

signals:
    // The rows are now those of `folder`.
    void shown(const QString& folder);
    // `folder` could not be listed (nor the fallback); the rows stay as they were.
    void refused(const QString& folder);

private:
    void filter();
    void listed(const QString& folder, std::vector<Entry> entries);

    bool foldersOnly_ = false;
    bool showHidden_ = false;
    bool forksLeftOut_ = false;
    QStringList patterns_;
    QColor symbolColor_;
    QIcon folderIcon_, fileIcon_;
    QString folder_;
    std::vector<Entry> all_;
    std::vector<const Entry*> rows_;
    // The newest request's number, shared with the listing thread, which gives up on an older one.
    std::shared_ptr<std::atomic<unsigned>> newest_;
};

} // namespace Platform::ViewKit
