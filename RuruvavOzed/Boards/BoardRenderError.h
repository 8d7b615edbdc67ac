/*
 * Tells a caller why a board did not print: a kind to branch on, the bare name or detail, and a
 * full sentence from what(). Cancellation travels the same way as a failure, so callers that treat
 * it differently must check the kind.
 */
#pragma once

#include <exception>
#include <string>

namespace RuruvavOzed {

// Why a board did not print.
class BoardRenderError : public std::exception {
public:
    enum class Kind { notInstalled, engine, cancelled };

    static BoardRenderError notInstalled(const std::string& name) {
        return {Kind::notInstalled, name, name + " is not installed on this computer."};
    }
    static BoardRenderError engine(const std::string& detail) {
        return {Kind::engine, detail, "The board did not render: " + detail};
    }
    static BoardRenderError cancelled() { return {Kind::cancelled, "", "The render was stopped."}; }

    Kind kind() const noexcept { return kind_; }
    // The slot's name (notInstalled) or the detail (engine).
    const std::string& payload() const noexcept { return payload_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    // Private, so the three factories alone decide which payload and sentence go with a kind.
    BoardRenderError(Kind kind, std::string payload, std::string description)
        : kind_(kind), payload_(std::move(payload)), description_(std::move(description)) {}
    Kind kind_;
    std::string payload_;
    std::string description_;
};

} // namespace RuruvavOzed
