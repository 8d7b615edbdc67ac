/*
 * Gives each band kind its written name and stores a band as a JSON object of five fields. Reading
 * looks the kind up in the same table that writing uses, and a name missing from it throws before
 * the band is touched.
 */
#include "RuruvavOzed/Boards/EQBand.h"

#include "RuruvavOzed/Song/JSONFields.h"

namespace RuruvavOzed {
namespace {
// Indexed by the enum's value, lowCut 0 to highCut 4, so the order here must follow EQBandKind.
const char* const kTexts[] = {"lowCut", "lowShelf", "bell", "highShelf", "highCut"};
}

std::string text(EQBandKind kind) { return kTexts[int(kind)]; }

std::optional<EQBandKind> eqBandKindFromText(const std::string& text) {
    for (int i = 0; i < 5; ++i)
        if (text == kTexts[i]) return EQBandKind(i);
    return std::nullopt;
}

void to_json(nlohmann::json& json, const EQBand& band) {
    json = nlohmann::json{{"kind", text(band.kind)},
                          {"frequency", band.frequency},
                          {"gain", band.gain},
                          {"width", band.width},
                          {"on", band.on}};
}

void from_json(const nlohmann::json& json, EQBand& band) {
    const auto kind = eqBandKindFromText(JSONFields::text(json, "kind"));
    if (!kind) throw JSONFields::DecodingError("unknown EQ band kind " + JSONFields::text(json, "kind"));
    band.kind = *kind;
    band.frequency = JSONFields::number(json, "frequency");
    band.gain = JSONFields::number(json, "gain");
    band.width = JSONFields::number(json, "width");
    band.on = JSONFields::boolean(json, "on");
}

} // namespace RuruvavOzed
