#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>

namespace VornAPIKit {

// Cuts a streamed body into lines as the bytes arrive: a line feed ends a line (and takes one
// carriage return before it along); a carriage return anywhere else stays in the line. Lines are
// handed on as the bytes the server sent, not decoded: whoever reads a line's text decodes it once,
// so a huge line costs its bytes once and no characters at all on the way.
//
// A line that lies whole in one read goes to a sink that takes a QByteArrayView as a view into the
// read (valid during the call only), and to any other sink as a copy. A line that spans reads gathers
// its bytes in one buffer that becomes the line; once that line is long, a reader can write the
// body's next bytes straight onto its end (feedInPlace), so a huge line is copied once on its way.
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
            // The empty line that closes every event is found without a call.
            const void *found =
                bytes[start] == '\n' ? bytes + start : std::memchr(bytes + start, '\n', size_t(size - start));
            const qsizetype end = found ? static_cast<const char *>(found) - bytes : size;
            // The line's bytes before its line feed (a carriage return among them) count.
            if (end - start > maximumLineSize_ - pending_.size()) {
                overflow();
                return false;
            }
            if (!found) {
                appendPending(bytes + start, size - start);
                return true;
            }
            if (pending_.isEmpty()) {
                qsizetype length = end - start;
                if (length > 0 && bytes[end - 1] == '\r')
                    --length;
                if constexpr (std::is_invocable_v<Sink &, QByteArrayView>)
                    sink(QByteArrayView(bytes + start, length));
                else
                    sink(QByteArray(bytes + start, length));
            } else {
                appendPending(bytes + start, end - start);
                sink(takePending(true));
            }
            start = end + 1;
        }
        return true;
    }
    bool feed(const QByteArray &bytes, const std::function<void(QByteArray)> &sink)
    {
        return feed(bytes.data(), bytes.size(), sink);
    }

    // Whether the unfinished line is long enough that reading onto its end pays (see feedInPlace).
    bool gathersLongLine() const { return pending_.size() >= inPlaceReadSize && !overflowed_; }

    // Lets `read(char *into, qsizetype most)` write up to `size` bytes of the body onto the end of
    // the unfinished line and goes on with them as feed() would. `got` is what read returned
    // (nothing was taken when it is 0 or less). False once a line has gone past the limit.
    template<typename Read, typename Sink>
    bool feedInPlace(qsizetype size, Read &&read, Sink &&sink, qint64 &got)
    {
        got = 0;
        if (overflowed_)
            return false;
        const qsizetype used = pending_.size();
        // No more than the line may still take, and the line feed that may end it.
        if (size > maximumLineSize_ - used)
            size = maximumLineSize_ - used + 1;
        reserveFor(used + size);
        pending_.resize(used + size);
        got = read(pending_.data() + used, size);
        if (got <= 0) {
            pending_.resize(used);
            return true;
        }
        const void *found = std::memchr(pending_.constData() + used, '\n', size_t(got));
        if (!found) {
            pending_.resize(used + qsizetype(got));
            if (pending_.size() > maximumLineSize_) {
                overflow();
                return false;
            }
            return true;
        }
        const qsizetype end = static_cast<const char *>(found) - pending_.constData();
        if (end > maximumLineSize_) {
            overflow();
            return false;
        }
        // What follows the line feed begins the next lines: out of the line's buffer before it goes.
        const QByteArray rest(pending_.constData() + end + 1, used + qsizetype(got) - end - 1);
        pending_.resize(end);
        sink(takePending(true));
        return feed(rest.constData(), rest.size(), sink);
    }

    // At the end of the body: the unfinished last line, if any (a carriage return at its end stays).
    template<typename Sink>
    void finish(Sink &&sink)
    {
        if (!pending_.isEmpty() && !overflowed_)
            sink(takePending(false));
    }

private:
    // An unfinished line this long (64 KiB) takes reads onto its end.
    static constexpr qsizetype inPlaceReadSize = 64 * 1024;

    // Room for a line of `needed` bytes, grown as appendPending grows it.
    void reserveFor(qsizetype needed);
    void appendPending(const char *bytes, qsizetype size);
    // The unfinished line, without the carriage return before its line feed when `ended`; the
    // splitter starts afresh.
    QByteArray takePending(bool ended);
    void overflow();

    // The bytes of the unfinished line so far.
    QByteArray pending_;
    qsizetype maximumLineSize_;
    bool overflowed_ = false;
};

} // namespace VornAPIKit
