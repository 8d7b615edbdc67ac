#pragma once

#include <optional>
#include <utility>

namespace VornAPIKit {

// One element of a reconnecting stream: an item, or the marker that a dropped stream is open again.
template<typename T>
class SSEEvent {
public:
    static SSEEvent event(T value) { return SSEEvent(std::move(value)); }
    static SSEEvent resumed() { return SSEEvent(); }

    bool isResumed() const { return !value_.has_value(); }
    const std::optional<T> &value() const { return value_; }

    bool operator==(const SSEEvent &) const = default;

private:
    SSEEvent() = default;
    explicit SSEEvent(T value) : value_(std::move(value)) {}
    std::optional<T> value_;
};

} // namespace VornAPIKit
