/*
 * Walks a capture folder once and gathers problems instead of stopping at the first. Each WAV is
 * measured against its manifest, and its frame count is kept under its relative path; the keeper,
 * run and loop-back steps then look files up in that table rather than opening them again to learn
 * their length. The state supplies the sample rate and the plan that says what ought to be there.
 * Exceptions from reading WAV files or hashing them become problems in the list.
 */
#include "RuruvavOzed/Capture/CaptureChecker.h"

#include "RuruvavOzed/Capture/CaptureAligner.h"
#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Capture/CaptureState.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

namespace RuruvavOzed {

namespace fs = std::filesystem;

// The enum value is the index into this table, so a new kind has to be added at the same position
// in both.
std::string_view id(CaptureProblem::Kind kind)
{
    static constexpr std::string_view ids[] = {"noState",       "calibration",     "noKeeper",     "missingRun",
                                               "flaggedRun",    "missingFile",     "missingManifest",
                                               "hashMismatch",  "wrongLength",     "wrongFormat",  "alignment"};
    return ids[std::size_t(kind)];
}

// The detail is part of the identity because one file can carry several problems of one kind, such
// as two missingFile entries that differ only in wording.
std::string CaptureProblem::id() const { return std::string(RuruvavOzed::id(kind)) + "|" + path + "|" + detail; }

std::string CaptureProblem::description() const { return path.empty() ? detail : path + ": " + detail; }

namespace CaptureChecker {

namespace {

using Kind = CaptureProblem::Kind;

std::string lengthDetail(int64_t frames, const char* against, int64_t other)
{
    return std::to_string(frames) + " frames; " + against + std::to_string(other);
}

// One WAV against its manifest: format, manifest, length, hash. Gives the header's frame count, or
// nothing when the header cannot be read.
std::optional<int64_t> checkOne(const CaptureFolder& folder, const fs::path& wav, int rate,
                                std::vector<CaptureProblem>& problems)
{
    const std::string path = folder.relative(wav);
    // Every problem checkOne adds is filed under this WAV's relative path, the same spelling the
    // length table uses as its key.
    const auto add = [&](Kind kind, std::string detail) { problems.push_back({kind, path, std::move(detail)}); };
    WAVInfo info;
    try {
        info = WAVFile::info(wav);
    } catch (const std::exception&) {
        add(Kind::wrongFormat, "not a readable WAV file");
        // Without a header there is no frame count, so the caller stores no length and later
        // lookups for this path come up empty.
        return std::nullopt;
    }
    // A wrong format does not end the check: the header was readable, so manifest, length and hash
    // are still compared.
    if (info.sampleRate != rate || info.bitsPerSample != 24 || info.channels != 1)
        add(Kind::wrongFormat, std::to_string(info.sampleRate) + " Hz, " + std::to_string(info.bitsPerSample) + "-bit, " +
                                   std::to_string(info.channels) + " channel(s) \u2014 the capture is " +
                                   std::to_string(rate) + " Hz, 24-bit, mono");
    const CaptureManifestReading reading = folder.readManifest(wav);
    // A manifest that is there but unusable is reported with its own problem text, an absent one
    // with a fixed text. Either way the frame count is returned, so the file can still be held
    // against the plan.
    if (!reading.manifest) {
        add(Kind::missingManifest, reading.present ? reading.problem : "no manifest beside the file");
        return info.frames;
    }
    if (reading.manifest->frames != info.frames)
        add(Kind::wrongLength, lengthDetail(info.frames, "its manifest says ", reading.manifest->frames));
    // A file that cannot be hashed has not been shown to match its manifest: saying nothing would
    // let an empty list claim it was checked.
    try {
        if (CaptureHash::sha256(wav) != reading.manifest->sha256)
            add(Kind::hashMismatch, "the file has changed since its manifest was written");
    } catch (const std::exception&) {
        add(Kind::hashMismatch, "the file could not be read to check its hash");
    }
    return info.frames;
}

// Holds the state of one pass over a folder. It keeps references to the folder and the capture
// state, so both must outlive it, and run hands its list away, so an instance serves for one run.
class Checker {
public:
    Checker(const CaptureFolder& folder, const CaptureState& state)
        : folder_(folder), state_(state), rate_(state.chain.sampleRate)
    {
    }

    std::vector<CaptureProblem> run()
    {
        // files has to come before keeper, runs and loopback, since they read the lengths it fills
        // in; run earlier, they would report every file as missing. The order also sets the order
        // of the problems in the list.
        calibration();
        files();
        keeper();
        runs();
        truth();
        loopback();
        return std::move(problems_);
    }

private:
    void add(Kind kind, std::string path, std::string detail)
    {
        problems_.push_back({kind, std::move(path), std::move(detail)});
    }

    void calibration()
    {
        if (!state_.calibration) {
            add(Kind::calibration, "", "the chain was never calibrated");
            return;
        }
        const auto& c = *state_.calibration;
        const double off = std::fabs(c.level.toneDBFS - CaptureCalibration::targetDBFS);
        // Written as a negated comparison so that a NaN level is reported too. With the target at
        // -18 and a tolerance of 0.5, a tone at -18.6 is off by 0.6 and reported, while -17.5
        // passes unless it clipped.
        if (c.level.clipped || !(off <= CaptureCalibration::toleranceDB)) {
            char text[160];
            std::snprintf(text, sizeof text, "the calibration tone came back at %.2f dBFS, more than %.1f dB from %.0f",
                          c.level.toneDBFS, CaptureCalibration::toleranceDB, CaptureCalibration::targetDBFS);
            add(Kind::calibration, "", text);
        }
        if (c.headroomClipped)
            add(Kind::calibration, "", "the loudest signal clipped on the way back");
    }

    void files()
    {
        for (const fs::path& wav : folder_.wavFiles()) {
            // The analysis folder holds what was worked out from the capture (the fitted model's
            // render among it), rewritten at every fit: not capture data.
            if (folder_.relative(wav).starts_with("analysis/"))
                continue;
            // Only a readable header earns an entry, so being in the table means both that the
            // file was found and that its length is known.
            if (const auto frames = checkOne(folder_, wav, rate_, problems_))
                lengths_[folder_.relative(wav)] = *frames;
        }
    }

    void keeper()
    {
        const auto take = state_.keeper();
        if (!take) {
            add(Kind::noKeeper, "", "no dry take is marked as the keeper");
            return;
        }
        // The take's file is looked up exactly as the state spells it, so it must already be in
        // the relative form used as the key.
        const auto it = lengths_.find(take->file);
        const std::string path = folder_.relative(folder_.url(take->file));
        if (it == lengths_.end()) {
            add(Kind::missingFile, path, "the dry take marked as the keeper is not there");
            return;
        }
        const int64_t passageFrames = state_.plan().passage.frames(rate_);
        if (it->second != passageFrames)
            add(Kind::wrongLength, path, lengthDetail(it->second, "the passage is ", passageFrames));
    }

    void runs()
    {
        // The plan decides what is expected: a mark in the state for a run the plan does not hold
        // is never looked at.
        for (const CaptureRun& run : state_.plan().runs) {
            const std::string folderPath = folder_.relative(folder_.runDirectory(run.name));
            const auto mark = state_.runs.find(run.name);
            if (mark == state_.runs.end()) {
                add(Kind::missingRun, folderPath, "this run has not been recorded");
                continue;
            }
            // A flag is reported without skipping the run, so its files are still checked.
            if (mark->second.flag)
                add(Kind::flaggedRun, folderPath, "flagged for a redo: " + *mark->second.flag);
            const auto manifest = folder_.runManifest(run.name);
            if (!manifest)
                add(Kind::missingManifest, folder_.relative(folder_.runManifestURL(run.name)), "the run has no run.json");
            // A run without run.json is reported once above; its files still have their presence
            // and length checked, and only the comparison with its entries is left out.
            for (const auto& [url, frames] : folder_.expected(run, state_)) {
                const std::string path = folder_.relative(url);
                const auto length = lengths_.find(path);
                if (length == lengths_.end()) {
                    add(Kind::missingFile, path, "the run's file is not there");
                    continue;
                }
                if (length->second != frames)
                    add(Kind::wrongLength, path, lengthDetail(length->second, "what was played is ", frames));
                if (!manifest)
                    continue;
                const auto entry = std::find_if(manifest->files.begin(), manifest->files.end(),
                                                [&](const CaptureRunManifest::File& f) { return f.file == path; });
                if (entry == manifest->files.end()) {
                    add(Kind::missingManifest, path, "the file is not listed in run.json");
                    continue;
                }
                // Compares two recorded hashes without reading the audio, which checkOne has
                // hashed already. It catches a WAV replaced together with its own manifest while
                // run.json still holds the earlier hash. A file with no manifest of its own is
                // passed over here.
                if (const auto own = folder_.manifest(url); own && own->sha256 != entry->sha256)
                    add(Kind::hashMismatch, path, "run.json and the file's own manifest carry different hashes");
            }
        }
    }

    void truth()
    {
        // A capture without a truth set is complete as it is; once the state names a file, that
        // file has to exist.
        if (!state_.truthFile)
            return;
        const fs::path url = folder_.url(*state_.truthFile);
        std::error_code error;
        if (!fs::exists(url, error))
            add(Kind::missingFile, folder_.relative(url), "the truth-set file is not there");
    }

    void loopback()
    {
        const fs::path url = folder_.loopbackURL();
        const std::string path = folder_.relative(url);
        const auto length = lengths_.find(path);
        if (length == lengths_.end()) {
            add(Kind::missingFile, path, "the loop-back file is not there");
            return;
        }
        // The loop-back is ten seconds long, so 480000 frames at 48000 Hz.
        const int64_t expectedFrames = int64_t(std::llround(rate_ * 10.0));
        if (length->second != expectedFrames)
            add(Kind::wrongLength, path, lengthDetail(length->second, "what was played is ", expectedFrames));
        WAVFile::Contents contents;
        try {
            contents = WAVFile::read(url);
        } catch (const std::exception&) {
            // Its header read but its samples do not: the alignment was never checked.
            add(Kind::alignment, path, "the loop-back file could not be read");
            return;
        }
        // front below needs at least one channel.
        if (contents.channels.empty()) {
            add(Kind::alignment, path, "the loop-back file could not be read");
            return;
        }
        const CaptureLatency latency = CaptureAligner::loopLatency(contents.channels.front(), rate_, -64, 64);
        // Finding no impulses and finding them displaced are separate problems. With a tolerance
        // of 1, an offset of -1 passes and 2 is reported.
        if (!latency.samples)
            add(Kind::alignment, path, "the impulses were not found in the file");
        else if (std::llabs(*latency.samples) > alignmentTolerance)
            add(Kind::alignment, path,
                "the impulses are " + std::to_string(*latency.samples) +
                    " samples from where they were played");
    }

    const CaptureFolder& folder_;
    const CaptureState& state_;
    int rate_;
    // Frame count by path relative to the capture folder, filled by files and only read
    // afterwards.
    std::map<std::string, int64_t> lengths_;
    std::vector<CaptureProblem> problems_;
};

} // namespace

std::vector<CaptureProblem> check(const CaptureFolder& folder)
{
    // Everything else depends on the state, so without it the one problem is returned alone,
    // worded by whether the state file is absent or unreadable.
    const auto state = CaptureState::load(folder);
    if (!state)
        return {{Kind::noState, std::string(CaptureState::fileName),
                 folder.hasStateFile() ? "the capture's state file cannot be read" : "the capture's state file is missing"}};
    return check(folder, *state);
}

// Needs no capture state, so the caller has to supply the rate that the full check takes from the
// chain.
std::vector<CaptureProblem> checkFile(const CaptureFolder& folder, const fs::path& wav, int rate)
{
    std::vector<CaptureProblem> problems;
    checkOne(folder, wav, rate, problems);
    return problems;
}

std::vector<CaptureProblem> check(const CaptureFolder& folder, const CaptureState& state)
{
    return Checker(folder, state).run();
}

} // namespace CaptureChecker

} // namespace RuruvavOzed
