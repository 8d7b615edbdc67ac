#pragma once

#include "VornAPIKit/Core/HTTPRequest.h"
#include "VornAPIKit/Core/AsyncStream.h"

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

} // namespace VornAPIKit
