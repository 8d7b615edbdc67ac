#include "VornAPIKit/Core/FileCredentialStore.h"

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Core/VornHouse.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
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
    JSONValue::Object object = readObject(path_).value_or(JSONValue::Object{});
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
    const int fd = ::mkstemp(temp.data());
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
