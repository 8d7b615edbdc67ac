/*
 * Converts the manifests to and from JSON and keeps them in step with the WAVs of a capture
 * folder. Describing a WAV reads its samples, format and hash from disk and takes the rest from
 * the capture state; writing a run's manifest walks the files the run should have, reads the
 * manifest beside each one, and gathers their names, lengths and hashes into run.json. Decoding
 * throws on bad input, and the folder's readers turn that into an empty result or a stated
 * problem. The final pass over the capture goes through the same run code, but with fresh
 * descriptions switched off.
 */
#include "RuruvavOzed/Capture/CaptureManifest.h"

#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CaptureState.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Capture/CaptureFields.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace RuruvavOzed {

namespace fs = std::filesystem;

namespace {

namespace F = CaptureFields;
using F::integer32;
using F::optionalText;
using F::putOptional;

// Rounds to two decimals for the documents: -17.2368 becomes -1723.68, then -1724, then -17.24.
double hundredths(double value) { return std::round(value * 100) / 100; }

std::string modeID(const CaptureState& state) { return std::string(id(state.pedal.mode)); }

// A missing file, broken JSON and a failed decode all come back as nullopt. Code that must tell
// "absent" from "unreadable" uses readManifest instead.
template <typename T>
std::optional<T> readDocument(const fs::path& url)
{
    try {
        return nlohmann::json::parse(AtomicFile::read(url)).get<T>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

// The enum value is the index, so the table must follow the enum's declaration order: reamp is 1
// and gives "reamp". A new kind needs an entry here, a larger array, and a higher loop bound in
// from_json below.
std::string_view id(CaptureFileKind kind)
{
    static constexpr std::array<std::string_view, 8> ids = {"di",     "reamp", "sweep",    "bypass",
                                                           "signal", "truth", "loopback", "tone"};
    return ids[std::size_t(kind)];
}

// The two kinds left out here are the same two for which describe writes a latency of 0.
bool isAligned(CaptureFileKind kind) { return kind != CaptureFileKind::di && kind != CaptureFileKind::truth; }

void to_json(nlohmann::json& j, CaptureFileKind kind) { j = id(kind); }

// Searches the id table for the text, so reading and writing share one spelling. Text that matches
// no id throws and leaves `kind` unchanged.
void from_json(const nlohmann::json& j, CaptureFileKind& kind)
{
    if (!j.is_string())
        throw F::DecodingError("a file kind is not text");
    for (int k = 0; k < 8; ++k)
        if (id(CaptureFileKind(k)) == j.get_ref<const std::string&>()) {
            kind = CaptureFileKind(k);
            return;
        }
    throw CaptureFormatError("unknown file kind \"" + j.get<std::string>() + "\"");
}

// The keys must match those that from_json below looks up; readManifest also checks "sha256",
// "frames" and "file" by name.
void to_json(nlohmann::json& j, const CaptureFileManifest& m)
{
    j = nlohmann::json{{"file", m.file},           {"kind", m.kind},
                       {"pedal_id", m.pedalID},     {"mode", m.mode},
                       {"latency_samples", m.latencySamples}, {"recorded_at", m.recordedAt},
                       {"interface", m.interface},  {"input", m.input},
                       {"rate", m.rate},            {"bits", m.bits},
                       {"frames", m.frames},        {"peak_dbfs", m.peakDBFS},
                       {"sha256", m.sha256}};
    putOptional(j, "guitar_id", m.guitarID);
    putOptional(j, "pos", m.pos);
    putOptional(j, "passage", m.passage);
    putOptional(j, "take", m.take);
    putOptional(j, "keeper", m.keeper);
    putOptional(j, "player", m.player);
    putOptional(j, "grid", m.grid);
    putOptional(j, "settings", m.settings);
    putOptional(j, "guitar_direct", m.guitarDirect);
    putOptional(j, "output", m.output);
}

void from_json(const nlohmann::json& j, CaptureFileManifest& m)
{
    m.file = F::text(j, "file");
    F::required(j, "kind").get_to(m.kind);
    m.pedalID = F::text(j, "pedal_id");
    m.guitarID = optionalText(j, "guitar_id");
    m.pos = optionalText(j, "pos");
    m.passage = optionalText(j, "passage");
    m.take = F::optionalInteger32(j, "take");
    m.keeper = F::optionalBoolean(j, "keeper");
    m.player = optionalText(j, "player");
    m.grid = optionalText(j, "grid");
    // Assigned in both cases, so decoding into a used manifest cannot leave old settings behind.
    m.settings = F::present(j, "settings") ? std::optional(F::settings(j, "settings")) : std::nullopt;
    m.mode = F::text(j, "mode");
    m.guitarDirect = F::optionalBoolean(j, "guitar_direct");
    m.latencySamples = F::integer(j, "latency_samples");
    m.recordedAt = F::text(j, "recorded_at");
    m.interface = F::text(j, "interface");
    m.input = F::text(j, "input");
    m.output = optionalText(j, "output");
    m.rate = integer32(j, "rate");
    m.bits = integer32(j, "bits");
    m.frames = F::integer(j, "frames");
    m.peakDBFS = F::number(j, "peak_dbfs");
    m.sha256 = F::text(j, "sha256");
}

void to_json(nlohmann::json& j, const CaptureRunManifest::File& f)
{
    j = nlohmann::json{{"file", f.file}, {"frames", f.frames}, {"sha256", f.sha256}};
}

void from_json(const nlohmann::json& j, CaptureRunManifest::File& f)
{
    f.file = F::text(j, "file");
    f.frames = F::integer(j, "frames");
    f.sha256 = F::text(j, "sha256");
}

void to_json(nlohmann::json& j, const CaptureRunManifest& m)
{
    j = nlohmann::json{{"pedal_id", m.pedalID},     {"grid", m.grid},
                       {"kind", m.kind},            {"settings", m.settings},
                       {"mode", m.mode},            {"reamp_box", m.reampBox},
                       {"latency_samples", m.latencySamples}, {"date", m.date},
                       {"who_set_the_knobs", m.whoSetTheKnobs}, {"rate", m.rate},
                       {"bits", m.bits},            {"files", m.files}};
    putOptional(j, "sweep", m.sweep);
    putOptional(j, "tone_dbfs", m.toneDBFS);
    putOptional(j, "flag", m.flag);
}

void from_json(const nlohmann::json& j, CaptureRunManifest& m)
{
    m.pedalID = F::text(j, "pedal_id");
    m.grid = F::text(j, "grid");
    m.kind = F::text(j, "kind");
    m.settings = F::settings(j, "settings");
    m.sweep = optionalText(j, "sweep");
    m.mode = F::text(j, "mode");
    m.reampBox = F::text(j, "reamp_box");
    m.toneDBFS = F::optionalNumber(j, "tone_dbfs");
    m.latencySamples = F::integer(j, "latency_samples");
    m.date = F::text(j, "date");
    m.whoSetTheKnobs = F::text(j, "who_set_the_knobs");
    m.rate = integer32(j, "rate");
    m.bits = integer32(j, "bits");
    m.flag = optionalText(j, "flag");
    const auto& files = F::required(j, "files");
    if (!files.is_array())
        throw F::DecodingError("\"files\" is not a list");
    // Emptied first, so decoding into a manifest that already has files replaces the list instead
    // of adding to it.
    m.files.clear();
    for (const auto& f : files)
        m.files.push_back(f.get<CaptureRunManifest::File>());
}

// A failure anywhere in the walk, including a root that cannot be opened, gives an empty list and
// not a partial one.
std::vector<fs::path> CaptureFolder::wavFiles() const
{
    std::vector<fs::path> out;
    std::error_code error;
    // increment(error) reports a failed step through `error`, where ++it would throw. The check
    // after the loop depends on that.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (ext == ".wav")
            out.push_back(it->path());
    }
    if (error)
        return {};
    // Directory order is unspecified; sorting on the native path text makes the result repeatable.
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
    return out;
}

// Replaces the extension on a copy: "a/b.wav" gives "a/b.json".
fs::path CaptureFolder::manifestURL(const fs::path& wav) { return fs::path(wav).replace_extension("json"); }

std::optional<CaptureFileManifest> CaptureFolder::manifest(const fs::path& wav) const
{
    return readDocument<CaptureFileManifest>(manifestURL(wav));
}

// Has three outcomes. Nothing there leaves `present` false; a manifest that fails sets `present`
// and `problem`; a good one sets `present` and `manifest`. writeRunManifest relies on `present` to
// avoid replacing a manifest it could not read.
CaptureManifestReading CaptureFolder::readManifest(const fs::path& wav) const
{
    CaptureManifestReading reading;
    const fs::path url = manifestURL(wav);
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as present
    // and is not taken for a missing manifest.
    if (fs::symlink_status(url, error).type() == fs::file_type::not_found)
        return reading;
    reading.present = true;
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(AtomicFile::read(url));
    } catch (const std::exception&) {
        reading.problem = "its manifest cannot be read";
        return reading;
    }
    // Checked before decoding so that the problem names the first absent key, in this order. A
    // document that is not an object skips this and goes to the decoder.
    if (document.is_object())
        for (const char* key : {"sha256", "frames", "file"})
            if (!F::present(document, key)) {
                reading.problem = std::string("its manifest has no \"") + key + "\"";
                return reading;
            }
    try {
        reading.manifest = document.get<CaptureFileManifest>();
    } catch (const std::exception& failure) {
        // Carries the decoder's own message, such as the unknown file kind text from from_json.
        reading.problem = std::string("its manifest cannot be decoded: ") + failure.what();
    }
    return reading;
}

fs::path CaptureFolder::runManifestURL(const std::string& run) const { return runDirectory(run) / "run.json"; }

std::optional<CaptureRunManifest> CaptureFolder::runManifest(const std::string& run) const
{
    return readDocument<CaptureRunManifest>(runManifestURL(run));
}

// Lists what should exist without looking at the disk; callers check for the files themselves.
std::vector<std::pair<fs::path, int64_t>> CaptureFolder::expected(const CaptureRun& run,
                                                                  const CaptureState& state) const
{
    const CapturePlan plan = state.plan();
    const int rate = state.chain.sampleRate;
    // A sweep run has its own length, while the other kinds last as long as the passage.
    const int64_t mainFrames =
        run.kind == CaptureRun::Kind::sweep ? plan.sweepFrames(rate) : plan.passage.frames(rate);
    std::vector<std::pair<fs::path, int64_t>> out{{reampURL(run.name, state), mainFrames}};
    if (run.playsSignals)
        for (CaptureSignal s : CaptureSignalInfo::reampSet)
            out.emplace_back(signalURL(run.name, s), frames(s, rate));
    return out;
}

// Length, format, peak and hash come from the WAV on disk; guitar, chain and mode come from
// `state`, which must therefore still describe the session that made the recording. Nothing is
// written here.
CaptureFileManifest CaptureFolder::describe(const fs::path& wav, CaptureFileKind kind, const CaptureState& state,
                                            const CaptureRun* run, std::optional<int> take,
                                            std::optional<bool> keeper, std::optional<int64_t> latency) const
{
    const WAVFile::Contents contents = WAVFile::read(wav);
    float peak = 0;
    // Only the first channel is measured. A file with no channels keeps a peak of 0, handled below
    // as silence.
    if (!contents.channels.empty())
        for (float x : contents.channels.front())
            peak = std::max(peak, std::fabs(x));

    using K = CaptureFileKind;
    const bool dryOrTruth = kind == K::di || kind == K::truth;
    CaptureFileManifest m;
    m.file = relative(wav);
    m.kind = kind;
    m.pedalID = pedalID;
    // Loopback and tone recordings carry no guitar or pickup position, so both fields stay unset.
    if (kind != K::loopback && kind != K::tone) {
        m.guitarID = state.guitarID;
        m.pos = state.pos;
    }
    // Truth recordings have a fixed passage name; the four kinds named below take the passage of
    // the state's size. Signal, loopback and tone files get none.
    if (kind == K::truth)
        m.passage = "vsweep";
    else if (kind == K::di || kind == K::reamp || kind == K::sweep || kind == K::bypass)
        m.passage = passage(state.size).id;
    m.take = take;
    m.keeper = keeper;
    if (dryOrTruth && !state.who.empty())
        m.player = state.who;
    if (run) {
        m.grid = run->name;
        m.settings = state.pedal.settings(run->settings);
    }
    m.mode = modeID(state);
    if (kind == K::truth)
        m.guitarDirect = true;
    // Dry and truth files get 0 even when the caller passes a latency. For the rest the argument
    // wins over the state's value: with 480 passed, a reamp gets 480 and a truth file 0.
    m.latencySamples = dryOrTruth ? 0 : latency ? *latency : state.latency();
    m.recordedAt = CaptureState::now();
    m.interface = state.chain.interface;
    m.input = state.chain.inputName;
    if (!dryOrTruth)
        m.output = state.chain.outputName;
    m.rate = contents.info.sampleRate;
    m.bits = contents.info.bitsPerSample;
    m.frames = contents.info.frames;
    // A peak of 0.5 gives -6.02. Silence gets -200 because the logarithm of 0 is minus infinity, a
    // number JSON cannot hold and encode would refuse.
    m.peakDBFS = peak > 0 ? hundredths(20 * std::log10(double(peak))) : -200;
    // Reads the file a second time, so it must not change during the call; otherwise the hash
    // would belong to other samples than the length and peak.
    m.sha256 = CaptureHash::sha256(wav);
    return m;
}

void CaptureFolder::write(const CaptureFileManifest& m) const
{
    // The path comes from the manifest: only a path inside this folder is written to.
    if (!isInnerPath(m.file))
        throw CaptureFormatError("the manifest's file \"" + m.file + "\" is not inside the capture folder");
    // Encoded before the file is touched, so a number that cannot be encoded throws with the old
    // manifest still in place.
    const std::string bytes = encode(nlohmann::json(m));
    AtomicFile::write(manifestURL(url(m.file)), bytes);
}

CaptureRunManifest CaptureFolder::writeRunManifest(const CaptureRun& run, const CaptureState& state) const
{
    return writeRunManifest(run, state, true);
}

// Rebuilds run.json from the manifests beside the run's files. With `describeMissing` a file
// without a manifest is described and gets one; without it the file is treated like one with an
// unreadable manifest.
CaptureRunManifest CaptureFolder::writeRunManifest(const CaptureRun& run, const CaptureState& state,
                                                   bool describeMissing) const
{
    using K = CaptureFileKind;
    const K mainKind = run.kind == CaptureRun::Kind::sweep ? K::sweep
                       : run.kind == CaptureRun::Kind::bypass ? K::bypass
                                                              : K::reamp;
    const fs::path mainURL = reampURL(run.name, state);
    CaptureRunManifest r;
    // Read before run.json is replaced at the end, since entries of skipped files are carried over
    // from it.
    const std::optional<CaptureRunManifest> before = runManifest(run.name);
    for (const auto& [file, frames] : expected(run, state)) {
        std::error_code error;
        // An expected file that is not on disk is left out of the list, even if the old run.json
        // named it.
        if (!fs::exists(file, error))
            continue;
        const CaptureManifestReading reading = readManifest(file);
        if (!reading.manifest && (reading.present || !describeMissing)) {
            // Left as it stands, and run.json keeps what it said of the file before.
            const std::string path = relative(file);
            if (before)
                for (const CaptureRunManifest::File& known : before->files)
                    if (known.file == path)
                        r.files.push_back(known);
            continue;
        }
        // Still empty here only when no manifest exists and describing is allowed.
        auto m = reading.manifest;
        if (!m) {
            // Passing the run fills in the grid name and settings. Any expected file other than
            // the main one is a signal.
            m = describe(file, file == mainURL ? mainKind : K::signal, state, &run);
            write(*m);
        }
        // Length and hash come from the manifest, not from the WAV, so a WAV altered after it was
        // stored is not given a matching new hash here.
        r.files.push_back({m->file, m->frames, m->sha256});
    }
    // A run already in the state keeps its date and flag, so rewriting its manifest later does not
    // make it look newly recorded.
    if (const auto it = state.runs.find(run.name); it != state.runs.end()) {
        r.date = it->second.date;
        r.flag = it->second.flag;
    } else {
        r.date = CaptureState::now();
    }
    r.settings = state.pedal.settings(run.settings);
    // The knob is an index into the names: with three knobs 0 to 2 are accepted, and 3 or a
    // negative value leaves `sweep` unset.
    if (run.sweepKnob && *run.sweepKnob >= 0 && *run.sweepKnob < int(state.pedal.knobNames.size()))
        r.sweep = state.pedal.knobNames[std::size_t(*run.sweepKnob)];
    const bool direct = state.pedal.mode == CaptureMode::direct;
    r.mode = modeID(state);
    r.reampBox = direct ? "none (direct)" : "reamp box";
    // Without a calibration the tone level stays unset and the latency stays 0.
    if (state.calibration) {
        r.toneDBFS = hundredths(state.calibration->level.toneDBFS);
        r.latencySamples = state.calibration->latencySamples;
    }
    r.pedalID = pedalID;
    r.grid = run.name;
    r.kind = std::string(id(run.kind));
    r.whoSetTheKnobs = state.who;
    r.rate = state.chain.sampleRate;
    r.bits = 24;
    // None of the run's files may have been on disk, so the folder is made here. run.json comes
    // last: a throw before this point leaves the earlier one as it was.
    fs::create_directories(runDirectory(run.name));
    AtomicFile::write(runManifestURL(run.name), encode(nlohmann::json(r)));
    return r;
}

// Visits the runs that are both in the current plan and recorded in the state, then the takes.
// Files are written one by one, so a throw part way leaves the earlier ones updated.
void CaptureFolder::writeAllManifests(const CaptureState& state) const
{
    for (const CaptureRun& run : state.plan().runs)
        if (state.runs.count(run.name))
            writeRunManifest(run, state, false);
    for (const CaptureTake& take : state.takes) {
        if (!isInnerPath(take.file))
            throw CaptureFormatError("a take's file \"" + take.file + "\" is not inside the capture folder");
        const fs::path wav = url(take.file);
        std::error_code error;
        if (!fs::exists(wav, error))
            continue;
        // Absent and unreadable manifests are treated alike: the take is passed over.
        std::optional<CaptureFileManifest> m = readManifest(wav).manifest;
        if (!m)
            continue;
        // Only the keeper mark changes; length and hash go back as they were read. The target
        // comes from the take's own path, not from the `file` text inside the manifest.
        m->keeper = take.keeper;
        AtomicFile::write(manifestURL(wav), encode(nlohmann::json(*m)));
    }
}

} // namespace RuruvavOzed
