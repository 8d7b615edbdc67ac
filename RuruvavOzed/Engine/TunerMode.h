#pragma once
// The tuner's modes: chromatic, or the open strings of a guitar or a bass.

#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

class TunerMode {
public:
    enum Value { chromatic, guitar, bass };

    constexpr TunerMode(Value value = chromatic) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static const std::vector<TunerMode>& allCases();
    // Absent for any text but "chromatic", "guitar" and "bass".
    static std::optional<TunerMode> fromRawValue(const std::string& raw);

    std::string rawValue() const;
    std::string id() const { return rawValue(); }
    std::string title() const;
    double minFrequency() const;
    // MIDI notes of the open strings, lowest first; empty for chromatic.
    std::vector<int> strings() const;

private:
    Value value_;
};

} // namespace RuruvavOzed
