#pragma once
// The settings of the two reverb returns that the tracks' sends feed.

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuruvavOzed {

enum class ReturnKind { room, plate };

inline constexpr std::array<ReturnKind, 2> allReturnKinds{ReturnKind::room, ReturnKind::plate};

constexpr std::string_view id(ReturnKind kind) { return kind == ReturnKind::room ? "room" : "plate"; }
constexpr std::string_view title(ReturnKind kind) { return kind == ReturnKind::room ? "Room" : "Plate"; }
// The space pedal heard on the return.
constexpr std::string_view pedalName(ReturnKind kind) { return kind == ReturnKind::room ? "Canyon" : "Salt Flat"; }
// The space effect kernel's kind that runs the return.
constexpr std::uint32_t spaceKind(ReturnKind kind) { return kind == ReturnKind::room ? 2 : 11; }
// Which of the engine's two returns.
constexpr std::int32_t engineIndex(ReturnKind kind) { return kind == ReturnKind::room ? 0 : 1; }
std::array<std::string_view, 4> knobNames(ReturnKind kind);

constexpr std::optional<ReturnKind> returnKindFromId(std::string_view text)
{
    for (const ReturnKind kind : allReturnKinds)
        if (id(kind) == text)
            return kind;
    return std::nullopt;
}

struct ReturnBus {
    ReturnKind kind;
    double level; // linear, 1 = unity
    std::vector<double> knobs; // the return effect's four knobs, 0 to 10, in its knob order

    // Without a knob list the bus rests at its kind's resting knobs.
    ReturnBus(ReturnKind kind, double level);
    ReturnBus(ReturnKind kind, double level, std::vector<double> knobs);

    // The effect's own resting decay, tone and third knob, with the mix fully wet: on a return the dry
    // signal is the track's own path, so the effect's resting mix of 3.5 would only thin the return.
    static std::vector<double> restingKnobs(ReturnKind kind);

    // Non-finite values cannot be saved: a level that is not a finite number or is negative becomes 0,
    // knobs are kept within 0 to 10 (a knob that is not a number becomes 0).
    void normalize();
    // What a loaded song goes through: only values that are not finite numbers are replaced (a level
    // becomes 0, a knob is taken into 0 to 10), everything else stays as it was set.
    void repairNonFinite();

    nlohmann::json toJSON() const;
    static ReturnBus fromJSON(const nlohmann::json& value, const std::string& where);

    bool operator==(const ReturnBus&) const = default;
};

} // namespace RuruvavOzed
