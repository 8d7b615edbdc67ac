/*
 * Turns a pedal into JSON and back for the registry file. The pedal's look belongs to a Qt-based
 * model, so it passes between Qt's JSON and nlohmann's as text in both directions. Optional parts
 * are written only when set, and reading accepts their absence. A throw while reading one pedal
 * passes up through the registry's from_json, so a single bad pedal makes the whole file count as
 * undecoded.
 */
#include "RuruvavOzed/Boards/Pedal.h"

#include "RuruvavOzed/Song/JSONFields.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace RuruvavOzed {
namespace {

// The look is the look model's own record; it crosses over as JSON text, untouched.
nlohmann::json lookJSON(const PedalKit::PedalLook& look) {
    // Neither library knows the other's JSON types, so compact text is the bridge.
    return nlohmann::json::parse(QJsonDocument(look.toJSON()).toJson(QJsonDocument::Compact).toStdString());
}

PedalKit::PedalLook lookFromJSON(const nlohmann::json& json) {
    // Checked here because QJsonDocument::object() gives an empty object for anything else, which
    // would hide the wrong type.
    if (!json.is_object()) throw JSONFields::DecodingError("\"look\" is not an object");
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json.dump()));
    const auto look = PedalKit::PedalLook::fromJSON(document.object());
    if (!look) throw JSONFields::DecodingError("\"look\" is not a pedal look");
    return *look;
}

} // namespace

void to_json(nlohmann::json& json, const Pedal& pedal) {
    json = nlohmann::json{{"id", JSONFields::uuidText(pedal.id)},
                          {"name", pedal.name},
                          {"component", pedal.component},
                          {"componentName", pedal.componentName},
                          {"paint", pedal.paint},
                          {"knobs", pedal.knobs},
                          {"presets", pedal.presets},
                          {"lastValues", valuesJSON(pedal.lastValues)}};
    if (pedal.capture) json["capture"] = *pedal.capture;
    if (pedal.kind) json["kind"] = *pedal.kind;
    if (pedal.look) json["look"] = lookJSON(*pedal.look);
}

void from_json(const nlohmann::json& json, Pedal& pedal) {
    pedal.id = JSONFields::uuid(json, "id");
    pedal.name = JSONFields::text(json, "name");
    pedal.component = JSONFields::required(json, "component").get<EffectComponent>();
    pedal.componentName = JSONFields::text(json, "componentName");
    pedal.paint = JSONFields::text(json, "paint");

    const auto& knobs = JSONFields::required(json, "knobs");
    if (!knobs.is_array()) throw JSONFields::DecodingError("\"knobs\" is not a list");
    // Decoding may target a pedal that already holds data; without clearing, the file's knobs
    // would be added to the old ones.
    pedal.knobs.clear();
    for (const auto& knob : knobs) pedal.knobs.push_back(JSONFields::uint64Number(knob));

    const auto& presets = JSONFields::required(json, "presets");
    if (!presets.is_array()) throw JSONFields::DecodingError("\"presets\" is not a list");
    pedal.presets.clear();
    for (const auto& preset : presets) pedal.presets.push_back(preset.get<PedalPreset>());

    pedal.lastValues = valuesFromJSON(JSONFields::required(json, "lastValues"));
    // Resets the optional parts first, so a key absent from the file leaves none rather than a
    // value from before.
    pedal.capture.reset();
    pedal.kind.reset();
    pedal.look.reset();
    if (JSONFields::present(json, "capture")) pedal.capture = json.at("capture").get<PedalCapture>();
    if (JSONFields::present(json, "kind")) pedal.kind = json.at("kind").get<PedalKind>();
    if (JSONFields::present(json, "look")) pedal.look = lookFromJSON(json.at("look"));
}

} // namespace RuruvavOzed
