/*
 * Builds the two kinds of error through a private constructor, so a kind comes with its status and
 * sentence together. notOpen() has no system code to pass on and carries status 0.
 */
#include "RuruvavOzed/Engine/EngineError.h"

#include "TrackerEngine/devices/te_device_session.h"

namespace RuruvavOzed {

EngineError::EngineError(Kind kind, int32_t status, std::string description)
    : kind_(kind), status_(status), description_(std::move(description))
{
}

EngineError EngineError::notOpen()
{
    return EngineError(Kind::notOpen, 0, "No audio device is open.");
}

EngineError EngineError::open(int32_t status)
{
    switch (status) {
    case TE_OPEN_RATE_REFUSED:
        return EngineError(Kind::open, status, "The device would not switch to the song's sample rate.");
    case TE_OPEN_NOT_FLOAT:
        return EngineError(Kind::open, status, "The device does not deliver 32-bit float audio.");
    // A status without a sentence of its own is printed in the text: -50 gives "(error -50)".
    default:
        return EngineError(Kind::open, status,
                           "The audio system refused the device (error " + std::to_string(status) + ").");
    }
}

} // namespace RuruvavOzed
