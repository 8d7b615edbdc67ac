#pragma once
// Encoded picture bytes to a bitmap no larger than it is drawn: reduced while decoding where the format
// allows it, turned upright as the file records, and bounded in memory whatever the file claims.
#include <QByteArray>
#include <QImage>

#include <qcoro/qcorotask.h>

#include <optional>

namespace VornDocKit::ThumbnailDecoder {

// The longest side any decode yields, and the most a picture's full bitmap may take in memory: a larger
// picture is refused from its header rather than decoded.
inline constexpr int maxPixelSizeCap = 4096;
inline constexpr qint64 maxDecodedBytes = 256LL << 20;

// The picture with its longest side at most `maxPixelSize` (truncated, at least 1, at most the cap),
// proportions kept; smaller pictures keep their size. None when nothing decodes. Any thread.
std::optional<QImage> downsample(const QByteArray& data, double maxPixelSize);
// The same in the decoders' own thread pool; the decode runs to its end even when nobody waits for it any
// more, and the application waits for decodes in flight when it goes away.
QCoro::Task<std::optional<QImage>> downsampleInPool(QByteArray data, double maxPixelSize);
// Returns once no decode is in flight. Only decodes are waited for: other work in other pools goes on.
void waitForDecodes();

}  // namespace VornDocKit::ThumbnailDecoder
