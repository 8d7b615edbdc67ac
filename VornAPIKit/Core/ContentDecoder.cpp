#include "VornAPIKit/Core/ContentDecoder.h"

#include <zlib.h>

namespace VornAPIKit {

struct ContentDecoder::Stream {
    z_stream z{};
    bool open = false;
    ~Stream()
    {
        if (open)
            inflateEnd(&z);
    }
};

std::optional<ContentDecoder::Coding> ContentDecoder::codingOf(const QByteArray &contentEncoding)
{
    const QByteArray coding = contentEncoding.trimmed().toLower();
    if (coding.isEmpty() || coding == "identity")
        return Coding::identity;
    if (coding == "gzip" || coding == "x-gzip")
        return Coding::gzip;
    if (coding == "deflate")
        return Coding::deflate;
    return std::nullopt;
}

const QByteArray &ContentDecoder::acceptEncoding()
{
    static const QByteArray value("gzip, deflate");
    return value;
}

ContentDecoder::ContentDecoder(Coding coding) : coding_(coding)
{
    if (coding_ == Coding::identity)
        return;
    stream_ = std::make_unique<Stream>();
    // 15 + 32: a zlib or a gzip header, whichever the body starts with.
    stream_->open = inflateInit2(&stream_->z, 15 + 32) == Z_OK;
    if (!stream_->open)
        error_ = QStringLiteral("its compressed body could not be opened.");
}

ContentDecoder::~ContentDecoder() = default;

bool ContentDecoder::feed(const char *data, qsizetype size, const Sink &sink)
{
    if (coding_ == Coding::identity)
        return size == 0 || sink(data, size);
    if (!error_.isEmpty())
        return false;
    if (size == 0)
        return true;
    sawInput_ = true;
    z_stream &z = stream_->z;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    z.avail_in = uInt(size);
    char out[64 * 1024];
    for (;;) {
        if (ended_ && z.avail_in > 0) {
            // Another gzip member follows the finished one.
            inflateReset(&z);
            ended_ = false;
        }
        z.next_out = reinterpret_cast<Bytef *>(out);
        z.avail_out = sizeof out;
        const int result = inflate(&z, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            error_ = QStringLiteral("its compressed body is corrupt.");
            return false;
        }
        const qsizetype produced = qsizetype(sizeof out - z.avail_out);
        if (produced > 0 && !sink(out, produced))
            return false;
        if (result == Z_STREAM_END)
            ended_ = true;
        // A full output buffer may leave more output inside zlib; otherwise go on while input is left.
        if (z.avail_out != 0 && z.avail_in == 0)
            return true;
        if (result == Z_BUF_ERROR && produced == 0)
            return true;
    }
}

bool ContentDecoder::finish()
{
    if (!error_.isEmpty())
        return false;
    if (coding_ != Coding::identity && sawInput_ && !ended_) {
        error_ = QStringLiteral("its compressed body is cut short.");
        return false;
    }
    return true;
}

} // namespace VornAPIKit
