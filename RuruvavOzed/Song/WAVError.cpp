/*
 * Each factory composes its sentence up front and stores it, so what() can hand out a pointer
 * without building any text.
 */
#include "RuruvavOzed/Song/WAVError.h"

namespace RuruvavOzed {

WAVError::WAVError(Kind kind, std::string payload, std::string description)
    : kind_(kind), payload_(std::move(payload)), description_(std::move(description)) {}

WAVError WAVError::cannotCreate(const std::filesystem::path& url) {
    // The payload keeps the full path, the sentence only its last part: /takes/a.wav gives "cannot
    // create a.wav".
    return WAVError(Kind::cannotCreate, url.string(), "cannot create " + url.filename().string());
}

WAVError WAVError::notWAV(const std::filesystem::path& url) {
    return WAVError(Kind::notWAV, url.string(), url.filename().string() + " is not a WAV file");
}

WAVError WAVError::notNumbers(const std::filesystem::path& url) {
    return WAVError(Kind::notNumbers, url.string(), url.filename().string() + " holds samples that are not numbers");
}

WAVError WAVError::unsupported(std::string detail) {
    // Composed before `detail` is moved into the payload, since its text can't be relied on
    // afterwards.
    std::string description = "unsupported WAV: " + detail;
    return WAVError(Kind::unsupported, std::move(detail), std::move(description));
}

} // namespace RuruvavOzed
