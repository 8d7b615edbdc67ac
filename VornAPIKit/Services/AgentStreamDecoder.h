#pragma once

#include "VornAPIKit/Core/AsyncStream.h"
#include "VornAPIKit/Core/HTTPResponse.h"
#include "VornAPIKit/Models/AgentFrames.h"

#include <QByteArray>
#include <QCoroTask>

namespace VornAPIKit {

// Reads the streamed answer of one agent turn into events, as the answer arrives.
namespace AgentStreamDecoder {

// How much of a 402 answer's body is read to classify it (the line that crosses it stays whole).
inline constexpr qsizetype maxErrorBodyBytes = 4096;

// The events of the answer into a stream the caller made, which it finishes. A refusing status gives
// one rejection and no frames (only a 402's body is read). A 2xx answer gives its frames and ends at a
// terminal frame (the rest is never read), with `interrupted` when the lines end first, or with a
// transport rejection and `interrupted` when reading fails. A consumer that lets go must stop the
// read: the caller's termination callback closes `response`, and the events end without a closing
// event.
QCoro::Task<> decode(HTTPEventStreamResponse response, AsyncStream<AgentStreamEvent>::Continuation feed);

// The body of a refusal: each line and a line feed, until the lines end or fail or the body
// holds maxErrorBodyBytes; ill-formed UTF-8 is read as replacement characters.
QCoro::Task<QByteArray> refusalBody(AsyncStream<QByteArray> lines);

} // namespace AgentStreamDecoder

} // namespace VornAPIKit
