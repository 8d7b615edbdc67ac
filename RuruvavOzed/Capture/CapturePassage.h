#pragma once
// The musical passages a guitarist plays to the click for a capture.

#include "RuruvavOzed/Song/TempoGrid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RuruvavOzed {

struct CapturePassage {
    struct Section {
        std::string id;
        int bars = 0;
        std::string title;
        std::string play;   // the instruction to the guitarist

        bool operator==(const Section&) const = default;
    };

    // A half-open range of 0-based bars.
    struct BarRange {
        int start = 0;
        int end = 0;
        bool operator==(const BarRange&) const = default;
    };

    std::string id;
    double bpm = 92;
    int numerator = 4;
    int denominator = 4;
    std::vector<Section> sections;

    int bars() const;
    double seconds() const;
    TempoGrid grid(int sampleRate) const;
    int64_t frames(int sampleRate) const;
    // The sample where the 0-based bar starts, on the passage's grid.
    int64_t barStart(int bar, int sampleRate) const;
    // The section holding a 0-based bar, with its first bar; none at or past the end.
    std::optional<std::pair<Section, int>> section(int bar) const;
    // The bar range of the first section with that id.
    std::optional<BarRange> barsOf(std::string_view sectionID) const;

    static std::optional<CapturePassage> named(std::string_view id);
    static const CapturePassage& standard();
    static const CapturePassage& shortPassage();
    static const CapturePassage& truth();

    bool operator==(const CapturePassage&) const = default;
};

} // namespace RuruvavOzed
