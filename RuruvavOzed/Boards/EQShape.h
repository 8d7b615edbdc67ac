#pragma once

#include "RuruvavOzed/Boards/EQBand.h"
#include "RuruvavOzed/Boards/ParameterValues.h"
#include "RuruvavOzed/Song/TrackRole.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace RuruvavOzed {

// The editable description of the N-band EQ unit: eight bands in a fixed layout (low cut, low
// shelf, four bells, high shelf, high cut). Pure value; nothing here touches audio or files.
struct EQShape {
    std::vector<EQBand> bands;

    struct Range {
        double lower, upper;
    };
    static constexpr Range frequencyRange{20, 20000};   // Hz
    static constexpr Range gainRange{-18, 18};          // dB
    static constexpr Range widthRange{0.1, 4};          // octaves
    static constexpr int bandCount = 8;                 // bands the unit has

    // The standard layout, every gain 0.
    static const EQShape& flat();

    bool isFlat() const;
    // Clamps every band into the unit's ranges; NaN goes to the bottom of its range.
    void normalize();

    // The shape as the unit's parameter values (only the first eight bands reach the unit).
    ParameterValues values() const;
    // Reads a shape back from parameter values; none unless they describe the standard layout.
    static std::optional<EQShape> fromValues(const ParameterValues& values);

    // Magnitude response in dB, the sum over every band.
    double response(double at, double sampleRate) const;
    static double response(const EQBand& of, double at, double sampleRate);
    // The band's filter at a sample rate; what the response is drawn from.
    static EQBiquad coefficients(const EQBand& band, double sampleRate);

    // "Low cut", "Bell 2"...; and the band in words for screen readers. The index must be valid.
    std::string name(size_t band) const;
    std::string spoken(size_t band) const;
    // The numbers spoken() says of a frequency in hertz and of a gain in decibels, rounded as it
    // says them: "2.5 kilohertz" is 2500, "minus 1.5 decibels" −1.5.
    static double spokenHertz(double hz);
    static double spokenDecibels(double gain);
    static std::string frequencyText(double hz);
    static std::string gainText(double dB);

    // The starting shape for a role, or none.
    static std::optional<EQShape> role(TrackRole role);
    // The named starting points of the EQ editor.
    static const std::vector<std::pair<std::string, EQShape>>& starters();
    // The flat layout changed by an edit.
    static EQShape shaped(const std::function<void(std::vector<EQBand>&)>& edit);

    bool operator==(const EQShape&) const = default;
};

void to_json(nlohmann::json& json, const EQShape& shape);
void from_json(const nlohmann::json& json, EQShape& shape);

} // namespace RuruvavOzed
