#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace RuruvavOzed {

// The hardware-capture part of a captured pedal.
struct PedalCapture {
    std::string folder;                  // path of the pedal's capture folder
    std::string family;
    std::vector<std::string> knobNames;  // the hardware pedal's knobs
    std::string mode;                    // "direct", or anything else for a capture through a reamp box

    // The folder's own name in the pedal library. It comes from a file, so it is only ever a bare
    // name: a folder ending in "." or ".." gives the empty text rather than a step out of the library.
    std::string pedalID() const;

    bool operator==(const PedalCapture&) const = default;
};

void to_json(nlohmann::json& json, const PedalCapture& capture);
void from_json(const nlohmann::json& json, PedalCapture& capture);

} // namespace RuruvavOzed
