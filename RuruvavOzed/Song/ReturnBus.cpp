/*
 * Builds, saves, loads and repairs the settings of a reverb return. A bus made without knobs asks
 * the space kernel for the defaults of its kind, while one read from JSON takes its numbers as
 * they stand. Neither constructors nor fromJSON check ranges; that is left to normalize and
 * repairNonFinite, which are separate calls.
 */
#include "RuruvavOzed/Song/ReturnBus.h"

#include "RuruvavOzed/Song/FieldReader.h"
#include "TrackerEngine/space_kernel/sk_kernel.h"

#include <cmath>

namespace RuruvavOzed {

std::array<std::string_view, 4> knobNames(ReturnKind kind)
{
    if (kind == ReturnKind::room)
        return {"Decay", "Tone", "Drift", "Mix"};
    return {"Decay", "Tone", "Thin", "Mix"};
}

ReturnBus::ReturnBus(ReturnKind kind, double level) : kind(kind), level(level), knobs(restingKnobs(kind)) {}

ReturnBus::ReturnBus(ReturnKind kind, double level, std::vector<double> knobs)
    : kind(kind), level(level), knobs(std::move(knobs))
{
}

std::vector<double> ReturnBus::restingKnobs(ReturnKind kind)
{
    const std::uint32_t effect = spaceKind(kind);
    return {sk_default(effect, 0), sk_default(effect, 1), sk_default(effect, 2), 10.0};
}

void ReturnBus::normalize()
{
    // The negated comparison also catches NaN, which fails any ordered comparison; isfinite is
    // left to catch plus infinity.
    if (!(level >= 0) || !std::isfinite(level))
        level = 0;
    for (double& knob : knobs) {
        if (!(knob >= 0))
            knob = 0;
        else if (knob > 10)
            knob = 10;
    }
}

void ReturnBus::repairNonFinite()
{
    if (!std::isfinite(level))
        level = 0;
    // Plus infinity becomes 10, minus infinity and NaN fail the comparison and become 0; a finite
    // 12 stays 12.
    for (double& knob : knobs)
        if (!std::isfinite(knob))
            knob = knob > 10 ? 10 : 0;
}

nlohmann::json ReturnBus::toJSON() const
{
    return {{"kind", std::string(id(kind))}, {"level", level}, {"knobs", knobs}};
}

ReturnBus ReturnBus::fromJSON(const nlohmann::json& value, const std::string& where)
{
    const FieldReader fields(value, where);
    const std::string kindText = fields.text("kind");
    // The match is by exact text: "room" loads, "Room" does not.
    const auto kind = returnKindFromId(kindText);
    if (!kind)
        FieldReader::fail(fields.at("kind"), "\"" + kindText + "\" is no return");
    const double level = fields.number("level");
    const auto& list = FieldReader::array(fields.require("knobs"), fields.at("knobs"));
    std::vector<double> knobs;
    for (std::size_t i = 0; i < list.size(); ++i)
        knobs.push_back(FieldReader::number(list[i], fields.at("knobs") + "[" + std::to_string(i) + "]"));
    return ReturnBus(*kind, level, std::move(knobs));
}

} // namespace RuruvavOzed
