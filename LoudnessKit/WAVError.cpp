/*
 * Composes the message once, in the constructor, so that what() only returns a pointer into a
 * stored string; that pointer is good as long as the error object lives unchanged.
 */
#include "LoudnessKit/WAVError.h"

namespace LoudnessKit {

WAVError::WAVError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {
    switch (kind_) {
    // Reads the member, because the parameter has already been moved from.
    case Kind::unsupported: description_ = "unsupported WAV: " + detail_; break;
    case Kind::notRIFF: description_ = "not a RIFF/WAVE file"; break;
    case Kind::noFormatChunk: description_ = "no fmt chunk"; break;
    case Kind::noDataChunk: description_ = "no data chunk"; break;
    case Kind::truncated: description_ = "truncated WAV"; break;
    case Kind::notNumbers: description_ = "WAV holding samples that are not numbers"; break;
    }
}

} // namespace LoudnessKit
