#pragma once
// The engine owner's errors, with the sentences the user sees.

#include <cstdint>
#include <exception>
#include <string>

namespace RuruvavOzed {

class EngineError : public std::exception {
public:
    enum class Kind { notOpen, open };

    static EngineError notOpen();
    // A device that would not open: the kernel's status (-3 rate, -2 format, else the audio
    // system's own code).
    static EngineError open(int32_t status);

    Kind kind() const { return kind_; }
    int32_t status() const { return status_; }
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    EngineError(Kind kind, int32_t status, std::string description);

    Kind kind_;
    int32_t status_;
    std::string description_;
};

} // namespace RuruvavOzed
