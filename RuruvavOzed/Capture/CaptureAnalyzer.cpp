/*
 * Turns the recordings of one capture run into a PedalAnalysis of curves, plain-language findings
 * and caveats. analyse loads the capture's state, chooses a run, measures its sweeps, words the
 * findings from them and then adds what comparing the dry, returned and bypass recordings shows. A
 * missing capture or run throws a CaptureAnalysisError, while a recording that cannot be read just
 * leaves its measurement out. write stores the result as JSON and as a report page, and load reads
 * the JSON back.
 */
#include "RuruvavOzed/Capture/CaptureAnalyzer.h"

#include "RuruvavOzed/Capture/CaptureChecker.h"
#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CaptureMeasures.h"
#include "RuruvavOzed/Capture/CaptureState.h"
#include "RuruvavOzed/Fitting/PedalDSP.h"
#include "RuruvavOzed/Fitting/PedalReport.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace RuruvavOzed {

CaptureAnalysisError CaptureAnalysisError::noState(const std::filesystem::path& root)
{
    return {Kind::noState, "There is no capture at " + root.string() + " (no capture.json)."};
}

CaptureAnalysisError CaptureAnalysisError::unreadableState(const std::filesystem::path& root)
{
    return {Kind::unreadableState, "The capture at " + root.string() + " cannot be read (capture.json does not decode)."};
}

// For use after loading the state has failed: a state file that exists must then be one that does
// not decode.
CaptureAnalysisError CaptureAnalysisError::noReadableState(const CaptureFolder& folder)
{
    return folder.hasStateFile() ? unreadableState(folder.root) : noState(folder.root);
}

// Shows the first problem and counts the rest, so three problems end in "(and 2 more)". An empty
// list is accepted and leaves the description blank.
CaptureAnalysisError CaptureAnalysisError::problems(const std::vector<CaptureProblem>& found)
{
    std::string text = "The capture has problems: " + (found.empty() ? std::string() : found.front().description());
    if (found.size() > 1)
        text += " (and " + std::to_string(found.size() - 1) + " more)";
    return {Kind::problems, text + "."};
}

CaptureAnalysisError CaptureAnalysisError::noRun()
{
    return {Kind::noRun, "The capture has no recorded run with test signals."};
}

namespace CaptureAnalyzer {

namespace {

using CaptureMeasures::format;

// Joins names and values in knob order, such as "Gain 5 · Tone 7". A knob the run has no setting
// for shows 0.
std::string knobLabel(const CapturePedal& pedal, const CaptureRun& run)
{
    std::string label;
    for (std::size_t k = 0; k < pedal.knobNames.size(); ++k) {
        if (k)
            label += " \u00b7 ";
        label += pedal.knobNames[k] + " " + std::to_string(k < run.settings.size() ? run.settings[k] : 0);
    }
    return label;
}

PedalAnalysis::Sweep measureSweep(const std::vector<float>& returned, CaptureSignal signal, double level, int rate,
                                  const std::vector<double>& grid)
{
    // The played sweep is generated again rather than read from the folder, so make must still
    // give the signal that was recorded through the pedal.
    const std::vector<float> played = make(signal, rate);
    const SweepResponse R = sweepResponse(played, returned, rate, seconds(signal), 20, 20000, grid);
    PedalAnalysis::Sweep s;
    s.levelDBFS = level;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const double g = R.gain[i];
        // Keeps the harmonic ratios below finite where the fundamental all but vanishes.
        const double m = std::max(g, 1e-9);
        // A gain of 0.5 at a level of -20 gives about -26 dBFS. The floor meets the formula where
        // it takes over, as 1e-12 is -240 dB.
        s.fundamentalDBFS.push_back(g > 1e-12 ? level + 20 * std::log10(g) : level - 240);
        double squares = 0;
        int numbers = 0;
        for (const auto& order : R.harmonics)
            if (order[i]) {
                // An order without a value at this frequency is left out, not counted as zero.
                squares += *order[i] * *order[i];
                ++numbers;
            }
        // Harmonics of 0.03 and 0.04 on a fundamental of 0.5 make 0.05 / 0.5, or 10 percent. -1
        // marks a frequency with fewer than two harmonics to add up.
        s.thdPercent.push_back(numbers >= 2 ? 100 * std::sqrt(squares) / m : -1);
        auto relative = [&](std::size_t order) {
            const auto& h = R.harmonics[order][i];
            return h && *h / m > 1e-12 ? 20 * std::log10(*h / m) : -240.0;
        };
        // harmonics starts at the second harmonic, so index 0 is the second and 1 the third.
        s.secondDB.push_back(relative(0));
        s.thirdDB.push_back(relative(1));
    }
    s.outRMSDBFS = PedalDSP::db(PedalDSP::rms(returned));
    return s;
}

// Adds nothing unless both the voice and the quiet gain could be derived from the analysis.
void toneFinding(PedalAnalysis& a, const std::string& label)
{
    const auto v = a.voice();
    const auto quiet = a.quietGainDB();
    if (!v || !quiet)
        return;
    const auto& f = a.frequencies;
    // A peak on either of the top two grid points counts as still rising, since the real maximum
    // may lie above the band. The min keeps the index valid for a grid of one point.
    const std::string peak = v->peakHz >= f[f.size() - std::min<std::size_t>(2, f.size())]
                                 ? std::string("the pedal keeps rising to the top of the band")
                                 : format("the pedal is loudest around %.0f Hz", {v->peakHz});
    // An edge on the first or last grid point means the 6 dB drop was not met inside the band, so
    // the text says "holds" instead of naming a corner.
    const std::string low = v->lowHz <= f.front() ? format("holds within 6 dB down to %.0f Hz", {v->lowHz})
                                                  : format("is 6 dB down at %.0f Hz", {v->lowHz});
    const std::string high = v->highHz >= f.back() ? format("holds up to %.0f Hz", {v->highHz})
                                                    : format("is 6 dB down at %.0f Hz", {v->highHz});
    a.findings.push_back(format("Tone: at %@ %@; below that it %@, above it %@. A quiet 1 kHz note comes out %+.0f dB.",
                                {*quiet}, {label, peak, low, high}));
}

void squashFinding(PedalAnalysis& a)
{
    const auto s = a.squashDB();
    if (!s)
        return;
    // Rounds tiny values to a plain zero, or -0.03 would be printed as "-0.0". The verdict still
    // uses the unrounded value.
    const double output = std::fabs(s->output) < 0.05 ? 0.0 : s->output;
    // For a rise of 30 dB at the input, less than 7.5 dB at the output reads as saturated, less
    // than 22.5 dB as compressing, and anything above as close to clean.
    const char* verdict = s->output < 0.25 * s->input   ? "the pedal is saturated across that whole range"
                          : s->output < 0.75 * s->input ? "it compresses, and cleans up as the input falls"
                                                        : "it is close to clean at these levels";
    a.findings.push_back(format("Squash: the input rose %.0f dB between the quietest and the loudest sweep and the "
                                "400 Hz note that came back rose %.1f dB \u2014 %@.",
                                {s->input, output}, {verdict}));
}

// Based on the -20 dBFS sweep alone; without that one there is no finding.
void distortionFinding(PedalAnalysis& a)
{
    const auto s = a.sweep(-20);
    if (!s)
        return;
    const std::size_t i = a.index(220);
    const double second = s->secondDB[i], third = s->thirdDB[i];
    // The second harmonic may be up to 6 dB weaker than the third and still count as strong: -30
    // against -26 dB is called lopsided, -33 against -26 dB is not.
    a.findings.push_back(format("Distortion: at 220 Hz and \u221220 dBFS the harmonics are %.0f%% of the note; the "
                                "second harmonic is %.0f dB and the third %.0f dB against it \u2014 %@.",
                                {s->thdPercent[i], second, third},
                                {second > third - 6 ? "the clipping is lopsided (even harmonics are strong)"
                                                    : "the clipping is close to even on both sides (odd harmonics lead)"}));
}

} // namespace

// Takes the first channel. A missing file, a damaged one and one without channels all come back as
// none, which lets analyse skip the measurement.
std::optional<std::vector<float>> read(const std::filesystem::path& url)
{
    try {
        auto contents = WAVFile::read(url);
        if (contents.channels.empty())
            return std::nullopt;
        return std::move(contents.channels.front());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::filesystem::path analysisDirectory(const CaptureFolder& folder) { return folder.root / "analysis"; }

PedalAnalysis analyse(const CaptureFolder& folder, const std::optional<std::string>& runName)
{
    const auto state = CaptureState::load(folder);
    if (!state)
        throw CaptureAnalysisError::noReadableState(folder);
    const CapturePlan plan = state->plan();
    // A named run found in the plan is used without asking whether it was recorded. With no name,
    // or one the plan does not know, the first point run that plays signals and has an entry in
    // the state is taken.
    std::optional<CaptureRun> run = runName ? plan.run(*runName) : std::nullopt;
    if (!run)
        for (const CaptureRun& r : plan.runs)
            if (r.kind == CaptureRun::Kind::point && r.playsSignals && state->runs.count(r.name)) {
                run = r;
                break;
            }
    if (!run)
        throw CaptureAnalysisError::noRun();

    const CapturePedal& pedal = state->pedal;
    const int rate = state->chain.sampleRate;
    PedalAnalysis a;
    a.version = 1;
    a.pedalID = pedal.id;
    a.name = pedal.name;
    a.knobOrder = pedal.knobNames;
    a.family = std::string(id(pedal.family));
    a.mode = std::string(id(pedal.mode));
    a.size = std::string(id(state->size));
    a.run = run->name;
    a.settings = pedal.settings(run->settings);
    a.rate = rate;
    a.analysedAt = CaptureState::now();
    // All sweeps are measured on this one grid, so index i in any of their curves belongs to
    // frequencies[i].
    a.frequencies = PedalDSP::logGrid(40, 12000, 6);
    const std::string label = knobLabel(pedal, *run);

    for (const auto& [signal, level] : sweepLevels)
        if (const auto returned = read(folder.signalURL(run->name, signal)))
            a.sweeps.push_back(measureSweep(*returned, signal, level, rate, a.frequencies));
    // The findings read the sweeps gathered above, so they must follow that loop; their order here
    // is their order in the list.
    toneFinding(a, label);
    squashFinding(a);
    distortionFinding(a);

    const auto keeper = state->keeper();
    const auto dry = keeper ? read(folder.url(keeper->file)) : std::nullopt;
    const auto returned = read(folder.reampURL(run->name, *state));
    // Filled by the dynamics comparison and handed on to the noise measurement, which is why that
    // one runs second. It stays empty when the dry or the returned passage is missing.
    std::optional<double> loud;
    if (dry && returned)
        loud = CaptureMeasures::dynamics(a, *dry, *returned, rate);
    if (const auto offset = read(folder.signalURL(run->name, CaptureSignal::dc)))
        CaptureMeasures::noiseAndLow(a, *offset, rate, loud);
    // The passage recorded in the "bypass" run is set against the dry one to measure the loop
    // itself, whichever run is being analysed.
    if (dry)
        if (const auto bypass = read(folder.reampURL("bypass", *state)))
            CaptureMeasures::loop(a, *dry, *bypass, rate, state->loopDriftDB);
    if (returned && state->truthFile)
        if (const auto truthSet = read(folder.url(*state->truthFile)))
            CaptureMeasures::truth(a, *returned, *truthSet, plan.passage, rate);

    if (state->size == CaptureGridSize::quick)
        a.caveats.push_back("A Quick capture is one knob position (" + label + "). Nothing here says what the knobs do.");
    if (pedal.mode == CaptureMode::direct)
        a.caveats.push_back("The capture is direct: the pedal was driven by a line output, not a pickup. A fuzz that "
                            "reacts to the guitar's impedance behaves differently from this with a guitar plugged in.");
    return a;
}

// The analysis comes first, so an error there leaves existing results untouched. The JSON is
// written before the page, so a failure at the page still leaves an analysis that load can read.
PedalAnalysis write(const CaptureFolder& folder, const std::optional<std::string>& run)
{
    PedalAnalysis a = analyse(folder, run);
    const auto dir = analysisDirectory(folder);
    std::filesystem::create_directories(dir);
    AtomicFile::write(dir / "analysis.json", CaptureFolder::encode(nlohmann::json(a)));
    AtomicFile::write(dir / "report.html", PedalReport::page({a}, {}));
    return a;
}

// No file, broken JSON and JSON that does not fit PedalAnalysis all give none, so the caller
// cannot tell them apart.
std::optional<PedalAnalysis> load(const CaptureFolder& folder)
{
    try {
        return nlohmann::json::parse(AtomicFile::read(analysisDirectory(folder) / "analysis.json")).get<PedalAnalysis>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace CaptureAnalyzer

} // namespace RuruvavOzed
