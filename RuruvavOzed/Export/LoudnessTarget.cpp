/*
 * Holds the fixed list of delivery targets, formats levels as text and grades a reading against a
 * target. check() collects a reason for each limit that is broken, and the reading passes when
 * there are none.
 */
#include "RuruvavOzed/Export/LoudnessTarget.h"

#include "RuruvavOzed/Export/DecimalText.h"

#include <cmath>
#include <algorithm>

namespace RuruvavOzed {

const std::vector<LoudnessTarget>& LoudnessTarget::all() {
    static const std::vector<LoudnessTarget> targets{
        {"spotify", "Spotify", -14, 1, -1},
        {"ebu-r128", "EBU R 128", -23, 1, -1},
    };
    return targets;
}

std::optional<LoudnessTarget> LoudnessTarget::named(std::string_view id) {
    for (const auto& t : all())
        if (t.id == id)
            return t;
    return std::nullopt;
}

std::string LoudnessTarget::number(double value, int digits, bool isSigned) {
    const std::string text = DecimalText::fixed(std::fabs(value), digits);
    // The zero test looks at the rounded text, so -0.04 with one decimal is written "0.0" without
    // a sign.
    if (isSigned && value < 0 && !DecimalText::readsAsZero(text))
        return "\u2212" + text;
    return text;
}

std::string LoudnessTarget::title() const {
    return name + "  " + number(integratedLUFS, 0, true) + " LUFS \u00B7 " + number(truePeakMaxDBTP, 0, true) + " dBTP";
}

LoudnessTarget::Verdict LoudnessTarget::check(const ExportLoudness& reading) const {
    Verdict v;
    if (!reading.integratedLUFS) {
        v.reasons.push_back("silent");
    } else {
        // Against -14 with a tolerance of 1, a reading of -12.3 gives d = 1.7 and "1.7 LU over"; a
        // difference of exactly 1 passes.
        const double d = *reading.integratedLUFS - integratedLUFS;
        if (std::fabs(d) > toleranceLU)
            v.reasons.push_back(number(std::fabs(d), 1, false) + " LU " + (d > 0 ? "over" : "under"));
    }
    // Checked independently of loudness, so both reasons can appear; an absent peak adds none.
    if (reading.truePeakDBTP && *reading.truePeakDBTP > truePeakMaxDBTP)
        v.reasons.push_back("true peak " + number(*reading.truePeakDBTP - truePeakMaxDBTP, 1, false) +
                            " dB over the ceiling");
    v.pass = v.reasons.empty();
    return v;
}

} // namespace RuruvavOzed
