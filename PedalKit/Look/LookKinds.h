#pragma once
// The words a look is made of: family, box, finish, knob style, artwork and print level, each with
// the raw word its JSON form carries, and the sizes of the five boxes.
#include <QString>

#include <array>
#include <optional>

namespace PedalKit {

enum class PedalFamily { fuzz, drive, delay, reverb, modulation, dynamics, filter, pitch, other };
enum class PedalBox { mini, small, wide, wedge, large };
enum class PedalFinish { gloss, matte, hammered, sparkle, steel, aluminium };
enum class KnobStyle { skirted, pointer, fluted, capped, dial, trim };
enum class Artwork { kessyl };
enum class PrintLevel { picture, depth, lit };

// The enclosure of a box, in centimetres (draft in degrees). `hl` runs along the pedal's depth.
struct BoxSpec {
    double hw, hl, height, corner, fillet, draft, rise;
    bool jacksOnBack;
    double reach; // how far the cameras stand back, relative to the small box
    bool operator==(const BoxSpec&) const = default;
};

BoxSpec spec(PedalBox box);
// Steel and aluminium show their metal; the others are painted.
bool bare(PedalFinish finish);

// Raw words and their reverse; a word outside the list gives none.
QString word(PedalFamily family);
QString word(PedalBox box);
QString word(PedalFinish finish);
QString word(KnobStyle style);
QString word(Artwork artwork);
QString word(PrintLevel level);
template <typename Kind> std::optional<Kind> fromWord(const QString& word);

template <typename Kind> constexpr auto allOf();
template <> constexpr auto allOf<PedalFamily>() {
    using enum PedalFamily;
    return std::array{fuzz, drive, delay, reverb, modulation, dynamics, filter, pitch, other};
}
template <> constexpr auto allOf<PedalBox>() {
    using enum PedalBox;
    return std::array{mini, small, wide, wedge, large};
}
template <> constexpr auto allOf<PedalFinish>() {
    using enum PedalFinish;
    return std::array{gloss, matte, hammered, sparkle, steel, aluminium};
}
template <> constexpr auto allOf<KnobStyle>() {
    using enum KnobStyle;
    return std::array{skirted, pointer, fluted, capped, dial, trim};
}
template <> constexpr auto allOf<Artwork>() { return std::array{Artwork::kessyl}; }
template <> constexpr auto allOf<PrintLevel>() {
    using enum PrintLevel;
    return std::array{picture, depth, lit};
}

template <typename Kind> std::optional<Kind> fromWord(const QString& text) {
    for (Kind kind : allOf<Kind>())
        if (word(kind) == text) return kind;
    return std::nullopt;
}

} // namespace PedalKit

namespace PedalKit {
// The largest radius of a knob of the style at scale 1, in centimetres: what a face keeps clear
// around it and what sizes the nut under it.
double knobRadius(KnobStyle style);
} // namespace PedalKit
