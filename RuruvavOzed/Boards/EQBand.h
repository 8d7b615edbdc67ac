#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace RuruvavOzed {

enum class EQBandKind { lowCut, lowShelf, bell, highShelf, highCut };

std::string text(EQBandKind kind);
std::optional<EQBandKind> eqBandKindFromText(const std::string& text);
inline bool isCut(EQBandKind kind) { return kind == EQBandKind::lowCut || kind == EQBandKind::highCut; }

// One band of the eight-band EQ.
struct EQBand {
    EQBandKind kind = EQBandKind::bell;
    double frequency = 1000;   // Hz: corner of cuts and shelves, centre of bells
    double gain = 0;           // dB; cuts ignore it
    double width = 1.0;        // octaves; bells only
    bool on = true;

    // Off, or not a cut with a gain of exactly 0. A cut that is on always changes the sound.
    bool isFlat() const { return !on || (!isCut(kind) && gain == 0); }

    bool operator==(const EQBand&) const = default;
};

// Second-order section coefficients, not normalised (a0 kept).
struct EQBiquad {
    double b0, b1, b2, a0, a1, a2;
};

void to_json(nlohmann::json& json, const EQBand& band);
void from_json(const nlohmann::json& json, EQBand& band);

} // namespace RuruvavOzed
