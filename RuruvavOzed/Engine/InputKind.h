#pragma once
// What one input of the interface physically is, guessed from its name and the interface model.

#include <cstdint>
#include <string>

namespace RuruvavOzed {

class InputKind {
public:
    enum Value { front, line, digital, loopback, analog };

    constexpr InputKind(Value value = analog) : value_(value) {}
    constexpr operator Value() const { return value_; }

    std::string label() const;
    bool isSocket() const { return value_ != loopback; }
    bool isDetected() const { return value_ == front || value_ == line || value_ == analog; }

    // `model` is the interface's model UID, `channel` counts from 0.
    static InputKind of(const std::string& model, const std::string& channelName, int64_t channel);

private:
    Value value_;
};

} // namespace RuruvavOzed
