#pragma once

#include <stdexcept>
#include <string>

namespace RuruvavOzed {

// The errors of the reference analysis; what() is the English description.
class MixReferenceError : public std::runtime_error {
public:
    enum class Kind { noLegs, read };

    // "Blue Hour has no stems, mixes or masters to hear."
    static MixReferenceError noLegs(const std::string& title)
    {
        return MixReferenceError(Kind::noLegs, title + " has no stems, mixes or masters to hear.");
    }
    // "cannot read Kick.wav: <the reader's description>"
    static MixReferenceError read(const std::string& fileName, const std::string& underlying)
    {
        return MixReferenceError(Kind::read, "cannot read " + fileName + ": " + underlying);
    }

    Kind kind() const { return kind_; }

private:
    MixReferenceError(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
    Kind kind_;
};

} // namespace RuruvavOzed
