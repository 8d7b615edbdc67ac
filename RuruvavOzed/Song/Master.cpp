/*
 * Holds a bus processor's settings to their ranges, words them for display and carries them to and
 * from JSON and the engine. The constructor, `fromJSON` and `setEngineValue` check no range, so
 * values stay as given until the caller runs `normalize`, or `repairNonFinite` where finite values
 * must be kept. Both summaries draw on `knobParts`, which leaves out knobs at rest.
 */
#include "RuruvavOzed/Song/Master.h"

#include "RuruvavOzed/Export/DecimalText.h"
#include "RuruvavOzed/Export/Exporter.h"
#include "RuruvavOzed/Export/LoudnessTarget.h"
#include "RuruvavOzed/Song/FieldReader.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace RuruvavOzed {

namespace {

const char* const kMinus = "\u2212";
const char* const kDot = " \u00B7 ";

// Every comparison with a NaN is false, so negating `>= low` catches it together with the low
// values, where a plain `value < low` would let it through. For the range 0 to 10, NaN and -3 give
// 0 and 14 gives 10.
void clamp(double& value, double low, double high)
{
    if (!(value >= low)) // also a NaN
        value = low;
    else if (value > high)
        value = high;
}

// Finite values pass untouched even outside the range: for 0 to 10 a stored 14 stays 14, while
// positive infinity becomes 10.
void repair(double& value, double low, double high)
{
    if (!std::isfinite(value))
        clamp(value, low, high);
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : kDot) + part;
    return text;
}

// The order here is the order of the summary; attack and release are not listed. Bands and gain
// may be negative, so they are tested against 0, not for being above it as glue is.
std::vector<std::string> knobParts(const Master& master)
{
    std::vector<std::string> parts;
    if (master.glue > 0)
        parts.push_back("Glue " + Exporter::knobText(master.glue));
    const std::pair<const char*, double> bands[] = {
        {"Low ", master.low}, {"Mid ", master.mid}, {"High ", master.high}, {"Gain ", master.gain}};
    for (const auto& [name, value] : bands)
        if (value != 0)
            parts.push_back(name + Master::dbText(value));
    return parts;
}

} // namespace

Master::Master(bool on, double glue, double attack, double release, double low, double mid, double high,
               double gain, double ceiling, std::optional<std::string> target)
    : on(on), glue(glue), attack(attack), release(release), low(low), mid(mid), high(high), gain(gain),
      ceiling(ceiling), target(std::move(target))
{
}

Master Master::defaultMaster() { return Master(false, 0, 5, 5, 0, 0, 0, 0, -1, std::nullopt); }
Master Master::defaultDrumBus() { return Master(false, 0, 5, 5, 0, 0, 0, 0, 0, std::nullopt); }

void Master::normalize()
{
    clamp(glue, 0, 10);
    clamp(attack, 0, 10);
    clamp(release, 0, 10);
    clamp(low, -12, 12);
    clamp(mid, -12, 12);
    clamp(high, -12, 12);
    clamp(gain, -24, 24);
    clamp(ceiling, -12, 0);
    if (target && !LoudnessTarget::named(*target))
        target.reset();
}

void Master::repairNonFinite()
{
    repair(glue, 0, 10);
    repair(attack, 0, 10);
    repair(release, 0, 10);
    repair(low, -12, 12);
    repair(mid, -12, 12);
    repair(high, -12, 12);
    repair(gain, -24, 24);
    repair(ceiling, -12, 0);
}

std::array<float, 8> Master::engineValues() const
{
    return {static_cast<float>(glue), static_cast<float>(attack), static_cast<float>(release),
            static_cast<float>(low),  static_cast<float>(mid),    static_cast<float>(high),
            static_cast<float>(gain), static_cast<float>(ceiling)};
}

// An index outside 0 to 7 is ignored, and the value is stored unclamped. The order of `fields`
// must match `engineValues`, or a parameter read at one index would be written back to another
// knob.
void Master::setEngineValue(int index, double value)
{
    double* const fields[] = {&glue, &attack, &release, &low, &mid, &high, &gain, &ceiling};
    if (index >= 0 && index < 8)
        *fields[index] = value;
}

std::optional<LoudnessTarget> Master::loudnessTarget() const
{
    if (!target)
        return std::nullopt;
    return LoudnessTarget::named(*target);
}

std::string Master::summary() const
{
    auto parts = knobParts(*this);
    parts.push_back("Ceiling " + LoudnessTarget::number(ceiling, 1, true) + " dBTP");
    return joined(parts);
}

std::string Master::busSummary() const
{
    const auto parts = knobParts(*this);
    return parts.empty() ? "at rest" : joined(parts);
}

std::string Master::dbText(double value)
{
    // Rounding comes before sign and digits are chosen, so that they agree: 1.96 becomes 2 and
    // reads "+2 dB", and -0.04 becomes a negative zero, which is neither above nor below 0 and so
    // reads "0 dB" without a sign.
    const double rounded = std::round(value * 10) / 10;
    const double magnitude = std::fabs(rounded);
    const std::string digits = DecimalText::fixed(magnitude, magnitude == std::trunc(magnitude) ? 0 : 1);
    const std::string sign = rounded > 0 ? "+" : rounded < 0 ? kMinus : "";
    return sign + digits + " dB";
}

nlohmann::json Master::toJSON() const
{
    nlohmann::json object = {{"on", on},     {"glue", glue}, {"attack", attack}, {"release", release},
                             {"low", low},   {"mid", mid},   {"high", high},     {"gain", gain},
                             {"ceiling", ceiling}};
    if (target)
        object["target"] = *target;
    return object;
}

// Missing keys take the values of `defaultMaster`, not of `defaultDrumBus`: an absent ceiling
// becomes -1, not 0.
Master Master::fromJSON(const nlohmann::json& value, const std::string& where)
{
    const FieldReader fields(value, where);
    return Master(fields.optionalBoolean("on").value_or(false), fields.optionalNumber("glue").value_or(0),
                  fields.optionalNumber("attack").value_or(5), fields.optionalNumber("release").value_or(5),
                  fields.optionalNumber("low").value_or(0), fields.optionalNumber("mid").value_or(0),
                  fields.optionalNumber("high").value_or(0), fields.optionalNumber("gain").value_or(0),
                  fields.optionalNumber("ceiling").value_or(-1), fields.optionalText("target"));
}

} // namespace RuruvavOzed
