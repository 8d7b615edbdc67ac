/*
 * Builds an error's sentence once, in the constructor, so that what() only hands out stored text.
 * Of the five kinds, the rate mismatch alone uses the two numbers.
 */
#include "CaptureError.h"

namespace OxbaneStudio {

namespace {

std::string describeKind(CaptureError::Kind kind, int started, int song)
{
    switch (kind) {
    case CaptureError::Kind::rate:
        return "This capture was started at " + std::to_string(started) + " Hz and the open song runs the interface at "
             + std::to_string(song) + " Hz. Close the song, or set it to " + std::to_string(started) + " Hz.";
    case CaptureError::Kind::noDevice:
        return "The interface this capture uses is not plugged in.";
    case CaptureError::Kind::songIsPlaying:
        return "The song is playing — stop it first: the capture needs the interface to itself.";
    case CaptureError::Kind::stalled:
        return "The interface stopped delivering audio. Check that it is still plugged in.";
    case CaptureError::Kind::noKeeper:
        return "There is no dry take marked as the keeper.";
    }
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // when a new kind lacks its sentence.
    return {};
}

} // namespace

CaptureError::CaptureError(Kind kind, int started, int song)
    : kind_(kind), started_(started), song_(song), text_(describeKind(kind, started, song))
{
}

} // namespace OxbaneStudio
