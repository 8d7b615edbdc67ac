#include "OxbaneStudio/Model/Zorlo/VornChatAttachmentReader.h"
#include "OxbaneStudio/Model/Controller/Workers.h"

#include <QFile>
#include <QFileInfo>
#include "Platform/Process/OnPool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OxbaneStudio {

namespace {

// Drops a character that the read limit cut in two, so text cut at the limit is still UTF-8.
QByteArray withoutCutCharacter(QByteArray bytes)
{
    qsizetype back = 0;
    while (back < 4 && back < bytes.size() && (uchar(bytes.at(bytes.size() - 1 - back)) & 0xC0) == 0x80)
        ++back;
    if (back < bytes.size()) {
        const uchar lead = uchar(bytes.at(bytes.size() - 1 - back));
        const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length > back + 1)
            bytes.chop(back + 1);
    }
    return bytes;
}

} // namespace

std::optional<VornChatAttachment> VornChatAttachmentReader::readOne(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    // The path's bytes as the address holds them: decoded (toLocalFile) a name that is not UTF-8
    // would become another, and the file picked would not be the one read.
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // stat before any open: opening a FIFO would wait for a writer that never comes, and a device's
    // open may do something. Opened then without waiting, and kept only when what was opened is
    // still a regular file.
    struct stat status {};
    if (::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // As a person reads it: a byte that is not UTF-8 shown as the replacement mark.
    const QString name = QFileInfo(url.toLocalFile()).fileName();
    const int64_t size = file.size();
    QByteArray bytes;
    if (VornChatAttachment::readsAsImage(name)) {
        if (size > imageByteLimit)
            return VornChatAttachment{QUuid::createUuid(), name, VornChatAttachment::Other{}};
        bytes = file.readAll();
    } else if (VornChatAttachment::readsAsText(name)) {
        bytes = file.read(textByteLimit);
        if (size > textByteLimit)
            bytes = withoutCutCharacter(std::move(bytes));
    } else {
        // Audio, archives and the like: the assistant hears the name only.
        return VornChatAttachment{QUuid::createUuid(), name, VornChatAttachment::Other{}};
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return VornChatAttachment::make(url, bytes);
}

QFuture<std::vector<VornChatAttachment>> VornChatAttachmentReader::read(QList<QUrl> urls)
{
    return Platform::Process::onPool(workPool(), [urls = std::move(urls)] {
        std::vector<VornChatAttachment> attachments;
        for (const QUrl &url : urls) {
            if (auto attachment = readOne(url))
                attachments.push_back(std::move(*attachment));
        }
        return attachments;
    });
}

} // namespace OxbaneStudio
