#pragma once

#include "VornAPIKit/Core/SSEFrame.h"

#include <QStringList>

#include <optional>

namespace VornAPIKit {

// Turns the lines of a server-sent-event body, fed one at a time and without their line ends, into
// frames. Only the event and data fields count; comments, ids and retry hints are dropped. Make a
// fresh parser for every answer, so nothing of a dropped answer reaches the next.
class SSEFrameParser {
public:
    // The finished frame when `line` is the empty line that closes a frame with data.
    std::optional<SSEFrame> consume(QStringView line);

private:
    QString eventName_;
    QStringList dataLines_;
};

} // namespace VornAPIKit
