#include "VornAPIKit/Core/FileCredentialStore.h"

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Core/VornHouse.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VornAPIKit {

namespace {

std::optional<JSONValue::Object> readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        return JSONValue::parse(file.readAll()).objectValue();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// Moves a file that cannot be read as the store's object out of the way of the next save, to
// "<name>.bad-<UTC time>", so that what else it held is not lost. False when it cannot be moved.
bool moveAside(const QString &path)
{
    const QByteArray from = QFile::encodeName(path);
    const QString base = path + QStringLiteral(".bad-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmssZ"));
    for (int counter = 1; counter < 1000; ++counter) {
        const QByteArray to = QFile::encodeName(counter == 1 ? base : base + u'-' + QString::number(counter));
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The temporary files of saves that never finished (the process died between creating one and
// renaming it): a writer holds a lock on its temporary file, so one that can be locked is stale.
void removeStaleTemporaries(const QFileInfo &target)
{
    const QDir folder = target.absoluteDir();
    const QStringList names = folder.entryList({u'.' + target.fileName() + QStringLiteral(".??????")},
                                               QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

// Creates the missing folders of `folder`, each one the owner's only.
bool makeFolders(const QString &folder)
{
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString current;
    for (const QString &part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        current += u'/' + part;
        const QByteArray native = QFile::encodeName(current);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(absolute).isDir();
}

} // namespace

FileCredentialStore::FileCredentialStore(QString path) : path_(std::move(path)) {}

QString FileCredentialStore::vornspaceCLIDefault()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + u'/' + VornHouse::folderName() + QStringLiteral("/credentials.json");
}

std::optional<VornTokens> FileCredentialStore::load()
{
    std::lock_guard guard(lock_);
    if (!swept_) {
        swept_ = true;
        removeStaleTemporaries(QFileInfo(path_));
    }
    return loadLocked();
}

std::optional<VornTokens> FileCredentialStore::loadLocked() const
{
    const auto object = readObject(path_);
    if (!object)
        return std::nullopt;
    auto text = [&](const char *key) -> std::optional<QString> {
        auto it = object->find(QString::fromLatin1(key));
        return it == object->end() ? std::nullopt : it->second.stringValue();
    };
    const auto access = text("access_token");
    const auto refresh = text("refresh_token");
    if (!access || !refresh || access->isEmpty() || refresh->isEmpty())
        return std::nullopt;
    int64_t expiresAt = 0;
    if (auto it = object->find(QStringLiteral("expires_at")); it != object->end())
        expiresAt = it->second.intValue().value_or(0);
    return VornTokens{*access, *refresh, expiresAt};
}

void FileCredentialStore::save(const VornTokens &tokens) { saveReporting(tokens); }

CredentialSaveResult FileCredentialStore::saveReporting(const VornTokens &tokens)
{
    std::lock_guard guard(lock_);
    swept_ = true;
    removeStaleTemporaries(QFileInfo(path_));
    std::optional<JSONValue::Object> existing = readObject(path_);
    // A file that is there but unreadable (not JSON, not an object, nested past the limit) is kept
    // aside rather than replaced by a file holding only the tokens.
    if (!existing && QFileInfo::exists(path_) && !moveAside(path_))
        return CredentialSaveResult::failed(QFileDevice::RenameError);
    JSONValue::Object object = existing.value_or(JSONValue::Object{});
    object[QStringLiteral("access_token")] = JSONValue(tokens.accessToken);
    object[QStringLiteral("refresh_token")] = JSONValue(tokens.refreshToken);
    object[QStringLiteral("expires_at")] = JSONValue(tokens.expiresAt);
    if (!makeFolders(QFileInfo(path_).absolutePath()))
        return CredentialSaveResult::failed(QFileDevice::OpenError);
    return writeLocked(JSONValue(object).data());
}

void FileCredentialStore::clear()
{
    std::lock_guard guard(lock_);
    auto object = readObject(path_);
    if (!object)
        return;
    (*object)[QStringLiteral("access_token")] = JSONValue(QString());
    (*object)[QStringLiteral("refresh_token")] = JSONValue(QString());
    (*object)[QStringLiteral("expires_at")] = JSONValue(0);
    writeLocked(JSONValue(*object).data());
}

CredentialSaveResult FileCredentialStore::writeLocked(const QByteArray &bytes) const
{
    // A temporary file beside the target, created 0600 before any secret is in it, then renamed
    // over the target: a reader (the command-line tool too) never sees half a file.
    const QFileInfo target(path_);
    QByteArray temp = QFile::encodeName(target.absolutePath() + u'/' + u'.' + target.fileName() + QStringLiteral(".XXXXXX"));
    int fd = -1;
    for (int attempt = 0; attempt < 10 && fd < 0; ++attempt) {
        temp = QFile::encodeName(target.absolutePath() + u'/' + u'.' + target.fileName() + QStringLiteral(".XXXXXX"));
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            return CredentialSaveResult::failed(QFileDevice::OpenError);
        // The lock marks the file as in use until it is renamed (or this process dies). A sweeper
        // that locked it first has removed it: start again with a new one.
        struct stat info {};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &info) != 0 || info.st_nlink == 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        return CredentialSaveResult::failed(QFileDevice::OpenError);
    ::fchmod(fd, 0600);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.constData());
            return CredentialSaveResult::failed(QFileDevice::WriteError);
        }
        written += n;
    }
    const int synced = ::fsync(fd);
    const int closed = ::close(fd);
    if (synced != 0 || closed != 0) {
        ::unlink(temp.constData());
        return CredentialSaveResult::failed(QFileDevice::WriteError);
    }
    if (::rename(temp.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        ::unlink(temp.constData());
        return CredentialSaveResult::failed(QFileDevice::RenameError);
    }
    return CredentialSaveResult::saved();
}

} // namespace VornAPIKit
