#pragma once

#include "VornAPIKit/Core/ByteArena.h"
#include "VornAPIKit/Core/SSEFrame.h"

#include <QByteArrayView>

#include <optional>
#include <vector>

namespace VornAPIKit {

// Turns the lines of a server-sent-event body, fed one at a time as bytes and without their line
// ends, into frames. Only the event and data fields count; comments, ids and retry hints are
// dropped. Make a fresh parser for every answer, so nothing of a dropped answer reaches the next.
//
// An event whose data grows past the limit (in bytes) ends the answer: consume() throws
// VornError::invalidResponse, so a server cannot grow one event without end.
class SSEFrameParser {
public:
    static constexpr qsizetype defaultMaximumEventSize = 16 * 1024 * 1024;

    explicit SSEFrameParser(qsizetype maximumEventSize = defaultMaximumEventSize) : maximumEventSize_(maximumEventSize) {}

    // The finished frame when `line` is the empty line that closes a frame with data.
    std::optional<SSEFrame> consume(QByteArrayView line);
    // The same for a line the caller gives up: the first data line of a frame becomes the frame's
    // data without a copy, which is what keeps one huge event from being copied again.
    std::optional<SSEFrame> consume(QByteArray &&line);

    // The same, a finished frame appended to `frames` instead: a stream of many small events moves
    // no frame on its way into the batch that carries it.
    void consume(QByteArrayView line, std::vector<SSEFrame> &frames);
    void consume(QByteArray &&line, std::vector<SSEFrame> &frames);

private:
    // Takes one line; true when it closed a frame with data, which the members then hold.
    bool step(QByteArrayView line, QByteArray *owned);
    // Hands the finished frame over; the parser starts the next one empty.
    void takeFrame(SSEFrame &frame);

    QString eventName_;
    // The data lines so far, joined with line feeds as they come.
    QByteArray data_;
    // Where the data of small events is copied: a stream of many small events costs no allocation
    // per event.
    ByteArena arena_;
    bool hasData_ = false;
    bool atStart_ = true;
    qsizetype maximumEventSize_;
};

} // namespace VornAPIKit
