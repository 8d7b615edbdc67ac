#include "VornAPIKit/Live/FilePartReader.h"

#include "VornAPIKit/Core/HugePages.h"
#include "VornAPIKit/Core/VornError.h"

#include <QFile>

#include <stdexcept>

namespace VornAPIKit {

namespace {

[[noreturn]] void failWith(const QFile &file)
{
    throw std::runtime_error(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()).toStdString());
}

} // namespace

QByteArray FilePartBuffers::take(qsizetype size)
{
    for (QByteArray &buffer : kept_) {
        // Held only here: the send that had it is over.
        if (buffer.isDetached() && buffer.capacity() >= size) {
            buffer.resize(size);
            return buffer;
        }
    }
    QByteArray buffer(size, Qt::Uninitialized);
    adviseHugePages(buffer.data(), std::size_t(buffer.size()));
    if (kept_.size() < keep_)
        kept_.append(buffer);
    return buffer;
}

QByteArray FilePartReader::read(const QString &filePath, const FilePartRange &range, FilePartBuffers *buffers)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        failWith(file);
    if (!file.seek(std::max<int64_t>(range.start, 0)))
        failWith(file);
    const int64_t length = range.end - range.start;
    if (length < 1)
        return {};
    QByteArray bytes = buffers ? buffers->take(qsizetype(length)) : QByteArray(qsizetype(length), Qt::Uninitialized);
    // Shared with the kept buffer, written in place: writing through constData() keeps the two one.
    const qint64 read = file.read(const_cast<char *>(bytes.constData()), length);
    if (read < 0)
        failWith(file);
    if (read != length)
        throw VornError::transport(QStringLiteral("the file changed while it was being uploaded"));
    return bytes;
}

void FileUploadTally::add(const FilePartRange &range)
{
    std::lock_guard guard(lock_);
    uploaded_ += range.size();
    ++done_;
}

FileUploadProgress FileUploadTally::snapshot() const
{
    std::lock_guard guard(lock_);
    return FileUploadProgress{uploaded_, totalBytes_, done_, partCount_};
}

} // namespace VornAPIKit
