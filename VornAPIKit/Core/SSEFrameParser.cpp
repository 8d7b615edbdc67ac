#include "VornAPIKit/Core/SSEFrameParser.h"

#include "VornAPIKit/Core/ByteSize.h"
#include "VornAPIKit/Core/VornError.h"

#include <utility>

namespace VornAPIKit {

std::optional<SSEFrame> SSEFrameParser::consume(QByteArrayView line) { return consume(line, nullptr); }

std::optional<SSEFrame> SSEFrameParser::consume(QByteArray &&line)
{
    QByteArray owned = std::move(line);
    return consume(QByteArrayView(owned), &owned);
}

std::optional<SSEFrame> SSEFrameParser::consume(QByteArrayView line, QByteArray *owned)
{
    // A byte order mark may open the body; it is not part of the first field's name.
    if (std::exchange(atStart_, false) && line.startsWith(QByteArrayView("\xEF\xBB\xBF")))
        line = line.sliced(3);
    if (line.isEmpty()) {
        if (!hasData_) {
            // A frame with a name but no data is dropped, name and all.
            eventName_.clear();
            return std::nullopt;
        }
        SSEFrame frame{eventName_.isEmpty() ? QStringLiteral("message") : std::move(eventName_), std::move(data_)};
        eventName_ = QString();
        data_ = QByteArray();
        hasData_ = false;
        return frame;
    }
    if (line.front() == ':')
        return std::nullopt;

    // A field without a colon has an empty value, placed at the line's end.
    QByteArrayView field = line;
    QByteArrayView value = line.sliced(line.size());
    if (const qsizetype colon = line.indexOf(':'); colon >= 0) {
        field = line.first(colon);
        value = line.sliced(colon + 1);
        if (value.startsWith(' '))
            value = value.sliced(1);
    }
    if (field == QByteArrayView("event")) {
        eventName_ = QString::fromUtf8(value);
    } else if (field == QByteArrayView("data")) {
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
            data_ = arena_.copy(value);
        }
        hasData_ = true;
    }
    return std::nullopt;
}

} // namespace VornAPIKit
