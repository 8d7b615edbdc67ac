#include "VornAPIKit/Core/SSEFrameParser.h"

#include "VornAPIKit/Core/ByteSize.h"
#include "VornAPIKit/Core/VornError.h"

#include <cstring>
#include <utility>

namespace VornAPIKit {

namespace {

// A comparison of a few bytes the compiler writes out, where a call to compare them cost more
// than the comparison.
template<std::size_t N>
bool startsWith(QByteArrayView bytes, const char (&prefix)[N])
{
    return bytes.size() >= qsizetype(N - 1) && std::memcmp(bytes.data(), prefix, N - 1) == 0;
}

} // namespace

std::optional<SSEFrame> SSEFrameParser::consume(QByteArrayView line)
{
    if (!step(line, nullptr))
        return std::nullopt;
    std::optional<SSEFrame> frame(std::in_place);
    takeFrame(*frame);
    return frame;
}

std::optional<SSEFrame> SSEFrameParser::consume(QByteArray &&line)
{
    QByteArray owned = std::move(line);
    if (!step(QByteArrayView(owned), &owned))
        return std::nullopt;
    std::optional<SSEFrame> frame(std::in_place);
    takeFrame(*frame);
    return frame;
}

void SSEFrameParser::consume(QByteArrayView line, std::vector<SSEFrame> &frames)
{
    if (step(line, nullptr))
        takeFrame(frames.emplace_back());
}

void SSEFrameParser::consume(QByteArray &&line, std::vector<SSEFrame> &frames)
{
    QByteArray owned = std::move(line);
    if (step(QByteArrayView(owned), &owned))
        takeFrame(frames.emplace_back());
}

void SSEFrameParser::takeFrame(SSEFrame &frame)
{
    // Swapped into a frame made where it stays, not moved through temporaries on the way.
    if (eventName_.isEmpty())
        frame.event = QStringLiteral("message");
    else
        frame.event.swap(eventName_);
    frame.data.swap(data_);
}

bool SSEFrameParser::step(QByteArrayView line, QByteArray *owned)
{
    // A byte order mark may open the body; it is not part of the first field's name.
    if (std::exchange(atStart_, false) && line.startsWith(QByteArrayView("\xEF\xBB\xBF")))
        line = line.sliced(3);
    if (line.isEmpty()) {
        if (!hasData_) {
            // A frame with a name but no data is dropped, name and all.
            eventName_.clear();
            return false;
        }
        hasData_ = false;
        return true;
    }
    if (line.front() == ':')
        return false;

    // A field without a colon has an empty value, placed at the line's end. Most lines are data
    // lines, whose first colon is known to follow "data".
    QByteArrayView field = line;
    QByteArrayView value = line.sliced(line.size());
    if (startsWith(line, "data:")) {
        field = line.first(4);
        value = line.sliced(5);
    } else if (const void *colon = std::memchr(line.data(), ':', std::size_t(line.size()))) {
        const qsizetype at = static_cast<const char *>(colon) - line.data();
        field = line.first(at);
        value = line.sliced(at + 1);
    }
    if (!value.isEmpty() && value.front() == ' ')
        value = value.sliced(1);
    if (startsWith(field, "event") && field.size() == 5) {
        eventName_ = QString::fromUtf8(value);
    } else if (startsWith(field, "data") && field.size() == 4) {
        if (value.size() + (hasData_ ? 1 : 0) > maximumEventSize_ - data_.size())
            throw VornError::invalidResponse(
                QStringLiteral("one of its events is larger than %1.").arg(byteSizeText(maximumEventSize_)));
        if (hasData_) {
            data_ += '\n';
            data_ += value;
        } else if (owned && owned->isDetached()) {
            // Dropping the front of a string of one's own moves its start, not its characters.
            const qsizetype start = value.data() - owned->constData();
            data_ = std::move(*owned);
            data_.remove(0, start);
        } else {
            arena_.copy(value, data_);
        }
        hasData_ = true;
    }
    return false;
}

} // namespace VornAPIKit
