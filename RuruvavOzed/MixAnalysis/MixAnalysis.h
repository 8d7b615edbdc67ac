#pragma once
// The studio's ear: pure functions that turn audio into hearings with the ear meter, whole and bar
// by bar on the song's tempo grid, find where one track masks another and divide a song into
// sections. Nothing is kept between calls; any thread may call any of them, several at once.

#include "RuruvavOzed/Export/Mix.h"
#include "RuruvavOzed/MixAnalysis/Hearing.h"
#include "RuruvavOzed/MixAnalysis/MixSection.h"
#include "RuruvavOzed/Song/TempoGrid.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace RuruvavOzed {

struct Song;
struct Track;

namespace MixAnalysis {

inline constexpr double activityFloorDBFS = -50.0;     // a bar is active above this RMS
inline constexpr double bandActivityBelowPeakDB = 30.0; // masking counts band readings within this of the peak
inline constexpr double maskingWithinDB = 6.0;         // a covering band this close or louder covers
inline constexpr int bandCount = 28;
inline constexpr int minSectionBars = 4;
inline constexpr double sectionStepDB = 3.0;

inline constexpr std::array<const char*, 28> bandNames = {
    "31", "40", "50", "63", "80", "100", "125", "160", "200", "250", "315", "400", "500", "630",
    "800", "1k", "1.25k", "1.6k", "2k", "2.5k", "3.15k", "4k", "5k", "6.3k", "8k", "10k", "12.5k", "16k"};
inline constexpr std::array<const char*, 5> fiveNames = {"low", "low-mid", "mid", "presence", "air"};

// A mono buffer (no right) or a stereo pair heard over the shorter channel; with a grid, also bar
// by bar. A grid that cannot place bars (tempo not finite and above 0, numerator or denominator
// below 1, a bar shorter than one sample) hears no bars. Samples that are not numbers (NaN or
// infinite) are heard as silence and counted in the hearing's `notNumbers`.
Hearing hear(const std::vector<float>& left, const std::vector<float>* right, int sampleRate,
             const std::optional<TempoGrid>& grid = std::nullopt);

// What a hearing of a track reads: everything, or all but the true peak and the whole-span bands
// (`light`: the loudness, levels and bars, at a fraction of the cost, for many tracks at once).
enum class Reading { full, light };

// One track as it sits in the stereo mix: its fader level, pan and, when the song's rides are on,
// its rides. Mute, solo, sends and board play no part. Samples of `audio` that are not numbers are
// heard as silence and counted, as by `hear`.
Hearing hearTrack(const Track& track, std::span<const float> audio, int sampleRate, const std::optional<TempoGrid>& grid,
                  bool ridesOn, Reading reading = Reading::full);
// The same of a track held as a mix holds it, heard for its length (silence after what is held),
// read from the scratch file or buffer it is held in.
Hearing hearTrack(const Track& track, const HeldSamples& audio, int sampleRate, const std::optional<TempoGrid>& grid,
                  bool ridesOn, Reading reading = Reading::full);
// The same of `length` samples of which `audio` holds the first ones, read a block at a time.
Hearing hearTrack(const Track& track, const SampleView& audio, int64_t length, int sampleRate,
                  const std::optional<TempoGrid>& grid, bool ridesOn, Reading reading = Reading::full);

// The song's whole mix, `length` samples, as it leaves the master bus: the tracks summed as an
// export sums them (a track without audio adds nothing), through the master when it is on, heard
// on the song's own grid at the song's rate.
// The tracks' audio is read where it is held, a block at a time.
Hearing hearMix(const Song& song, const Exporter::TrackSamples& audio, std::int64_t length);
// The song's mix before the master, `length` samples, without bars: what `hear` gives of sumMix's
// pair, summed a block at a time instead of whole.
Hearing hearSum(const Song& song, const Exporter::TrackSamples& audio, std::int64_t length);

// The bands in which `covering` covers `covered`, most covered first.
std::vector<Masking> masking(const Hearing& covered, const Hearing& covering);

// The power mean of the short-term readings of seconds from...to (end excluded); none when no
// reading lies there.
std::optional<double> loudness(const Hearing& of, int64_t seconds, int64_t to);

// The power mean of dB values; -70 for none.
double meanDB(const std::vector<double>& values);

// The song's bars divided into named sections (intro, verse, chorus, bridge, solo, outro), or one
// "whole" section when they cannot be divided.
std::vector<MixSection> sections(const std::vector<BarHearing>& sum, const std::vector<BarHearing>* vocal,
                                 const std::vector<BarHearing>* solo, int minBars = minSectionBars);

} // namespace MixAnalysis
} // namespace RuruvavOzed
