#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>
#include <functional>

namespace VornAPIKit {

// Cuts a streamed body into lines as the bytes arrive: a line feed ends a line (and takes one
// carriage return before it along); a carriage return anywhere else stays in the line. Lines are
// decoded as UTF-8 with ill-formed sequences replaced, so a character split between two network
// reads is still whole. The buffer keeps its capacity from line to line.
class LineSplitter {
public:
    template<typename Sink>
    void feed(const char *bytes, qsizetype size, Sink &&sink)
    {
        qsizetype start = 0;
        while (start < size) {
            const void *found = std::memchr(bytes + start, '\n', size_t(size - start));
            if (!found) {
                buffer_.append(bytes + start, size - start);
                return;
            }
            const qsizetype end = static_cast<const char *>(found) - bytes;
            buffer_.append(bytes + start, end - start);
            if (!buffer_.isEmpty() && buffer_.back() == '\r')
                buffer_.chop(1);
            sink(QString::fromUtf8(buffer_));
            buffer_.resize(0);
            start = end + 1;
        }
    }
    void feed(const QByteArray &bytes, const std::function<void(QString)> &sink) { feed(bytes.data(), bytes.size(), sink); }

    // At the end of the body: the unfinished last line, if any (a carriage return at its end stays).
    template<typename Sink>
    void finish(Sink &&sink)
    {
        if (!buffer_.isEmpty())
            sink(QString::fromUtf8(buffer_));
        buffer_.resize(0);
    }

private:
    QByteArray buffer_;
};

} // namespace VornAPIKit
