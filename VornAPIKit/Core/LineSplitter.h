#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>
#include <functional>
#include <limits>

namespace VornAPIKit {

// Cuts a streamed body into lines as the bytes arrive: a line feed ends a line (and takes one
// carriage return before it along); a carriage return anywhere else stays in the line. Lines are
// decoded as UTF-8 with ill-formed sequences replaced, so a character split between two network
// reads is still whole. The buffer keeps its capacity from line to line.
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
            if (end - start > maximumLineSize_ - buffer_.size()) {
                overflowed_ = true;
                buffer_ = QByteArray();
                return false;
            }
            if (!found) {
                buffer_.append(bytes + start, size - start);
                return true;
            }
            if (buffer_.isEmpty()) {
                // The whole line is in this read: decode it in place, without a copy.
                qsizetype length = end - start;
                if (length > 0 && bytes[end - 1] == '\r')
                    --length;
                sink(QString::fromUtf8(bytes + start, length));
            } else {
                buffer_.append(bytes + start, end - start);
                if (buffer_.back() == '\r')
                    buffer_.chop(1);
                sink(QString::fromUtf8(buffer_));
                buffer_.resize(0);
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
        if (!buffer_.isEmpty() && !overflowed_)
            sink(QString::fromUtf8(buffer_));
        buffer_.resize(0);
    }

private:
    QByteArray buffer_;
    qsizetype maximumLineSize_;
    bool overflowed_ = false;
};

} // namespace VornAPIKit
