#include "LoudnessKit/WAVFormat.h"

#include "LoudnessKit/JSONText.h"

#include <cmath>

namespace LoudnessKit {

std::string WAVFormat::toJSON() const {
    std::string out = "{";
    JSONText::appendKey(out, "sampleRate");
    out += std::to_string(sampleRate) + ",";
    JSONText::appendKey(out, "channels");
    out += std::to_string(channels) + ",";
    JSONText::appendKey(out, "bitDepth");
    out += std::to_string(bitDepth) + ",";
    JSONText::appendKey(out, "isFloat");
    out += isFloat ? "true" : "false";
    out += "}";
    return out;
}

namespace {
int wholeNumber(const JSONText::Object& o, std::string_view key) {
    double v = o.number(key);
    if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0)
        throw JSONTextError("JSON: \"" + std::string(key) + "\" is not a whole number");
    return static_cast<int>(v);
}
} // namespace

WAVFormat WAVFormat::fromJSON(std::string_view text) {
    JSONText::Object o = JSONText::parseObject(text);
    WAVFormat f;
    f.sampleRate = wholeNumber(o, "sampleRate");
    f.channels = wholeNumber(o, "channels");
    f.bitDepth = wholeNumber(o, "bitDepth");
    f.isFloat = o.boolean("isFloat");
    return f;
}

} // namespace LoudnessKit
