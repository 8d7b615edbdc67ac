/*
 * Turns a track's rides into two outputs: a readable line for the song sheet and numeric points
 * for a Live Set volume envelope. For the line, rideLines walks the ride kinds in the order of
 * allRideParams and joins a value text and a bar position for each point. For the envelope,
 * liveVolumeRide converts sample positions to quarter notes and dB to linear gain, adding points
 * in between where a straight line in gain would leave the dB line.
 */
#include "RuruvavOzed/Export/Exporter.h"

#include "RuruvavOzed/Export/DecimalText.h"
#include "RuruvavOzed/Song/Song.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "RuruvavOzed/Song/Track.h"
#include "TrackerEngine/engine/te_beat.h"

#include <algorithm>
#include <cmath>

namespace RuruvavOzed::Exporter {

namespace {

// The sign comes from the rounded value, not from db itself, so −0.04 becomes "0 dB" rather than a
// signed zero. 2.96 rounds to 3 and drops the decimal: "+3 dB"; −1.5 keeps it and gets a true
// minus sign (U+2212), not a hyphen.
std::string levelText(double db) {
    const double v = static_cast<double>(std::llround(db * 10)) / 10;
    std::string text = v > 0 ? "+" : (v < 0 ? "\u2212" : "");
    const double magnitude = std::fabs(v);
    text += DecimalText::fixed(magnitude, magnitude == std::trunc(magnitude) ? 0 : 1);
    text += " dB";
    return text;
}

// Pan and send rides reuse panText and sendText, so a ride point reads the same as a static
// setting. The switch has no default: a new RideParam without a case here would give an empty
// text.
std::string valueText(RideParam kind, double value) {
    switch (kind) {
    case RideParam::level: return levelText(value);
    case RideParam::pan: return panText(value);
    case RideParam::room:
    case RideParam::plate: return sendText(value);
    }
    return {};
}

// Gives a leading space and a position counted from 1, so a caller appends it straight after the
// value. In 4/4, beat index 34 is bar index 8 with 2 beats left over, written " at bar 9.3"; index
// 32 falls on the bar line and is written " at bar 9".
std::string positionText(std::int64_t sample, const TempoGrid& grid) {
    // Samples before the song start count as sample 0, so bar and beat never come from a negative
    // position.
    const std::int64_t beat = te_beat_index_at(std::max<std::int64_t>(sample, 0), static_cast<std::int32_t>(grid.denominator),
                                               grid.sampleRate, grid.bpm);
    // A numerator of 0 would divide by zero below; it counts as one beat per bar.
    const std::int64_t perBar = std::max<std::int64_t>(grid.numerator, 1);
    const std::int64_t bar = beat / perBar, inBar = beat % perBar;
    std::string text = " at bar ";
    text += std::to_string(bar + 1);
    if (inBar != 0) {
        text += '.';
        text += std::to_string(inBar + 1);
    }
    return text;
}

} // namespace

std::string rideLines(const Track& track, const TempoGrid& grid) {
    std::vector<std::string> kinds;
    for (RideParam kind : allRideParams) {
        // Kinds without points are left out entirely, so the separators further down only stand
        // between kinds that have text.
        const RidePoints& points = track.ride(kind);
        if (points.empty())
            continue;
        std::string text(rawValue(kind));
        text += ' ';
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i)
                text += ", ";
            text += valueText(kind, points[i].value) + positionText(points[i].sample, grid);
        }
        kinds.push_back(std::move(text));
    }
    std::string line = track.name;
    line += ": ";
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (i)
            line += " \u00B7 ";
        line += kinds[i];
    }
    return line;
}

std::vector<LiveVolumePoint> liveVolumeRide(const Track& track, const Song& song) {
    std::vector<LiveVolumePoint> out;
    // Samples per quarter note: 48000 Hz at 120 BPM gives 24000, so sample 96000 lies at beat 4.
    const double s = static_cast<double>(song.sampleRate) * 60 / song.bpm;
    // The ride is in dB relative to the track's level, while the envelope holds absolute gain, so
    // the level is multiplied into every point. With level 0.5, a ride point of 0 dB gives gain
    // 0.5.
    const double L = track.level;
    const RidePoints& points = track.ride(RideParam::level);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double n = static_cast<double>(points[i].sample), d = points[i].value;
        if (i > 0) {
            const double m = static_cast<double>(points[i - 1].sample), e = points[i - 1].value;
            // The distance to the previous point in quarter notes. A drop from 0 to −6 dB over 4
            // quarters gets extra points at 1, 2 and 3 quarters, with −1.5, −3 and −4.5 dB. The
            // loop stops short of the distance itself because the ride point pushed below already
            // stands there.
            const double f = (n - m) / s;
            // Live draws straight lines in linear gain: points every quarter keep the dB line.
            if (std::fabs(d - e) > 0.5 && f > 1)
                for (double g = 1; g < f; g += 1)
                    out.push_back({m / s + g, L * std::pow(10.0, (e + (d - e) * g / f) / 20)});
        }
        // Every ride point is kept, whether or not points were added before it; an empty ride
        // gives an empty vector.
        out.push_back({n / s, L * std::pow(10.0, d / 20)});
    }
    return out;
}

} // namespace RuruvavOzed::Exporter
