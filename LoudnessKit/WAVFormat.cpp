/*
 * Converts a WAVFormat to and from a flat JSON object and supplies speaker masks by channel count.
 * toJSON and fromJSON spell the same keys separately, so renaming one means changing both.
 */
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
    if (channelMask != 0) {
        out += ",";
        JSONText::appendKey(out, "channelMask");
        out += std::to_string(channelMask);
    }
    out += "}";
    return out;
}

std::uint32_t WAVFormat::defaultChannelMask(int channels) {
    // Each mask has one bit per channel: 0x70F is 3 + 4 bits, for 7 channels.
    switch (channels) {
    case 5: return 0x37;   // 5.0: L R C and the surround pair
    case 6: return 0x3F;   // 5.1: L R C LFE Ls Rs
    case 7: return 0x70F;  // 6.1: L R C LFE, back centre, side pair
    case 8: return 0x63F;  // 7.1: L R C LFE, back pair, side pair
    default: return 0;
    }
}

namespace {
int wholeNumber(const JSONText::Object& o, std::string_view key) {
    double v = o.number(key);
    // The range is tested before the cast, since converting an out-of-range double to int is
    // undefined. 48000.5 fails the floor test, as does NaN.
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
    // A missing key leaves the default 0, matching toJSON, which omits a zero mask. The limit is
    // the unsigned 32-bit maximum, beyond what wholeNumber accepts.
    if (const auto mask = o.optionalNumber("channelMask")) {
        if (*mask != std::floor(*mask) || *mask < 0 || *mask > 4294967295.0)
            throw JSONTextError("JSON: \"channelMask\" is not a channel mask");
        f.channelMask = static_cast<std::uint32_t>(*mask);
    }
    return f;
}

} // namespace LoudnessKit
