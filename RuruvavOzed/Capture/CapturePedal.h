#pragma once
// The hardware pedal being captured: its name, family, knobs, the knobs the grid steps through,
// where the others rest, and how the interface's output reaches it.

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace RuruvavOzed {

// A capture document that parses as JSON but holds something a capture cannot be made of: a path
// where a bare name belongs, an unknown case, a pedal whose lists do not fit together.
struct CaptureFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class CaptureFamily { fuzz, drive, boost, octave, other };
enum class CaptureMode { reampBox, direct };
enum class CapturePedalKind { capturesOnly };

inline constexpr CaptureFamily allCaptureFamilies[] = {CaptureFamily::fuzz, CaptureFamily::drive,
                                                       CaptureFamily::boost, CaptureFamily::octave,
                                                       CaptureFamily::other};
inline constexpr CaptureMode allCaptureModes[] = {CaptureMode::reampBox, CaptureMode::direct};

std::string_view id(CaptureFamily family);
std::string_view title(CaptureFamily family);
std::string_view id(CaptureMode mode);
std::string_view title(CaptureMode mode);
std::string_view note(CaptureMode mode);
std::string_view id(CapturePedalKind kind);
std::string_view title(CapturePedalKind kind);
std::string_view note(CapturePedalKind kind);

void to_json(nlohmann::json& j, CaptureFamily family);
void from_json(const nlohmann::json& j, CaptureFamily& family);
void to_json(nlohmann::json& j, CaptureMode mode);
void from_json(const nlohmann::json& j, CaptureMode& mode);
void to_json(nlohmann::json& j, CapturePedalKind kind);
void from_json(const nlohmann::json& j, CapturePedalKind& kind);

struct CapturePedal {
    static constexpr int maxKnobs = 6;
    static constexpr int maxGridded = 3;
    static constexpr int dialLow = 0;
    static constexpr int dialHigh = 10;

    std::string id;
    std::string name;
    CaptureFamily family = CaptureFamily::other;
    std::vector<std::string> knobNames;
    std::vector<int> gridded;
    std::vector<int> rest;
    std::string paint;
    CaptureMode mode = CaptureMode::reampBox;

    // A new pedal from the Create-pedal form, cleaned up: trimmed names, at most six knobs, valid
    // gridded knobs, one rest position per knob on the dial. Without an id, the name's slug.
    static CapturePedal make(std::optional<std::string> id, std::string_view name, CaptureFamily family,
                             const std::vector<std::string>& knobNames, const std::vector<int>& gridded,
                             const std::vector<int>& rest, std::string paint, CaptureMode mode);

    // A folder id made from a name: lower-case ASCII letters, digits and single hyphens.
    static std::string slug(std::string_view name);
    static bool isOnlyANumber(std::string_view text);
    // Trims spaces of every Unicode kind and tabs, never line breaks.
    static std::string trimmed(std::string_view text);

    // Short codes of the knobs, used in run names.
    std::vector<std::string> knobCodes() const;
    // Knob name → position; extra positions are ignored, a repeated name takes the later knob.
    std::map<std::string, int> settings(const std::vector<int>& positions) const;

    // Whether the record holds what make() guarantees; a decoded pedal that does not is refused.
    bool keepsInvariants() const;

    bool operator==(const CapturePedal&) const = default;
};

void to_json(nlohmann::json& j, const CapturePedal& pedal);
// Needs all eight keys, a bare-name id and a pedal that keeps the invariants.
void from_json(const nlohmann::json& j, CapturePedal& pedal);

} // namespace RuruvavOzed
