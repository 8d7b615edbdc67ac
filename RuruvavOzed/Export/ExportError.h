#pragma once

#include <exception>

namespace RuruvavOzed {

/// The one error an export raises of its own, before anything is written.
class ExportError : public std::exception {
public:
    enum class Kind { nothingRecorded };

    static ExportError nothingRecorded() { return ExportError(); }
    Kind kind() const { return Kind::nothingRecorded; }
    const char* what() const noexcept override {
        return "Nothing is recorded yet \u2014 there is nothing to export.";
    }
    bool operator==(const ExportError&) const { return true; }

private:
    ExportError() = default;
};

} // namespace RuruvavOzed
