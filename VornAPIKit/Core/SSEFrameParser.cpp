#include "VornAPIKit/Core/SSEFrameParser.h"

namespace VornAPIKit {

std::optional<SSEFrame> SSEFrameParser::consume(QStringView line)
{
    if (line.isEmpty()) {
        if (dataLines_.isEmpty()) {
            // A frame with a name but no data is dropped, name and all.
            eventName_.clear();
            return std::nullopt;
        }
        SSEFrame frame{eventName_.isEmpty() ? QStringLiteral("message") : eventName_, dataLines_.join(u'\n')};
        eventName_.clear();
        dataLines_.clear();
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
    if (field == u"event")
        eventName_ = value.toString();
    else if (field == u"data")
        dataLines_.append(value.toString());
    return std::nullopt;
}

} // namespace VornAPIKit
