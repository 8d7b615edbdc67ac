/*
 * Turns a measurement into one flat JSON object and back. Both directions spell out the same
 * twelve keys, so a field added to one must be added to the other.
 */
#include "LoudnessKit/LoudnessMeasurement.h"

#include "LoudnessKit/JSONText.h"

#include <cmath>

namespace LoudnessKit {

namespace {
void add(std::string& out, std::string_view key, double v) {
    // The text starts as a lone brace, so a length above 1 means a member is already there and a
    // comma must come first.
    if (out.size() > 1)
        out += ',';
    JSONText::appendKey(out, key);
    out += JSONText::number(v);
}
void add(std::string& out, std::string_view key, const std::optional<double>& v) {
    if (v)
        add(out, key, *v);
}
} // namespace

std::string LoudnessMeasurement::toJSON() const {
    std::string out = "{";
    add(out, "sampleRate", sampleRate);
    add(out, "channelCount", double(channelCount));
    add(out, "durationSeconds", durationSeconds);
    add(out, "integratedLUFS", integratedLUFS);
    add(out, "maxMomentaryLUFS", maxMomentaryLUFS);
    add(out, "maxShortTermLUFS", maxShortTermLUFS);
    add(out, "loudnessRangeLU", loudnessRangeLU);
    add(out, "truePeakDBTP", truePeakDBTP);
    add(out, "samplePeakDBFS", samplePeakDBFS);
    add(out, "overCount", double(overCount));
    add(out, "leadingSilenceMs", leadingSilenceMs);
    add(out, "trailingSilenceMs", trailingSilenceMs);
    out += '}';
    return out;
}

LoudnessMeasurement LoudnessMeasurement::fromJSON(std::string_view text) {
    const JSONText::Object o = JSONText::parseObject(text);
    // Counts arrive as doubles, so 2.5 is refused before the cast could cut it to 2. The 9e15
    // limit lies below 2^53, about 9.007e15, up to which a double holds every whole number
    // exactly.
    auto whole = [&](std::string_view key) {
        double v = o.number(key);
        if (v != std::floor(v) || std::fabs(v) > 9e15)
            throw JSONTextError("JSON: \"" + std::string(key) + "\" is not a whole number");
        return v;
    };
    LoudnessMeasurement m;
    m.sampleRate = o.number("sampleRate");
    m.channelCount = static_cast<int>(whole("channelCount"));
    m.durationSeconds = o.number("durationSeconds");
    // A missing key and a null both read as absent, which mirrors toJSON leaving unmeasured values
    // out. Keys not asked for are ignored.
    m.integratedLUFS = o.optionalNumber("integratedLUFS");
    m.maxMomentaryLUFS = o.optionalNumber("maxMomentaryLUFS");
    m.maxShortTermLUFS = o.optionalNumber("maxShortTermLUFS");
    m.loudnessRangeLU = o.optionalNumber("loudnessRangeLU");
    m.truePeakDBTP = o.optionalNumber("truePeakDBTP");
    m.samplePeakDBFS = o.optionalNumber("samplePeakDBFS");
    m.overCount = static_cast<long long>(whole("overCount"));
    m.leadingSilenceMs = o.number("leadingSilenceMs");
    m.trailingSilenceMs = o.number("trailingSilenceMs");
    return m;
}

} // namespace LoudnessKit
