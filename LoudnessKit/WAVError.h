#pragma once

#include <exception>
#include <string>

namespace LoudnessKit {

/// A WAV file the kit's codec cannot read, or a buffer it cannot write.
class WAVError : public std::exception {
public:
    enum class Kind { unsupported, notRIFF, noFormatChunk, noDataChunk, truncated, notNumbers };

    static WAVError unsupported(std::string detail) { return WAVError(Kind::unsupported, std::move(detail)); }
    static WAVError notRIFF() { return WAVError(Kind::notRIFF); }
    static WAVError noFormatChunk() { return WAVError(Kind::noFormatChunk); }
    static WAVError noDataChunk() { return WAVError(Kind::noDataChunk); }
    static WAVError truncated() { return WAVError(Kind::truncated); }
    /// A float sample that is NaN or infinite: no loudness can be measured across it.
    static WAVError notNumbers() { return WAVError(Kind::notNumbers); }

    Kind kind() const { return kind_; }
    /// The detail of `unsupported`; empty for the other kinds.
    const std::string& detail() const { return detail_; }
    /// "unsupported WAV: 8-bit", "not a RIFF/WAVE file", …
    const char* what() const noexcept override { return description_.c_str(); }

    bool operator==(const WAVError& other) const { return kind_ == other.kind_ && detail_ == other.detail_; }

private:
    explicit WAVError(Kind kind, std::string detail = {});

    Kind kind_;
    std::string detail_;
    std::string description_;
};

} // namespace LoudnessKit
