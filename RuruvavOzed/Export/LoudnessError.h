/*
 * Defines the exception for a package without measurable audio; its value constructor is private,
 * so it is made through the named factory, and handlers distinguish cases by kind or equality.
 */
#pragma once

#include <exception>

namespace RuruvavOzed {

/// A package that holds nothing to measure.
class LoudnessError : public std::exception {
public:
    enum class Kind { noAudio };

    static LoudnessError noAudio() { return LoudnessError(Kind::noAudio); }
    Kind kind() const { return kind_; }
    const char* what() const noexcept override { return "No audio file to measure."; }
    bool operator==(const LoudnessError& other) const { return kind_ == other.kind_; }

private:
    explicit LoudnessError(Kind kind) : kind_(kind) {}
    Kind kind_;
};

} // namespace RuruvavOzed
