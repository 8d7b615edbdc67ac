/*
 * Plays a sitting through from WAV files: commands wait in a queue, each is carried out against
 * the stored audio, and the event it yields goes back to the sitting, whose new commands join the
 * end of the queue. Probe levels and the clock are made up here, so the loop does not wait out any
 * interval. A probe plugs a pedal in, a recording is kept under the pedal's number, and the fit
 * and the card are made from what was kept. The run ends once the queue is empty, or at an
 * exception raised outside the fit.
 */
#include "RuruvavOzed/Sitting/SittingReplay.h"

#include "RuruvavOzed/Capture/CaptureAnalyzer.h"
#include "RuruvavOzed/Sitting/SittingFitter.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <map>

#include <QDateTime>
#include <QTimeZone>

namespace fs = std::filesystem;

namespace RuruvavOzed {

namespace {

// Takes the place of a measured level: it goes into the night's calibration record and into the
// calibrated event, and the check at the start of run hands it to the ear together with
// pedalLevelDBFS.
constexpr double calibrationDBFS = -18;
constexpr double silenceDBFS = -120;

// Skips the six characters of "pedal-", so the caller must have checked that the name starts with
// them. The whole rest has to parse: "pedal-12" gives 12, while "pedal-12b", a bare "pedal-" and a
// number too large for an int give 0.
int numberAfterPrefix(const std::string& name)
{
    int n = 0;
    const char* first = name.data() + 6;
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, n);
    return error == std::errc() && end == last ? n : 0;
}

std::optional<std::vector<float>> firstChannel(const fs::path& file)
{
    auto contents = WAVFile::read(file);
    if (contents.channels.empty())
        return std::nullopt;
    return std::move(contents.channels.front());
}

// The limit sits just under full scale, so a sample of 0.9995 or -1.0 counts as clipped; an empty
// recording does not.
bool clips(const std::vector<float>& samples)
{
    float peak = 0;
    for (float x : samples)
        peak = std::max(peak, std::fabs(x));
    return !samples.empty() && peak >= 0.999f;
}

} // namespace

// The default library is built from the parameter, which is copied into the member and not moved,
// so it is still whole at that point.
SittingReplay::SittingReplay(fs::path folder, std::optional<fs::path> library, int evaluations, PedalFitter::Progress progress)
    : folder(folder), library(library ? *library : folder / "cards"), evaluations(evaluations), progress(std::move(progress))
{
}

// A folder that cannot be opened gives an empty list instead of an exception; run turns that into
// notAFolder.
std::vector<fs::path> SittingReplay::pedalFolders(const fs::path& folder)
{
    std::vector<std::pair<int, std::string>> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("pedal-"))
            found.emplace_back(numberAfterPrefix(name), name);
    }
    // Pairs compare by number first, so "pedal-2" comes before "pedal-10"; equal numbers fall back
    // to the name, which keeps the order fixed for entries that count 0.
    std::sort(found.begin(), found.end());
    std::vector<fs::path> folders;
    for (const auto& [number, name] : found)
        folders.push_back(folder / name);
    return folders;
}

std::pair<SittingNight, std::vector<SittingReplay::Step>> SittingReplay::run(const QDateTime& date) const
{
    return run(date, QTimeZone::systemTimeZone());
}

std::pair<SittingNight, std::vector<SittingReplay::Step>> SittingReplay::run(const QDateTime& date, const QTimeZone& zone) const
{
    // This check and the two after it stand before create_directories, so a replay they refuse has
    // not made the night's folder.
    if (SittingEar::classify(pedalLevelDBFS, calibrationDBFS) != SittingEar::Sound::pedal)
        throw std::invalid_argument("A replayed pedal at " + std::to_string(pedalLevelDBFS)
                                    + " dBFS would never be heard as a switched-on pedal.");
    const auto pedals = pedalFolders(folder);
    std::error_code error;
    if (!fs::exists(folder / "pass.wav", error) || pedals.empty())
        throw SittingError::notAFolder(folder.string());
    const auto contents = WAVFile::read(folder / "pass.wav");
    if (contents.channels.empty())
        throw SittingError::noPass();
    // Refers into contents, which therefore has to live until the loop is done with the pass.
    const std::vector<float>& pass = contents.channels.front();

    CaptureChain chain;
    chain.interface = "Replay";
    chain.sampleRate = contents.info.sampleRate;
    chain.outputName = "pass.wav";
    chain.inputName = "return.wav";
    SittingNight night(Sitting::nightID(date, zone), library, chain, CapturePassage::shortPassage());
    fs::create_directories(night.folder);
    CaptureCalibrationRecord calibration;
    calibration.level.toneDBFS = calibrationDBFS;
    calibration.level.peakDBFS = calibrationDBFS;
    calibration.level.clipped = false;
    calibration.latencySamples = 0;
    calibration.date = CaptureState::now();
    night.setCalibration(calibration);
    night.save();

    Sitting sitting;
    std::deque<Sitting::Command> queue;
    for (const auto& c : sitting.begin())
        queue.push_back(c);
    // What recordRun leaves for the later fit and writeCard commands, by pedal number.
    std::map<int, std::pair<CaptureFolder, CaptureState>> stored;
    std::optional<fs::path> plugged;
    size_t next = 0;
    bool gap = false;
    // Simulated seconds, moved on by the probes alone. At 12.5 a card is named for the sitting's
    // date plus 12500 ms.
    double t = 0;
    std::vector<Step> steps;

    using Kind = Sitting::Command::Kind;
    const auto noReturn = [](int n) { return SittingError::noReturn("pedal " + std::to_string(n)); };
    // Returns a reference into the map, so what writeCard changes in the state stays there. A
    // number without a stored run ends the replay.
    const auto remembered = [&](int n) -> std::pair<CaptureFolder, CaptureState>& {
        const auto it = stored.find(n);
        if (it == stored.end())
            throw noReturn(n);
        return it->second;
    };

    while (!queue.empty()) {
        const Sitting::Command command = queue.front();
        queue.pop_front();
        steps.push_back({command, sitting.phase, sitting.line()});
        const int n = command.number;
        std::optional<Sitting::Event> event;
        switch (command.kind) {
        case Kind::calibrate:
            // In any other phase the command yields no event and so adds nothing to the queue.
            if (sitting.phase.kind == Sitting::Phase::Kind::calibrating)
                event = Sitting::Event::calibrated(calibrationDBFS);
            break;
        case Kind::recordPass:
            night.storePass(pass, std::nullopt);
            event = Sitting::Event::passRecorded(clips(pass), 0);
            break;
        case Kind::probe:
            t += command.after;
            // A probe outside the listening phase unplugs the pedal. Back in listening, the first
            // probe reads silence and sets gap, and the second plugs in the next folder. With two
            // pedals the listening probes thus read silence, pedal 1, silence, pedal 2, silence,
            // and then the end event; a pedal may be read several times while it stays plugged in.
            if (sitting.phase.kind != Sitting::Phase::Kind::listening) {
                plugged.reset();
                event = Sitting::Event::probed(silenceDBFS, t);
            } else if (plugged) {
                event = Sitting::Event::probed(pedalLevelDBFS, t);
            } else if (!gap) {
                gap = true;
                event = Sitting::Event::probed(silenceDBFS, t);
            } else if (next < pedals.size()) {
                plugged = pedals[next++];
                gap = false;
                event = Sitting::Event::probed(pedalLevelDBFS, t);
            } else {
                event = Sitting::Event::end();
            }
            break;
        case Kind::recordRun: {
            if (!plugged)
                throw noReturn(n);
            if (progress)
                progress("pedal " + std::to_string(n) + ": " + plugged->filename().string());
            // Stays empty when the pedal's folder has no pass.wav of its own or that file has no
            // channel.
            std::optional<std::vector<float>> own;
            if (fs::exists(*plugged / "pass.wav", error))
                own = firstChannel(*plugged / "pass.wav");
            const auto name = Sitting::cardName(n, date.addMSecs(qint64(std::llround(t * 1000))), zone);
            auto [capture, state] = night.beginPedal(n, name, std::move(own), "black");
            const auto returned = CaptureAnalyzer::read(*plugged / "return.wav");
            if (!returned)
                throw noReturn(n);
            // Test recordings are optional: a signal whose file gives no samples is left out,
            // whereas a missing return ends the replay.
            std::vector<std::pair<CaptureSignal, std::vector<float>>> tests;
            for (const CaptureSignal signal : CaptureSignalInfo::reampSet)
                if (auto samples = CaptureAnalyzer::read(*plugged / ("test-" + std::string(id(signal)) + ".wav")))
                    tests.emplace_back(signal, std::move(*samples));
            std::optional<std::string> flag;
            if (clips(*returned))
                flag = "the return clipped";
            night.storeRun(capture, state, *returned, tests, flag);
            // Copied after storeRun, so the fit sees the state as that call left it. A pedal
            // recorded again under the same number replaces its earlier run.
            stored.insert_or_assign(n, std::pair{capture, state});
            event = Sitting::Event::runRecorded(flag);
            break;
        }
        case Kind::loopCheck:
            event = Sitting::Event::loopChecked(pedalLevelDBFS);
            break;
        case Kind::fit: {
            const auto& [capture, state] = remembered(n);
            // A failed fit becomes an event, so one pedal's failure does not end the sitting. The
            // lookup above stays outside the try: a pedal without a run is an error of the whole
            // replay.
            try {
                const auto outcome = SittingFitter::fit(capture, state, evaluations, progress);
                event = Sitting::Event::fitted(outcome.isModel(), outcome.error);
            } catch (const std::exception& e) {
                event = Sitting::Event::fitFailed(e.what());
            }
            break;
        }
        case Kind::writeCard: {
            auto& [capture, state] = remembered(n);
            // The fit's result is read back from the sitting, which took it in with the fit's
            // event; the stored state does not have it yet.
            const auto p = std::find_if(sitting.pedals.begin(), sitting.pedals.end(),
                                        [n](const SittingPedal& s) { return s.number == n; });
            if (p == sitting.pedals.end())
                throw noReturn(n);
            if (state.sitting) {
                state.sitting->fitted = p->fitted;
                state.sitting->fitError = p->fitError;
            }
            // Set before the manifests and the state are written, so that both are written from
            // the registered state.
            state.registered = true;
            capture.writeAllManifests(state);
            state.save(capture);
            night.addCard({n, state.pedal.name, capture.pedalID, p->fitted.value_or(false), p->fitError, p->flag});
            event = Sitting::Event::cardWritten(state.pedal.name);
            break;
        }
        case Kind::showList:
            night.writeListenPage();
            break;
        }
        if (event)
            for (const auto& c : sitting.handle(*event))
                queue.push_back(c);
    }
    return {std::move(night), std::move(steps)};
}

} // namespace RuruvavOzed
