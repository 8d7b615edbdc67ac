/*
 * Stores where a captured hardware pedal's data lies and how it was captured, and derives the
 * pedal's library name from its folder path.
 */
#include "RuruvavOzed/Boards/PedalCapture.h"

#include "RuruvavOzed/Song/JSONFields.h"

namespace RuruvavOzed {

// Takes the last path component after dropping trailing slashes: "caps/Fuzz//" becomes "caps/Fuzz"
// and gives "Fuzz". An empty path, "/" or "caps/.." gives empty text, which callers must treat as
// no name.
std::string PedalCapture::pedalID() const {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name == "." || name == ".." || name == "/") return {};
    return name;
}

void to_json(nlohmann::json& json, const PedalCapture& capture) {
    json = nlohmann::json{{"folder", capture.folder},
                          {"family", capture.family},
                          {"knobNames", capture.knobNames},
                          {"mode", capture.mode}};
}

void from_json(const nlohmann::json& json, PedalCapture& capture) {
    capture.folder = JSONFields::text(json, "folder");
    capture.family = JSONFields::text(json, "family");
    const auto& names = JSONFields::required(json, "knobNames");
    if (!names.is_array()) throw JSONFields::DecodingError("\"knobNames\" is not a list");
    capture.knobNames.clear();
    for (const auto& name : names) {
        // Checked before get so that a wrong entry is reported as a DecodingError, like the other
        // fields, and not as nlohmann's own type error.
        if (!name.is_string()) throw JSONFields::DecodingError("a knob name is not text");
        capture.knobNames.push_back(name.get<std::string>());
    }
    capture.mode = JSONFields::text(json, "mode");
}

} // namespace RuruvavOzed
