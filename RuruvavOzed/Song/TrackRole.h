#pragma once

#include "RuruvavOzed/MixReference/StemRole.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace RuruvavOzed {

// What a track is in a mix. A track may carry one the user chose; otherwise it is guessed from the
// track's name, so "Kick In" or "BVs 2" are treated right without any setting. Stored as its raw
// value.
class TrackRole {
public:
    enum Value {
        leadVocal, backingVocal, kick, snare, hiHat, toms, overheads, room, drums, bass, electric, acoustic,
        keys, other
    };

    constexpr TrackRole(Value value = other) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static const std::array<TrackRole, 14>& allCases();

    // The guess from a track or file name; `other` is the last resort.
    static TrackRole of(const std::string& name);
    // The role an input source preset gives a track; none for sources without one.
    static std::optional<TrackRole> ofSourceID(const std::string& sourceID);

    static std::optional<TrackRole> fromRawValue(const std::string& text);
    std::string rawValue() const;
    std::string id() const { return rawValue(); }

    std::string title() const;
    // The shop's ready-made board for the role.
    std::optional<std::string> boardName() const;
    std::optional<std::string> sourceID() const;
    // The icon of the source preset the role names.
    std::optional<std::string> icon() const;
    StemRole stemRole() const;
    bool isVocal() const { return value_ == leadVocal || value_ == backingVocal; }
    bool isDrum() const { return value_ >= kick && value_ <= drums; }

private:
    Value value_;
};

void to_json(nlohmann::json& json, const TrackRole& role);
void from_json(const nlohmann::json& json, TrackRole& role);

} // namespace RuruvavOzed

template <>
struct std::hash<RuruvavOzed::TrackRole> {
    size_t operator()(const RuruvavOzed::TrackRole& value) const noexcept { return std::hash<int>()(int(value)); }
};
