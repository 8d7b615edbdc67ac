#pragma once

#include "RuruvavOzed/Export/ExportLoudness.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuruvavOzed {

/// A delivery loudness target that exports and the master are graded against. Its id is its
/// identity (stored in settings and in the song's master settings).
struct LoudnessTarget {
    std::string id;
    std::string name;
    double integratedLUFS = 0;
    double toleranceLU = 0;
    double truePeakMaxDBTP = 0;

    struct Verdict {
        bool pass = true;
        std::vector<std::string> reasons;  ///< in the order found: "1.7 LU over", "silent", …
        bool operator==(const Verdict&) const = default;
    };

    /// Spotify (−14 LUFS) and EBU R 128 (−23 LUFS), both ±1 LU with a −1 dBTP ceiling.
    static const std::vector<LoudnessTarget>& all();
    /// The target with exactly this id (case matters), else none.
    static std::optional<LoudnessTarget> named(std::string_view id);

    /// The studio's way of writing a level: the magnitude with `digits` decimals and, when
    /// `isSigned` and the value is below 0, the minus sign U+2212, never in front of a zero.
    static std::string number(double value, int digits, bool isSigned);

    /// "Spotify  −14 LUFS · −1 dBTP"
    std::string title() const;
    Verdict check(const ExportLoudness& reading) const;

    bool operator==(const LoudnessTarget& other) const { return id == other.id; }
};

} // namespace RuruvavOzed
