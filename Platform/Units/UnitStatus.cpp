/*
 * Turns a status code into a sentence for display, with the number appended for anything but
 * success: formatNotSupported gives "The unit does not support this audio format (error -10868)."
 */
#include "Platform/Units/UnitStatus.h"

namespace Platform::Units {

std::string describe(UnitStatus status) {
    const char* what = nullptr;
    switch (status) {
    case Status::noError: return "No error.";
    case Status::formatNotSupported: what = "The unit does not support this audio format"; break;
    case Status::tooManyFramesToProcess: what = "The unit was asked for too many frames"; break;
    case Status::failedInitialization: what = "The unit could not prepare for rendering"; break;
    case Status::noConnection: what = "The unit has no input"; break;
    case Status::componentNotFound: what = "No such effect is installed"; break;
    // Unknown codes get a general text, so what is never null below and the number still
    // identifies the failure.
    default: what = "The operation could not be completed"; break;
    }
    return std::string(what) + " (error " + std::to_string(status) + ").";
}

} // namespace Platform::Units
