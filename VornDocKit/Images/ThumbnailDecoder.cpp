#include "VornDocKit/Images/ThumbnailDecoder.h"

#include "Platform/Process/OnPool.h"
#include "VornDocKit/VornDocPools.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QCoreApplication>
#include <QImageReader>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace VornDocKit::ThumbnailDecoder {

namespace {

int pixelLimit(double maxPixelSize)
{
    if (!std::isfinite(maxPixelSize)) return maxPixelSizeCap;
    return int(std::clamp(std::trunc(maxPixelSize), 1.0, double(maxPixelSizeCap)));
}

// The longest side at `limit`, the other rounded to keep the proportions, neither below 1.
QSize fitted(QSize size, int limit)
{
    const int longest = std::max(size.width(), size.height());
    if (longest <= limit) return size;
    const auto side = [&](int length) { return std::max(1, int(std::lround(double(length) * limit / longest))); };
    return QSize(side(size.width()), side(size.height()));
}

// The decodes' own threads, so waiting for the decodes waits for nothing else.
QThreadPool& decodePool()
{
    static QThreadPool* const pool = poolWaitedForAtEnd("thumbnail decodes");
    return *pool;
}

}  // namespace

std::optional<QImage> downsample(const QByteArray& data, double maxPixelSize)
{
    const int limit = pixelLimit(maxPixelSize);
    QByteArray bytes = data;  // shared, not copied: the buffer only reads it
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(int(maxDecodedBytes >> 20));
    const QSize stored = reader.size();
    if (stored.isValid()) {
        if (qint64(stored.width()) * stored.height() * 4 > maxDecodedBytes) return std::nullopt;
        const QSize target = fitted(stored, limit);
        if (target != stored) reader.setScaledSize(target);
    }
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // A format that cannot reduce while decoding (or hides its size) is reduced now.
    if (std::max(image.width(), image.height()) > limit)
        image = image.scaled(fitted(image.size(), limit), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QCoro::Task<std::optional<QImage>> downsampleInPool(QByteArray data, double maxPixelSize)
{
    // The future is named: a temporary inside a co_await expression is not safe with every compiler.
    QFuture<std::optional<QImage>> decoding =
        Platform::Process::onPool(decodePool(), [data, maxPixelSize] { return downsample(data, maxPixelSize); });
    std::optional<QImage> image = co_await decoding;
    co_return image;
}

void waitForDecodes() { decodePool().waitForDone(); }

}  // namespace VornDocKit::ThumbnailDecoder
