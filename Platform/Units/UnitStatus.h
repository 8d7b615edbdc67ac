#pragma once
// Status codes of the unit interface. The values are the ones stored pedals and callers already
// compare against, so they stay exactly as they are.

#include <cstdint>
#include <exception>
#include <string>

namespace Platform::Units {

using UnitStatus = int32_t;

namespace Status {
inline constexpr UnitStatus noError = 0;
inline constexpr UnitStatus formatNotSupported = -10868;     // unusable format, mismatched buses
inline constexpr UnitStatus tooManyFramesToProcess = -10874; // more than the maximum frames to render
inline constexpr UnitStatus failedInitialization = -10875;   // render resources could not be made
inline constexpr UnitStatus noConnection = -10876;           // no input, or resources not allocated
inline constexpr UnitStatus componentNotFound = -3000;       // nothing registered for a description
} // namespace Status

// A failure of creating or allocating a unit, with its status code.
class UnitError : public std::exception {
public:
    UnitError(UnitStatus status, std::string description)
        : status_(status), description_(std::move(description)) {}
    UnitStatus status() const noexcept { return status_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    UnitStatus status_;
    std::string description_;
};

// "The operation couldn't be completed (status -10868)."-style text for a code.
std::string describe(UnitStatus status);

} // namespace Platform::Units
