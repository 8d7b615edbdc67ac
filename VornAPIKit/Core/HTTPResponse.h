#pragma once

#include "VornAPIKit/Core/HTTPRequest.h"
#include "VornAPIKit/Core/AsyncStream.h"
#include "VornAPIKit/Core/SSEFrame.h"

namespace VornAPIKit {

// Whether an HTTP status says the request succeeded (2xx).
inline bool isSuccessStatus(int status) { return status >= 200 && status <= 299; }

struct HTTPResponse {
    int status = 0;
    HTTPHeaders headers;
    QByteArray body;

    HTTPResponse() = default;
    HTTPResponse(int status, HTTPHeaders headers, QByteArray body)
        : status(status), headers(std::move(headers)), body(std::move(body))
    {
    }
    // A JSON answer; an unencodable value gives an empty body.
    static HTTPResponse json(int status, const JSONValue &value);

    // The first header whose name equals `name` ignoring case.
    std::optional<QString> header(const QString &name) const;
};

// A streamed answer: the head's status, then the body one line at a time (without line ends).
// The lines end with an error when reading the body fails.
struct HTTPStreamResponse {
    int status = 0;
    AsyncStream<QByteArray> lines; // the body's lines as the server sent their bytes
};

// A streamed answer read as server-sent events. A 2xx answer's body comes as its frames; any other
// answer is not an event stream, and its body comes as lines (as HTTPStreamResponse's), so that a
// refusal can be read. The stream that does not apply is at its end from the start. Either ends
// with an error when reading the body fails, a line grows past the line limit or an event past
// the event limit; a frame without its closing empty line is dropped.
struct HTTPEventStreamResponse {
    int status = 0;
    AsyncStream<SSEFrame> frames;
    AsyncStream<QByteArray> lines;

    // Stops the read of the body.
    void close() const
    {
        frames.close();
        lines.close();
    }

    // The frames of a line-by-line answer, parsed as its lines come (what a transport that reads
    // lines only gives).
    static HTTPEventStreamResponse fromLines(HTTPStreamResponse response);
};

} // namespace VornAPIKit
