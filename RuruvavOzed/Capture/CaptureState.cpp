/*
 * Keeps a capture's progress in memory, answers what is still to record, and converts it to and
 * from JSON. The plan is not stored: it is rebuilt from the pedal, the size and the sitting, and
 * its run names are looked up in the map of marks. Changes made by mark(), redo() and setKeeper()
 * last only once save() is called. The decoders throw on bad data, and load() turns that into an
 * empty result.
 */
#include "RuruvavOzed/Capture/CaptureState.h"

#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Capture/CaptureFields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace RuruvavOzed {

namespace F = CaptureFields;
using F::integer32;
using F::optionalNumber;
using F::optionalText;
using F::putOptional;

bool CaptureCalibrationRecord::isGood() const
{
    const double off = std::fabs(level.toneDBFS - CaptureCalibration::targetDBFS);
    return !level.clipped && off <= CaptureCalibration::toleranceDB && !headroomClipped;
}

CaptureState::CaptureState(CapturePedal p, CaptureGridSize s, std::string created)
    : pedal(std::move(p)), size(s), createdAt(std::move(created))
{
}

// Every exception ends here, so a caller can't tell a capture that was never begun from one whose
// file is damaged.
std::optional<CaptureState> CaptureState::load(const CaptureFolder& folder)
{
    try {
        auto state = nlohmann::json::parse(AtomicFile::read(folder.stateURL())).get<CaptureState>();
        // The pedal's id is its folder's name: a state copied under another name would describe
        // and write files of another pedal.
        if (state.pedal.id != folder.name())
            return std::nullopt;
        return state;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The folder comes first because a new capture may not have one yet; an existing one is no error.
// Unlike load(), this lets exceptions through, so the caller learns that nothing was kept.
void CaptureState::save(const CaptureFolder& folder) const
{
    std::filesystem::create_directories(folder.root);
    AtomicFile::write(folder.stateURL(), CaptureFolder::encode(nlohmann::json(*this)));
}

std::string CaptureState::now()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // Fills a local struct, where plain gmtime would share one buffer between threads. UTC is what
    // makes the closing Z true.
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Built anew on each call. Marks are found by run name, so changing the pedal or the size may
// leave marks that no longer match a run; they stay in the map but are not counted.
CapturePlan CaptureState::plan() const
{
    CapturePlan plan = CaptureGrid::plan(pedal, size);
    // A sitting records each pedal once, as the player set it, and never bypassed: the night's
    // loop check stands in for the bypass run.
    if (sitting)
        std::erase_if(plan.runs, [](const CaptureRun& run) { return run.kind == CaptureRun::Kind::bypass; });
    return plan;
}

// Zero also stands for "not calibrated", so check calibration where the difference matters.
int64_t CaptureState::latency() const { return calibration ? calibration->latencySamples : 0; }

// Returns a copy; changing it leaves the list of takes as it was.
std::optional<CaptureTake> CaptureState::keeper() const
{
    const auto it = std::find_if(takes.begin(), takes.end(), [](const CaptureTake& t) { return t.keeper; });
    return it == takes.end() ? std::nullopt : std::optional(*it);
}

// Counts on from the highest number, not from the size of the list, so a gap is not filled: takes
// 1 and 3 give 4. An empty list gives 1.
int CaptureState::nextTake() const
{
    int top = 0;
    for (const CaptureTake& t : takes)
        top = std::max(top, t.take);
    return top + 1;
}

// Runs without a mark, in plan order. A flagged run has a mark, so it is not pending and doesn't
// keep the grid from being complete.
std::vector<CaptureRun> CaptureState::pending() const
{
    std::vector<CaptureRun> out;
    for (const CaptureRun& r : plan().runs)
        if (!runs.count(r.name))
            out.push_back(r);
    return out;
}

// The test is whether a flag is set, not what it says: an empty text counts too.
std::vector<CaptureRun> CaptureState::flagged() const
{
    std::vector<CaptureRun> out;
    for (const CaptureRun& r : plan().runs)
        if (const auto it = runs.find(r.name); it != runs.end() && it->second.flag)
            out.push_back(r);
    return out;
}

// Goes through the plan instead of taking the size of the map, so a mark for a run outside the
// plan adds nothing. Together with pending() it accounts for the whole plan.
int CaptureState::recorded() const
{
    const auto all = plan().runs;
    return int(std::count_if(all.begin(), all.end(), [&](const CaptureRun& r) { return runs.count(r.name) > 0; }));
}

// Flagged runs add no time here until redo() makes them pending again.
double CaptureState::secondsLeft() const
{
    std::vector<std::string> names;
    for (const CaptureRun& r : pending())
        names.push_back(r.name);
    return plan().seconds(names);
}

// Replaces the whole mark, so recording a run again without a flag clears the earlier flag and
// renews the date.
void CaptureState::mark(const std::string& run, std::optional<std::string> flag)
{
    runs[run] = CaptureRunMark{now(), std::move(flag)};
}

// Without its mark the run is pending again. An unknown name changes nothing, and the recorded
// files are not touched here.
void CaptureState::redo(const std::string& run) { runs.erase(run); }

// Sets every take, so the former keeper is cleared in the same pass. A number no take has leaves
// no keeper at all.
void CaptureState::setKeeper(int take)
{
    for (CaptureTake& t : takes)
        t.keeper = t.take == take;
}

void to_json(nlohmann::json& j, const CaptureChain& c)
{
    j = nlohmann::json{{"interface", c.interface},   {"deviceUID", c.deviceUID},   {"sampleRate", c.sampleRate},
                       {"bufferFrames", c.bufferFrames}, {"output", c.output},   {"outputName", c.outputName},
                       {"input", c.input},           {"inputName", c.inputName}, {"monitorOutput", c.monitorOutput}};
}

void from_json(const nlohmann::json& j, CaptureChain& c)
{
    c.interface = F::text(j, "interface");
    c.deviceUID = F::text(j, "deviceUID");
    c.sampleRate = integer32(j, "sampleRate");
    c.bufferFrames = integer32(j, "bufferFrames");
    c.output = integer32(j, "output");
    c.outputName = F::text(j, "outputName");
    c.input = integer32(j, "input");
    c.inputName = F::text(j, "inputName");
    c.monitorOutput = integer32(j, "monitorOutput");
    // Every file of the capture is recorded and rebuilt at this rate.
    if (c.sampleRate <= 0 || c.sampleRate > 768000)
        throw CaptureFormatError("the chain's sample rate is not one audio is recorded at");
}

void to_json(nlohmann::json& j, const CaptureCalibrationRecord& r)
{
    j = nlohmann::json{{"level", r.level},
                       {"latencySamples", r.latencySamples},
                       {"headroomClipped", r.headroomClipped},
                       {"date", r.date}};
    putOptional(j, "headroomPeakDBFS", r.headroomPeakDBFS);
}

// The level is written through its own conversion but read field by field here, so a field added
// to CaptureLevel has to be added here as well.
void from_json(const nlohmann::json& j, CaptureCalibrationRecord& r)
{
    const auto& level = F::required(j, "level");
    r.level.toneDBFS = F::number(level, "toneDBFS");
    r.level.peakDBFS = F::number(level, "peakDBFS");
    r.level.clipped = F::boolean(level, "clipped");
    r.latencySamples = F::integer(j, "latencySamples");
    r.headroomClipped = F::boolean(j, "headroomClipped");
    r.headroomPeakDBFS = optionalNumber(j, "headroomPeakDBFS");
    r.date = F::text(j, "date");
}

void to_json(nlohmann::json& j, const CaptureTake& t)
{
    j = nlohmann::json{{"take", t.take}, {"file", t.file}, {"keeper", t.keeper}, {"peakDBFS", t.peakDBFS}};
}

void from_json(const nlohmann::json& j, CaptureTake& t)
{
    t.take = integer32(j, "take");
    t.file = F::text(j, "file");
    t.keeper = F::boolean(j, "keeper");
    t.peakDBFS = F::number(j, "peakDBFS");
    // One bad path refuses the whole state, as the exception passes up through the state's decoder
    // to load().
    if (!isInnerPath(t.file))
        throw CaptureFormatError("a take's file is not a path inside the capture folder");
}

void to_json(nlohmann::json& j, const CaptureRunMark& m)
{
    j = nlohmann::json{{"date", m.date}};
    putOptional(j, "flag", m.flag);
}

void from_json(const nlohmann::json& j, CaptureRunMark& m)
{
    m.date = F::text(j, "date");
    m.flag = optionalText(j, "flag");
}

void to_json(nlohmann::json& j, const CaptureSittingRecord& s)
{
    j = nlohmann::json{{"night", s.night}, {"number", s.number}, {"cardName", s.cardName}};
    putOptional(j, "knobWords", s.knobWords);
    putOptional(j, "fitted", s.fitted);
    putOptional(j, "fitError", s.fitError);
}

void from_json(const nlohmann::json& j, CaptureSittingRecord& s)
{
    s.night = F::text(j, "night");
    s.number = integer32(j, "number");
    s.cardName = F::text(j, "cardName");
    s.knobWords = optionalText(j, "knobWords");
    // Three states survive the file: no value, false and true.
    s.fitted = F::optionalBoolean(j, "fitted");
    s.fitError = optionalNumber(j, "fitError");
}

void to_json(nlohmann::json& j, const CaptureState& s)
{
    j = nlohmann::json{{"version", s.version},   {"kind", s.kind},       {"pedal", s.pedal},
                       {"size", s.size},         {"createdAt", s.createdAt}, {"who", s.who},
                       {"chain", s.chain},       {"guitarID", s.guitarID}, {"pos", s.pos},
                       {"takes", s.takes},       {"runs", nlohmann::json::object()}, {"registered", s.registered}};
    // "runs" was set to an empty object above so that a capture with no marks still writes one;
    // the decoder refuses a state without it.
    for (const auto& [name, mark] : s.runs)
        j["runs"][name] = mark;
    putOptional(j, "calibration", s.calibration);
    putOptional(j, "truthFile", s.truthFile);
    putOptional(j, "loopDriftDB", s.loopDriftDB);
    putOptional(j, "sitting", s.sitting);
}

// Fields are filled in as they are read and the last checks come at the end, so after an exception
// the target may be half filled and must be dropped, as load() does.
void from_json(const nlohmann::json& j, CaptureState& s)
{
    s.version = integer32(j, "version");
    F::required(j, "kind").get_to(s.kind);
    F::required(j, "pedal").get_to(s.pedal);
    F::required(j, "size").get_to(s.size);
    s.createdAt = F::text(j, "createdAt");
    s.who = F::text(j, "who");
    F::required(j, "chain").get_to(s.chain);
    // Assigned in both cases, so decoding into a used state doesn't keep its old calibration.
    s.calibration = F::present(j, "calibration") ? std::optional(j.at("calibration").get<CaptureCalibrationRecord>())
                                                 : std::nullopt;
    s.guitarID = F::text(j, "guitarID");
    s.pos = F::text(j, "pos");
    const auto& takes = F::required(j, "takes");
    // Without this check a null would pass as an empty list, and an object's values would be read
    // as takes.
    if (!takes.is_array())
        throw F::DecodingError("\"takes\" is not a list");
    s.takes.clear();
    for (const auto& t : takes)
        s.takes.push_back(t.get<CaptureTake>());
    const auto& runs = F::required(j, "runs");
    // items() also walks a list, with "0", "1" and so on as keys, which would turn into run names.
    if (!runs.is_object())
        throw F::DecodingError("\"runs\" is not an object");
    s.runs.clear();
    for (const auto& [name, mark] : runs.items())
        s.runs[name] = mark.get<CaptureRunMark>();
    s.truthFile = optionalText(j, "truthFile");
    s.loopDriftDB = optionalNumber(j, "loopDriftDB");
    s.registered = F::boolean(j, "registered");
    s.sitting = F::present(j, "sitting") ? std::optional(j.at("sitting").get<CaptureSittingRecord>()) : std::nullopt;
    // The guitar and the pickup name folders and files; the truth file is joined onto the folder.
    if (!isBareName(s.guitarID) || !isBareName(s.pos))
        throw CaptureFormatError("the guitar or pickup is not a folder name");
    if (s.truthFile && !isInnerPath(*s.truthFile))
        throw CaptureFormatError("the truth file is not a path inside the capture folder");
}

} // namespace RuruvavOzed
