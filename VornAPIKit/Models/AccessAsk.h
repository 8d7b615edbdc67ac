#pragma once

#include <QString>

#include <optional>

namespace VornAPIKit {

class JSONDecoder;

// The answer to a request for access. Each member is read on its own: a missing or mistyped one
// takes its default and never fails the record; only an answer that is no JSON object does.
struct AccessAsk {
    bool asked = false;
    bool already = false;
    std::optional<QString> taskId;
    bool open = false;

    static AccessAsk decode(const JSONDecoder &decoder);

    bool operator==(const AccessAsk &) const = default;
};

} // namespace VornAPIKit
