/*
 * Decodes a pedal's analysis from JSON, writes it back, and derives figures such as gain,
 * compression and tone from its stored sweeps. Small read functions decode one nested record
 * apiece and from_json assembles them; to_json emits the same keys, so the two must change
 * together. The queries modify nothing: they choose a sweep, turn a frequency into a grid position
 * with index, and look that position up in the sweep's lists. Those lists run parallel to the
 * frequencies but may differ in length in a decoded record, so lookups go through at or a clamped
 * length.
 */
#include "RuruvavOzed/Capture/PedalAnalysis.h"

#include "RuruvavOzed/Capture/CaptureFields.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace RuruvavOzed {

namespace {

namespace F = CaptureFields;
using F::numbers;
using F::optionalNumber;
using F::putOptional;
using F::texts;

// T is deduced from the reader passed in. The reader runs only for a key F::present accepts, and
// whatever it throws passes on, so a malformed record fails the whole decode instead of counting
// as absent.
template <typename T>
std::optional<T> optionalRecord(const nlohmann::json& j, const char* key, T (*read)(const nlohmann::json&))
{
    return F::present(j, key) ? std::optional(read(j.at(key))) : std::nullopt;
}

PedalAnalysis::Sweep readSweep(const nlohmann::json& j)
{
    // Filled by position: the values must follow the order of Sweep's members in the header, as
    // two swapped members of the same type would still compile. The other read functions depend on
    // their structs in the same way.
    return {F::number(j, "levelDBFS"), numbers(j, "fundamentalDBFS"), numbers(j, "thdPercent"),
            numbers(j, "secondDB"),    numbers(j, "thirdDB"),         F::number(j, "outRMSDBFS")};
}

PedalAnalysis::LevelCurve readCurve(const nlohmann::json& j)
{
    return {numbers(j, "inDBFS"), numbers(j, "outDBFS"), F::number(j, "outRangeOverTop20")};
}

PedalAnalysis::Noise readNoise(const nlohmann::json& j)
{
    return {F::number(j, "rmsDBFS"), numbers(j, "humDBFS"), F::number(j, "offset"), optionalNumber(j, "signalToNoiseDB")};
}

PedalAnalysis::LowEnd readLow(const nlohmann::json& j) { return {F::number(j, "held"), optionalNumber(j, "cornerHz")}; }

PedalAnalysis::Chain readChain(const nlohmann::json& j)
{
    return {F::number(j, "gainDB"), F::number(j, "correlation"), F::number(j, "flatnessDB"),
            optionalNumber(j, "loopDriftDB")};
}

PedalAnalysis::Truth readTruth(const nlohmann::json& j)
{
    return {numbers(j, "bandsHz"), numbers(j, "differenceDB"), F::number(j, "rmsDifferenceDB"),
            F::number(j, "levelDifferenceDB")};
}

// A position outside the list yields -240, the default the header gives its RMS levels, so a short
// or empty list gives a number instead of a read past its end.
double at(const std::vector<double>& list, std::size_t i) { return i < list.size() ? list[i] : -240; }

} // namespace

std::optional<PedalAnalysis::Sweep> PedalAnalysis::sweep(double level) const
{
    const Sweep* best = nullptr;
    for (const Sweep& s : sweeps)
        if (!best || std::fabs(s.levelDBFS - level) < std::fabs(best->levelDBFS - level))
            best = &s;
    return best ? std::optional(*best) : std::nullopt;
}

std::size_t PedalAnalysis::index(double hz) const
{
    // An empty grid also answers 0, so the result is no proof that an element exists; callers look
    // it up through at.
    if (frequencies.size() < 2)
        return 0;
    std::size_t best = 0;
    // On a grid of 100, 200 and 400, a request for 300 gives 1: 200 beats 100, and 400, equally
    // far away, does not replace it.
    for (std::size_t i = 1; i < frequencies.size(); ++i)
        if (std::fabs(frequencies[i] - hz) < std::fabs(frequencies[best] - hz))
            best = i;
    return best;
}

std::optional<double> PedalAnalysis::quietGainDB() const
{
    if (sweeps.empty())
        return std::nullopt;
    // The first stored sweep stands for the quiet one; nothing here sorts them. Played at -60 with
    // -48 measured near 1 kHz, it gives a gain of 12 dB.
    return at(sweeps.front().fundamentalDBFS, index(1000)) - sweeps.front().levelDBFS;
}

std::optional<PedalAnalysis::Squash> PedalAnalysis::squashDB() const
{
    if (sweeps.size() < 2)
        return std::nullopt;
    // Compares how far input and output rise from the first sweep to the last. Levels of -60 and
    // -6 with fundamentals of -50 and -20 near 400 Hz give 54 in and 30 out.
    const std::size_t i = index(400);
    return Squash{sweeps.back().levelDBFS - sweeps.front().levelDBFS,
                  at(sweeps.back().fundamentalDBFS, i) - at(sweeps.front().fundamentalDBFS, i)};
}

std::optional<PedalAnalysis::Voice> PedalAnalysis::voice() const
{
    const auto s = sweep(-20);
    if (!s || s->fundamentalDBFS.empty())
        return std::nullopt;
    const auto& L = s->fundamentalDBFS;
    // A record read from a file may carry fewer frequencies than levels: stay inside both lists.
    const std::size_t n = std::min(L.size(), frequencies.size());
    // Reached when the frequency grid is empty. It also keeps n - 1 below from wrapping round.
    if (n == 0)
        return std::nullopt;
    std::size_t i = 0;
    for (std::size_t k = 1; k < n; ++k)
        if (L[k] > L[i])
            i = k;
    const double peak = L[i];
    std::size_t lo = i, hi = i;
    // Both edges walk outwards to the first point at least 6 dB below the peak, or stop at the end
    // of the grid. With levels -30, -22, -20, -25, -31 the limit is -26, so lo ends at 0 and hi at
    // 4.
    while (lo > 0 && L[lo] > peak - 6)
        --lo;
    while (hi < n - 1 && L[hi] > peak - 6)
        ++hi;
    return Voice{frequencies[i], frequencies[lo], frequencies[hi]};
}

std::optional<PedalAnalysis::Grit> PedalAnalysis::grit() const
{
    const auto s = sweep(-20);
    if (!s)
        return std::nullopt;
    const std::size_t i = index(220);
    return Grit{at(s->thdPercent, i), at(s->secondDB, i), at(s->thirdDB, i)};
}

void to_json(nlohmann::json& j, const PedalAnalysis& a)
{
    auto sweeps = nlohmann::json::array();
    for (const auto& s : a.sweeps)
        sweeps.push_back({{"levelDBFS", s.levelDBFS},
                          {"fundamentalDBFS", s.fundamentalDBFS},
                          {"thdPercent", s.thdPercent},
                          {"secondDB", s.secondDB},
                          {"thirdDB", s.thirdDB},
                          {"outRMSDBFS", s.outRMSDBFS}});
    j = nlohmann::json{{"version", a.version},   {"pedalID", a.pedalID},       {"name", a.name},
                       {"family", a.family},     {"mode", a.mode},             {"size", a.size},
                       {"run", a.run},           {"settings", a.settings},     {"knobOrder", a.knobOrder},
                       {"rate", a.rate},         {"analysedAt", a.analysedAt}, {"frequencies", a.frequencies},
                       {"sweeps", sweeps},       {"findings", a.findings},     {"caveats", a.caveats}};
    // An empty record writes no key at all, which from_json takes as absent.
    if (a.levelCurve)
        j["levelCurve"] = {{"inDBFS", a.levelCurve->inDBFS},
                           {"outDBFS", a.levelCurve->outDBFS},
                           {"outRangeOverTop20", a.levelCurve->outRangeOverTop20}};
    if (a.noise) {
        j["noise"] = {{"rmsDBFS", a.noise->rmsDBFS}, {"humDBFS", a.noise->humDBFS}, {"offset", a.noise->offset}};
        // The nested object has to be assigned first; the optional number is then added to it.
        putOptional(j["noise"], "signalToNoiseDB", a.noise->signalToNoiseDB);
    }
    if (a.low) {
        j["low"] = {{"held", a.low->held}};
        putOptional(j["low"], "cornerHz", a.low->cornerHz);
    }
    if (a.chain) {
        j["chain"] = {{"gainDB", a.chain->gainDB}, {"correlation", a.chain->correlation},
                      {"flatnessDB", a.chain->flatnessDB}};
        putOptional(j["chain"], "loopDriftDB", a.chain->loopDriftDB);
    }
    if (a.truth)
        j["truth"] = {{"bandsHz", a.truth->bandsHz},
                      {"differenceDB", a.truth->differenceDB},
                      {"rmsDifferenceDB", a.truth->rmsDifferenceDB},
                      {"levelDifferenceDB", a.truth->levelDifferenceDB}};
}

void from_json(const nlohmann::json& j, PedalAnalysis& a)
{
    a.version = int(F::integer(j, "version"));
    a.pedalID = F::text(j, "pedalID");
    a.name = F::text(j, "name");
    a.family = F::text(j, "family");
    a.mode = F::text(j, "mode");
    a.size = F::text(j, "size");
    a.run = F::text(j, "run");
    a.settings = F::settings(j, "settings");
    a.knobOrder = texts(j, "knobOrder");
    a.rate = int(F::integer(j, "rate"));
    a.analysedAt = F::text(j, "analysedAt");
    a.frequencies = numbers(j, "frequencies");
    const auto& sweeps = F::required(j, "sweeps");
    // Without this check, iterating a JSON object would hand its values to readSweep as if they
    // were list entries.
    if (!sweeps.is_array())
        throw F::DecodingError("\"sweeps\" is not a list");
    // The sweeps are appended one by one, so any that the target already held must go first; the
    // other fields are replaced by assignment.
    a.sweeps.clear();
    for (const auto& s : sweeps)
        a.sweeps.push_back(readSweep(s));
    a.levelCurve = optionalRecord(j, "levelCurve", readCurve);
    a.noise = optionalRecord(j, "noise", readNoise);
    a.low = optionalRecord(j, "low", readLow);
    a.chain = optionalRecord(j, "chain", readChain);
    a.truth = optionalRecord(j, "truth", readTruth);
    a.findings = texts(j, "findings");
    a.caveats = texts(j, "caveats");
}

} // namespace RuruvavOzed
