#include "VornAPIKit/Live/FilePartReader.h"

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

QByteArray FilePartReader::read(const QString &filePath, const FilePartRange &range)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        failWith(file);
    if (!file.seek(std::max<int64_t>(range.start, 0)))
        failWith(file);
    const int64_t length = range.end - range.start;
    if (length < 1)
        return {};
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    const qint64 read = file.read(bytes.data(), length);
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
