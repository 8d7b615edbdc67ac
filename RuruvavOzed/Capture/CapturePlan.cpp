/*
 * Builds the list of recording runs for a pedal and works out how long they take and what audio a
 * knob sweep plays. CaptureGrid::plan() picks a passage by size, then adds the point runs, any
 * sweeps and a closing bypass run. The plan's methods later filter those runs, find them by name
 * and add up their time. Point and bypass runs last the whole passage, whereas a sweep loops only
 * its riff section, so sweepRepeats() underlies sweep length, audio and duration alike.
 */
#include "RuruvavOzed/Capture/CapturePlan.h"

#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CaptureSignal.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>

namespace RuruvavOzed {

namespace {

// These tables, like kindIDs below, must keep the order of their enumerators, because they are
// indexed by enum value and a found index is cast back.
constexpr std::array<std::string_view, 3> sizeIDs = {"quick", "standard", "catalog"};
constexpr std::array<std::string_view, 3> sizeTitles = {"Quick", "Standard", "Catalog"};
constexpr std::array<std::string_view, 3> sizeSummaries = {
    "One position \u2014 the sound you like. One run of a minute, and a bypassed pass.",
    "Three positions (0 \u00b7 5 \u00b7 10) on up to three knobs, a one-minute passage at each: up to 27 "
    "runs, about half an hour of knob-setting.",
    "The capture protocol's grid: the full passage and every test signal at each point, plus slow knob "
    "sweeps. A studio night."};
constexpr std::array<std::string_view, 3> kindIDs = {"point", "sweep", "bypass"};

constexpr std::string_view riffSection = "riff";

double reampSeconds()
{
    double total = 0;
    for (auto s : CaptureSignalInfo::reampSet)
        total += seconds(s);
    return total;
}

std::vector<int> allKnobs(const CapturePedal& pedal)
{
    std::vector<int> knobs(pedal.knobNames.size());
    for (std::size_t i = 0; i < knobs.size(); ++i)
        knobs[i] = int(i);
    return knobs;
}

// Picks the reference position of a knob: 5 when the list has it, otherwise the entry at half the
// size, so {0, 10} gives 10. The list must not be empty.
int home(const std::vector<int>& positions)
{
    if (std::find(positions.begin(), positions.end(), 5) != positions.end())
        return 5;
    return positions[positions.size() / 2];
}

} // namespace

std::string_view id(CaptureGridSize size) { return sizeIDs[std::size_t(size)]; }
std::string_view title(CaptureGridSize size) { return sizeTitles[std::size_t(size)]; }
std::string_view summary(CaptureGridSize size) { return sizeSummaries[std::size_t(size)]; }
const CapturePassage& passage(CaptureGridSize size)
{
    // Only the catalog size uses the long passage; quick and standard share the short one.
    return size == CaptureGridSize::catalog ? CapturePassage::standard() : CapturePassage::shortPassage();
}

void to_json(nlohmann::json& j, CaptureGridSize size) { j = id(size); }
void from_json(const nlohmann::json& j, CaptureGridSize& size)
{
    const auto text = j.get<std::string>();
    const auto at = std::find(sizeIDs.begin(), sizeIDs.end(), text);
    if (at == sizeIDs.end())
        throw CaptureFormatError("unknown grid size \"" + text + "\"");
    size = CaptureGridSize(at - sizeIDs.begin());
}

std::string_view id(CaptureRun::Kind kind) { return kindIDs[std::size_t(kind)]; }

void to_json(nlohmann::json& j, const CaptureRun& run)
{
    j = nlohmann::json{{"name", run.name}, {"kind", id(run.kind)}, {"settings", run.settings}, {"signals", run.playsSignals}};
    // The key is written only for a run that has a sweep knob, and the reader treats its absence
    // as none.
    if (run.sweepKnob)
        j["sweepKnob"] = *run.sweepKnob;
}

void from_json(const nlohmann::json& j, CaptureRun& run)
{
    j.at("name").get_to(run.name);
    const auto kind = j.at("kind").get<std::string>();
    const auto at = std::find(kindIDs.begin(), kindIDs.end(), kind);
    if (at == kindIDs.end())
        throw CaptureFormatError("unknown run kind \"" + kind + "\"");
    run.kind = CaptureRun::Kind(at - kindIDs.begin());
    j.at("settings").get_to(run.settings);
    run.sweepKnob = j.contains("sweepKnob") ? std::optional<int>(j.at("sweepKnob").get<int>()) : std::nullopt;
    j.at("signals").get_to(run.playsSignals);
    // Refuses a name that is not a bare folder name, such as one that would lead to another path.
    // The check comes last, so the run's fields are already overwritten when it throws.
    if (!isBareName(run.name))
        throw CaptureFormatError("the run's name is not a folder name");
}

std::vector<CaptureRun> CapturePlan::points() const
{
    std::vector<CaptureRun> out;
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(out),
                 [](const CaptureRun& r) { return r.kind == CaptureRun::Kind::point; });
    return out;
}

std::vector<CaptureRun> CapturePlan::sweeps() const
{
    std::vector<CaptureRun> out;
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(out),
                 [](const CaptureRun& r) { return r.kind == CaptureRun::Kind::sweep; });
    return out;
}

std::optional<CaptureRun> CapturePlan::run(std::string_view name) const
{
    for (const auto& r : runs)
        if (r.name == name)
            return r;
    return std::nullopt;
}

// Rounds up to the whole number of riff passes that reaches sweepSeconds, with a minimum of one.
// In the standard passage the riff is 8 of 64 bars, about 20.9 of 167 seconds. A passage without a
// riff or without bars counts as one pass.
int CapturePlan::sweepRepeats() const
{
    const auto riff = passage.barsOf(riffSection);
    if (!riff || passage.bars() == 0)
        return 1;
    const double riffSeconds = passage.seconds() * (riff->end - riff->start) / passage.bars();
    if (riffSeconds <= 0)
        return 1;
    return std::max(1, int(std::ceil(sweepSeconds / riffSeconds)));
}

int64_t CapturePlan::sweepFrames(int sampleRate) const
{
    const auto riff = passage.barsOf(riffSection);
    if (!riff)
        return passage.frames(sampleRate);
    // Subtracts the same bar starts that sweepAudio() cuts at, so both agree on the length when
    // the take covers the riff.
    return (passage.barStart(riff->end, sampleRate) - passage.barStart(riff->start, sampleRate)) * sweepRepeats();
}

std::vector<float> CapturePlan::sweepAudio(const std::vector<float>& dryTake, int sampleRate) const
{
    const auto riff = passage.barsOf(riffSection);
    if (!riff)
        return dryTake;
    const auto length = int64_t(dryTake.size());
    // Both ends are limited to the take, which keeps the iterators below in range. A take that
    // stops inside the riff gives shorter passes, and one that stops before it gives empty audio.
    const int64_t start = std::min(passage.barStart(riff->start, sampleRate), length);
    const int64_t end = std::min(passage.barStart(riff->end, sampleRate), length);
    std::vector<float> out;
    if (end <= start)
        return out;
    const int repeats = sweepRepeats();
    out.reserve(std::size_t((end - start) * repeats));
    for (int r = 0; r < repeats; ++r)
        out.insert(out.end(), dryTake.begin() + start, dryTake.begin() + end);
    return out;
}

// A sweep replaces the passage's time with the riff's share of it times the repeats. Without a
// riff, all bars count and the repeat is one, which gives the passage's own length again. Test
// signals add their total on top.
double CapturePlan::seconds(const CaptureRun& run) const
{
    double total = passage.seconds();
    if (run.kind == CaptureRun::Kind::sweep) {
        const auto riff = passage.barsOf(riffSection);
        const int bars = riff ? riff->end - riff->start : passage.bars();
        total = passage.bars() == 0 ? 0 : passage.seconds() * bars / passage.bars() * sweepRepeats();
    }
    if (run.playsSignals)
        total += reampSeconds();
    return total;
}

double CapturePlan::seconds(const std::vector<std::string>& remaining) const
{
    // The set makes a repeated name count once, and names that match no run add nothing. Each
    // matching run, bypass included, also gets the time allowed for setting knobs.
    const std::set<std::string> names(remaining.begin(), remaining.end());
    double total = 0;
    for (const auto& r : runs)
        if (names.count(r.name))
            total += seconds(r) + knobSeconds;
    return total;
}

namespace CaptureGrid {

// The lists belong to the first, second and third gridded knob in that order. Three gridded knobs
// give 18 points in either case: 3 x 2 x 3 for an octave, 3 x 3 x 2 otherwise.
std::vector<std::vector<int>> catalogPositions(CaptureFamily family)
{
    if (family == CaptureFamily::octave)
        return {{0, 5, 10}, {0, 10}, {0, 5, 10}};
    return {{0, 5, 10}, {0, 5, 10}, {5, 10}};
}

// Joins code and two-digit position for the listed knobs: Gain at 5 and Tone at 10 become
// "g05-t10". Indices outside the codes or positions are skipped, and when nothing is left the name
// is "as-set".
std::string name(const CapturePedal& pedal, const std::vector<int>& positions, const std::vector<int>& knobs)
{
    const auto codes = pedal.knobCodes();
    std::string out;
    for (int k : knobs) {
        if (k < 0 || k >= int(codes.size()) || k >= int(positions.size()))
            continue;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02d", positions[std::size_t(k)]);
        if (!out.empty())
            out += '-';
        out += codes[std::size_t(k)] + digits;
    }
    return out.empty() ? "as-set" : out;
}

CapturePlan plan(const CapturePedal& pedal, CaptureGridSize size)
{
    CapturePlan result{size, passage(size), {}};
    // A pedal built by hand rather than through make() or the reader could index past `rest`.
    std::vector<int> g;
    for (int k : pedal.gridded)
        if (g.size() < 3 && k >= 0 && k < int(pedal.rest.size()) && k < int(pedal.knobNames.size()))
            g.push_back(k);
    const std::size_t n = g.size();
    // Without a gridded knob there is nothing to combine, so any size falls back to a single point
    // at rest that plays the signals. Its name lists all knobs, while grid points name only the
    // gridded ones.
    if (size == CaptureGridSize::quick || n == 0) {
        result.runs.push_back(CaptureRun{name(pedal, pedal.rest, allKnobs(pedal)), CaptureRun::Kind::point,
                                         pedal.rest, std::nullopt, true});
    } else {
        std::vector<std::vector<int>> lists;
        if (size == CaptureGridSize::standard)
            lists.assign(n, {0, 5, 10});
        else {
            const auto catalog = catalogPositions(pedal.family);
            // Stays in range because g holds at most three knobs and the catalog has three lists.
            lists.assign(catalog.begin(), catalog.begin() + std::ptrdiff_t(n));
        }
        std::vector<int> homes;
        for (const auto& list : lists)
            homes.push_back(home(list));
        // In the catalog, known families play the test signals at every point. For the family
        // "other", and in the standard size, only the point with all gridded knobs at home does,
        // such as 5, 5, 5.
        const bool everyPoint = size == CaptureGridSize::catalog && pedal.family != CaptureFamily::other;

        // Every combination, the first gridded knob varying slowest.
        std::vector<std::size_t> at(n, 0);
        for (bool more = true; more;) {
            std::vector<int> combination(n);
            // Starting from the rest positions leaves the knobs outside the grid where they rest.
            auto settings = pedal.rest;
            for (std::size_t i = 0; i < n; ++i) {
                combination[i] = lists[i][at[i]];
                settings[std::size_t(g[i])] = combination[i];
            }
            result.runs.push_back(CaptureRun{name(pedal, settings, g), CaptureRun::Kind::point, settings,
                                             std::nullopt, everyPoint || combination == homes});
            more = false;
            // Counts like an odometer: the last knob advances first, and when its list runs out it
            // returns to the start and the knob before it advances. With two knobs at 0, 5, 10 the
            // order is (0,0), (0,5), (0,10), (5,0) and so on. When the first knob runs out too,
            // more stays false and the loop ends. Testing before the decrement keeps the unsigned
            // index from wrapping inside the body.
            for (std::size_t i = n; i-- > 0;) {
                if (++at[i] < lists[i].size()) {
                    more = true;
                    break;
                }
                at[i] = 0;
            }
        }

        if (size == CaptureGridSize::catalog) {
            // A sweep run records the gridded knobs at home and the others at rest; sweepKnob
            // tells which one is turned.
            auto base = pedal.rest;
            for (std::size_t i = 0; i < n; ++i)
                base[std::size_t(g[i])] = homes[i];
            std::vector<int> sweepKnobs{g[0]};
            // Sweeps cover the first gridded knob, plus the second for a fuzz with three gridded
            // knobs. Such a fuzz gets 18 points, 2 sweeps and the bypass, 21 runs in all.
            if (pedal.family == CaptureFamily::fuzz && n == 3)
                sweepKnobs.push_back(g[1]);
            const auto codes = pedal.knobCodes();
            for (int k : sweepKnobs)
                result.runs.push_back(
                    CaptureRun{"sweep-" + codes[std::size_t(k)], CaptureRun::Kind::sweep, base, k, false});
        }
    }
    // The bypass run closes the plan at any size, and only the quick size leaves out its test
    // signals.
    result.runs.push_back(CaptureRun{"bypass", CaptureRun::Kind::bypass, pedal.rest, std::nullopt,
                                     size != CaptureGridSize::quick});
    return result;
}

} // namespace CaptureGrid

} // namespace RuruvavOzed
