/*
 * Converts export presets and stem choices to their stored text and back, matching exactly, so
 * that "Mix" gives no preset.
 */
#include "RuruvavOzed/Export/ExportPreset.h"

#include "RuruvavOzed/Export/ExportStems.h"

namespace RuruvavOzed {

std::string_view rawValue(ExportPreset preset) { return preset == ExportPreset::pellor ? "pellor" : "mix"; }

std::optional<ExportPreset> exportPreset(std::string_view raw) {
    if (raw == "pellor")
        return ExportPreset::pellor;
    if (raw == "mix")
        return ExportPreset::mix;
    return std::nullopt;
}

std::string_view rawValue(ExportStems stems) {
    switch (stems) {
    case ExportStems::dry: return "dry";
    case ExportStems::wet: return "wet";
    case ExportStems::both: return "both";
    }
    return "both";
}

std::optional<ExportStems> exportStems(std::string_view raw) {
    // Searches allExportStems through rawValue, so a new case must be added to that array and to
    // the switch to be read back.
    for (ExportStems s : allExportStems)
        if (rawValue(s) == raw)
            return s;
    return std::nullopt;
}

} // namespace RuruvavOzed
