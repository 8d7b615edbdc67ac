#pragma once
// The automation of a track's fader level, pan and room and plate sends: four lists of breakpoints
// with straight lines between them and flat ends, evaluated at 128-sample block boundaries.

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RuruvavOzed {

struct TempoGrid;
struct Track;

enum class RideParam { level, pan, room, plate };

inline constexpr std::array<RideParam, 4> allRideParams{RideParam::level, RideParam::pan, RideParam::room,
                                                        RideParam::plate};

std::string_view rawValue(RideParam param); // "level", "pan", "room", "plate"
std::optional<RideParam> rideParamFromRaw(std::string_view text);
std::string_view title(RideParam param);
std::pair<double, double> range(RideParam param); // offered for editing: level -24 to +12 dB, pan -1 to 1, sends 0 to 1
constexpr double rest(RideParam) { return 0; }    // the value of a parameter without a ride
constexpr std::int32_t engineIndex(RideParam param) { return static_cast<std::int32_t>(param); }
std::string text(RideParam param, double value); // "−3.5 dB", "L 30", "25%", "none"

struct RidePoint {
    std::int64_t sample; // from the song start
    double value;        // in the unit of its parameter: dB relative to the fader, pan, send amount

    bool operator==(const RidePoint&) const = default;
};

using RidePoints = std::vector<RidePoint>;

struct Rides {
    // Every list is kept tidy: strictly increasing positions, none negative, only finite values.
    RidePoints level;
    RidePoints pan;
    RidePoints room;
    RidePoints plate;

    struct Curves {
        std::optional<std::vector<float>> gain;
        std::optional<std::vector<float>> panLeft;
        std::optional<std::vector<float>> panRight;
        std::optional<std::vector<float>> room;
        std::optional<std::vector<float>> plate;

        bool isEmpty() const { return !gain && !panLeft && !panRight && !room && !plate; }
        bool operator==(const Curves&) const = default;
    };

    static constexpr std::int64_t blockFrames = 128;

    Rides() = default;
    Rides(RidePoints level, RidePoints pan, RidePoints room, RidePoints plate); // tidies each list

    const RidePoints& operator[](RideParam param) const;
    void set(RideParam param, RidePoints points); // tidies
    bool isEmpty() const;

    // Drops points that are not finite, moves points before the song start to sample 0, keeps the
    // latest of points sharing a position, sorts by position.
    static RidePoints tidy(RidePoints points);
    // The value at a position of a tidy list; none for an empty list.
    static std::optional<double> value(std::int64_t at, const RidePoints& points);
    // As above, the parameter's rest value for an empty list.
    static double value(std::int64_t at, const RidePoints& points, RideParam param);
    static float gain(double db);
    // `count` values from sample `from`: linear within each 128-sample block between the converted
    // values at the block's two boundaries. Empty for an empty list or a count below 1.
    static std::vector<float> curve(const RidePoints& points, std::int64_t from, std::int64_t count,
                                    const std::function<float(double)>& convert);
    // The left and right gains of the engine's pan law, as block curves.
    static std::pair<std::vector<float>, std::vector<float>> panCurve(const RidePoints& points, std::int64_t from,
                                                                      std::int64_t count);
    // "−3.5 dB at bar 2, L 30 at bar 2.2" for the assistant.
    static std::string describe(const RidePoints& points, RideParam param, const TempoGrid& grid);
    // The per-sample curves of a track for samples 0 to length - 1, for the offline paths.
    static Curves curves(const Track& track, bool ridesOn, std::int64_t length);
    // The same curves for samples from to from + count - 1 only, for mixing a block at a time.
    static Curves curves(const Track& track, bool ridesOn, std::int64_t from, std::int64_t count);

    nlohmann::json toJSON() const;
    static Rides fromJSON(const nlohmann::json& value, const std::string& where);

    bool operator==(const Rides&) const = default;
};

} // namespace RuruvavOzed
