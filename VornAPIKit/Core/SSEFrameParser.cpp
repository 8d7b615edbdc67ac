#include "VornAPIKit/Core/SSEFrameParser.h"

#include "VornAPIKit/Core/ByteSize.h"
#include "VornAPIKit/Core/VornError.h"

namespace VornAPIKit {

std::optional<SSEFrame> SSEFrameParser::consume(QStringView line) { return consume(line, nullptr); }

std::optional<SSEFrame> SSEFrameParser::consume(QString &&line)
{
    QString owned = std::move(line);
    return consume(QStringView(owned), &owned);
}

std::optional<SSEFrame> SSEFrameParser::consume(QStringView line, QString *owned)
{
    if (line.isEmpty()) {
        if (!hasData_) {
            // A frame with a name but no data is dropped, name and all.
            eventName_.clear();
            return std::nullopt;
        }
        SSEFrame frame{eventName_.isEmpty() ? QStringLiteral("message") : std::move(eventName_), std::move(data_)};
        eventName_ = QString();
        data_ = QString();
        hasData_ = false;
        return frame;
    }
    if (line.front() == u':')
        return std::nullopt;

    QStringView field = line;
    QStringView value;
    if (const qsizetype colon = line.indexOf(u':'); colon >= 0) {
        field = line.left(colon);
        value = line.mid(colon + 1);
        if (value.startsWith(u' '))
            value = value.mid(1);
    }
    if (field == u"event") {
        eventName_ = value.toString();
    } else if (field == u"data") {
        if (value.size() + (hasData_ ? 1 : 0) > maximumEventSize_ - data_.size())
            throw VornError::invalidResponse(
                QStringLiteral("one of its events is larger than %1.").arg(byteSizeText(maximumEventSize_)));
        if (hasData_) {
            data_ += u'\n';
            data_ += value;
        } else if (owned && owned->isDetached()) {
            // Dropping the front of a string of one's own moves its start, not its characters.
            const qsizetype start = value.data() - owned->constData();
            data_ = std::move(*owned);
            data_.remove(0, start);
        } else {
            data_ = value.toString();
        }
        hasData_ = true;
    }
    return std::nullopt;
}

} // namespace VornAPIKit
