#pragma once

#include "RuruvavOzed/MixReference/ReferenceSongKey.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

// What a stem plays in a reference song, guessed from a file name. Stored as its text.
class StemRole {
public:
    // `return_` is the effect return (reverb, delay); the word itself is taken by the language.
    enum Value { vocal, drums, bass, guitar, acoustic, keys, return_, whole, other };

    constexpr StemRole(Value value = other) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static const std::array<StemRole, 9>& allCases();

    // Never fails: a name that says nothing is `other`.
    static StemRole of(const std::string& fileName);
    // The same guess against a given table of known songs.
    static StemRole of(const std::string& fileName, const std::vector<ReferenceSongKey>& songs);

    static std::optional<StemRole> fromRawValue(const std::string& text);
    std::string rawValue() const;

    // The role a stem is grouped under: acoustic guitars sit with the guitars.
    StemRole family() const { return value_ == acoustic ? StemRole(guitar) : *this; }

private:
    Value value_;
};

void to_json(nlohmann::json& json, const StemRole& role);
void from_json(const nlohmann::json& json, StemRole& role);

} // namespace RuruvavOzed

template <>
struct std::hash<RuruvavOzed::StemRole> {
    size_t operator()(const RuruvavOzed::StemRole& value) const noexcept { return std::hash<int>()(int(value)); }
};
