/*
 * Wraps a plain enum in a small value class, so that a kind can carry its stored text, its title
 * and a hash while still behaving like the enum.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace RuruvavOzed {

// The shelf a pedal sits on. Stored as its raw value, which is also its id.
class PedalKind {
public:
    enum Value { fuzz, drive, delay, reverb, modulation, dynamics, filter, pitch, other };

    // Implicit in both directions, so a kind compares, switches and indexes arrays as its enum
    // value. A default-made kind is other.
    constexpr PedalKind(Value value = other) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static const std::array<PedalKind, 9>& allCases();
    static std::optional<PedalKind> fromRawValue(const std::string& text);
    std::string rawValue() const;
    std::string id() const { return rawValue(); }
    std::string title() const;

private:
    Value value_;
};

void to_json(nlohmann::json& json, const PedalKind& kind);
void from_json(const nlohmann::json& json, PedalKind& kind);

} // namespace RuruvavOzed

// Hashes the enum value, so equal kinds hash equally and a kind can key an unordered container.
template <>
struct std::hash<RuruvavOzed::PedalKind> {
    size_t operator()(const RuruvavOzed::PedalKind& value) const noexcept { return std::hash<int>()(int(value)); }
};
