#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <cstring>
#include <functional>
#include <limits>

namespace VornAPIKit {

// Cuts a streamed body into lines as the bytes arrive: a line feed ends a line (and takes one
// carriage return before it along); a carriage return anywhere else stays in the line. Lines are
// decoded as UTF-8 with ill-formed sequences replaced, so a character split between two network
// reads is still whole.
//
// A line that lies whole in one read is decoded in place. A line that spans reads is decoded
// piece by piece as its bytes come, straight into the string that becomes the line: the bytes are
// never held a second time, and a huge line costs its characters once, not its bytes as well.
//
// A line longer than the limit is refused: feed() returns false and the splitter takes nothing
// more, so a server that never sends a line feed cannot grow the buffer without end.
class LineSplitter {
public:
    explicit LineSplitter(qsizetype maximumLineSize = std::numeric_limits<qsizetype>::max())
        : maximumLineSize_(maximumLineSize)
    {
    }

    // False once a line has gone past the limit.
    template<typename Sink>
    bool feed(const char *bytes, qsizetype size, Sink &&sink)
    {
        if (overflowed_)
            return false;
        qsizetype start = 0;
        while (start < size) {
            const void *found = std::memchr(bytes + start, '\n', size_t(size - start));
            const qsizetype end = found ? static_cast<const char *>(found) - bytes : size;
            // The line's bytes before its line feed (a carriage return among them) count.
            if (end - start > maximumLineSize_ - pendingBytes_) {
                overflow();
                return false;
            }
            if (!found) {
                appendPending(bytes + start, size - start);
                return true;
            }
            if (pendingBytes_ == 0) {
                // The whole line is in this read: decode it in place, without a copy.
                qsizetype length = end - start;
                if (length > 0 && bytes[end - 1] == '\r')
                    --length;
                sink(QString::fromUtf8(bytes + start, length));
            } else {
                sink(takePending(bytes + start, end - start + 1));
            }
            start = end + 1;
        }
        return true;
    }
    bool feed(const QByteArray &bytes, const std::function<void(QString)> &sink) { return feed(bytes.data(), bytes.size(), sink); }

    // At the end of the body: the unfinished last line, if any (a carriage return at its end stays).
    template<typename Sink>
    void finish(Sink &&sink)
    {
        if (pendingBytes_ > 0 && !overflowed_)
            sink(takePending(nullptr, 0));
    }

private:
    // Decodes bytes of the unfinished line onto its characters; `lineEnds` when they are its last.
    void appendPending(const char *bytes, qsizetype size, bool lineEnds = false);
    void decodeOnto(const char *bytes, qsizetype size);
    // The unfinished line with its last bytes (its line feed among them, or none at the end of the
    // body), without its line end; the splitter starts afresh.
    QString takePending(const char *bytes, qsizetype size);
    void overflow();

    // The characters of the unfinished line; its bytes so far, for the limit.
    QString pending_;
    qsizetype pendingBytes_ = 0;
    // The first bytes of a character that a read cut short: they go in front of the next read's.
    // (Qt's stateful UTF-8 decoder is not used for this: after a held partial character it swallows
    // the next byte when that byte cannot continue it.)
    char carry_[4] = {};
    qsizetype carrySize_ = 0;
    QStringDecoder firstDecoder_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QStringDecoder innerDecoder_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    bool decodedAny_ = false;
    qsizetype maximumLineSize_;
    bool overflowed_ = false;
};

} // namespace VornAPIKit
