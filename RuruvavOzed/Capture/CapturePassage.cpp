/*
 * Lays out the click-track passages a guitarist plays and converts their bars to seconds and
 * samples. A passage is an ordered list of sections whose positions are not stored: lookups walk
 * the list and add up bar counts, so inserting or resizing a section moves the later ones. Sample
 * positions come from the tempo, meter and sample rate through barStart(), which frames() also
 * uses. The three built-in passages are constants created on first use.
 */
#include "RuruvavOzed/Capture/CapturePassage.h"

#include "TrackerEngine/engine/te_beat.h"

namespace RuruvavOzed {

namespace {

constexpr const char* silencePlay = "Do not play. The click runs; this is the guitar's own noise.";
constexpr const char* tailPlay = "Do not play. Let the last note die.";
// Names eight settings at one a bar, so a section using this text has to be eight bars long.
constexpr const char* longVolumeSweep =
    "Hold an open A chord, strike it every bar, and turn the volume knob on the guitar 10 \u00b7 8 \u00b7 6 "
    "\u00b7 5 \u00b7 4 \u00b7 3 \u00b7 3 \u00b7 10, one setting a bar. The pedal's knobs stay where they are.";

// Gives the built-in passages a common 92 bpm in 4/4.
CapturePassage passage(std::string id, std::vector<CapturePassage::Section> sections)
{
    return CapturePassage{std::move(id), 92, 4, 4, std::move(sections)};
}

} // namespace

int CapturePassage::bars() const
{
    int total = 0;
    for (const auto& s : sections)
        total += s.bars;
    return total;
}

double CapturePassage::seconds() const
{
    // A beat is one denominator note, hence the factor 4 / denominator. The short passage has 23
    // bars, so 92 beats at 92 bpm last exactly 60 seconds.
    return bars() * numerator * 60.0 / bpm * 4.0 / denominator;
}

TempoGrid CapturePassage::grid(int sampleRate) const
{
    return TempoGrid{bpm, numerator, denominator, double(sampleRate)};
}

int64_t CapturePassage::barStart(int bar, int sampleRate) const
{
    // Passes the beat index counted from the passage's start instead of adding up bar lengths. The
    // bar is widened to 64 bits before the multiplication.
    return te_beat_start(int64_t(bar) * numerator, denominator, double(sampleRate), bpm);
}

// The length is the start of the bar after the last one, so it agrees with the bar positions.
int64_t CapturePassage::frames(int sampleRate) const { return barStart(bars(), sampleRate); }

std::optional<std::pair<CapturePassage::Section, int>> CapturePassage::section(int bar) const
{
    int first = 0;
    for (const auto& s : sections) {
        // The first section whose end lies past the bar holds it. In the short passage, bar 6
        // passes silence (ends at 2) and riff (ends at 6) and lands in chords with first bar 6.
        if (first + s.bars > bar)
            return std::make_pair(s, first);
        first += s.bars;
    }
    return std::nullopt;
}

std::optional<CapturePassage::BarRange> CapturePassage::barsOf(std::string_view sectionID) const
{
    int first = 0;
    for (const auto& s : sections) {
        // Matches the id, not the title: "silence" and "tail" share the title "Silence".
        if (s.id == sectionID)
            return BarRange{first, first + s.bars};
        first += s.bars;
    }
    return std::nullopt;
}

std::optional<CapturePassage> CapturePassage::named(std::string_view id)
{
    for (const auto* p : {&standard(), &shortPassage(), &truth()})
        if (p->id == id)
            return *p;
    return std::nullopt;
}

const CapturePassage& CapturePassage::standard()
{
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const CapturePassage p = passage(
        "standard-c",
        {{"silence", 4, "Silence", silencePlay},
         {"riff", 8, "The riff",
          "A low-string riff at a working dig: root, flat third, fourth, an octave figure, one bend and release."},
         {"riff-low", 8, "The riff, lower",
          "The same riff with the low string tuned down a half step \u2014 or, in one tuning, a half step up the neck."},
         {"chords", 8, "Open chords", "E, A, D, G \u2014 two bars each, strummed, let ring."},
         {"notes", 8, "Single notes", "Quarter notes walking from the open low string up to the 15th fret of the high string."},
         {"mutes", 8, "Palm mutes", "Eighth-note mutes on the low string: four bars tight, four bars half-open."},
         {"vsweep", 8, "Volume sweep", longVolumeSweep},
         {"dynamics", 8, "Dynamics",
          "The riff at a whisper (fingers), then normal, then dug in as hard as the pick allows, then normal: two bars each."},
         {"tail", 4, "Silence", tailPlay}});
    return p;
}

const CapturePassage& CapturePassage::shortPassage()
{
    static const CapturePassage p = passage(
        "short-c",
        {{"silence", 2, "Silence", silencePlay},
         {"riff", 4, "The riff", "A low-string riff at a working dig, the way you would play through this pedal."},
         {"chords", 4, "Open chords", "E, A, D, G \u2014 one bar each, strummed, let ring."},
         {"notes", 4, "Single notes", "Quarter notes walking up the neck from the open low string."},
         {"mutes", 2, "Palm mutes", "Eighth-note mutes on the low string: one bar tight, one bar half-open."},
         {"vsweep", 2, "Volume sweep",
          "Hold an open A chord, strike it every bar: the volume knob on the guitar at 5, then back to 10. "
          "The pedal's knobs stay where they are."},
         {"dynamics", 4, "Dynamics", "The riff at a whisper, normal, dug in hard, normal: one bar each."},
         {"tail", 1, "Silence", tailPlay}});
    return p;
}

const CapturePassage& CapturePassage::truth()
{
    static const CapturePassage p = passage(
        "vsweep",
        {{"silence", 1, "Get ready", "Do not play. One bar of click."},
         {"vsweep", 8, "Volume sweep", longVolumeSweep},
         {"dynamics", 8, "Dynamics", "The riff at a whisper, then normal, then dug in hard, then normal: two bars each."}});
    return p;
}

} // namespace RuruvavOzed
