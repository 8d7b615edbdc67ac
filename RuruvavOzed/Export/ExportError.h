#pragma once

#include <exception>

namespace RuruvavOzed {

/// The errors an export raises of its own: nothing to export (before anything is written), or the
/// user stopped it (nothing of it is left behind).
class ExportError : public std::exception {
public:
    enum class Kind { nothingRecorded, stopped };

    static ExportError nothingRecorded() { return ExportError(Kind::nothingRecorded); }
    static ExportError stopped() { return ExportError(Kind::stopped); }
    Kind kind() const { return kind_; }
    const char* what() const noexcept override {
        return kind_ == Kind::stopped ? "Export stopped."
                                      : "Nothing is recorded yet \u2014 there is nothing to export.";
    }
    bool operator==(const ExportError& other) const { return kind_ == other.kind_; }

private:
    explicit ExportError(Kind kind) : kind_(kind) {}
    Kind kind_;
};

} // namespace RuruvavOzed
