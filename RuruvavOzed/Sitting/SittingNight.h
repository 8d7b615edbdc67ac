#pragma once
// A sitting on disk: the night folder in the pedal library with sitting.json, the guitar pass,
// the calibration returns and the listening page, and one ordinary capture folder per pedal whose
// dry take is the pass and whose only run, "as-set", holds that pedal's return. The capture
// tooling (analyser, fitter, checker) works on those folders unchanged.

#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CapturePassage.h"
#include "RuruvavOzed/Capture/CaptureSignal.h"
#include "RuruvavOzed/Capture/CaptureState.h"
#include "RuruvavOzed/Sitting/SittingRecord.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace RuruvavOzed {

struct SittingError : std::runtime_error {
    enum class Kind { noReturn, notAFolder, noPass, notNamed };
    Kind kind;

    static SittingError noReturn(const std::string& what);   // "Nothing came back for pedal 2."
    static SittingError notAFolder(const std::string& folder);
    static SittingError noPass();
    // A card's naming whose files could not be written: `why` says which and why.
    static SittingError notNamed(const std::string& why);

private:
    SittingError(Kind kind, const std::string& text) : std::runtime_error(text), kind(kind) {}
};

struct SittingNight {
    static constexpr const char* runName = "as-set";

    std::filesystem::path library;
    std::filesystem::path folder;
    SittingRecord record;

    // A new night in the library, dated now. Touches no file.
    SittingNight(const std::string& id, const std::filesystem::path& library, const CaptureChain& chain,
                 const CapturePassage& passage);
    // The night stored in that folder; none when its sitting.json cannot be read.
    static std::optional<SittingNight> open(const std::filesystem::path& folder);

    std::filesystem::path passURL() const { return folder / "pass.wav"; }
    std::filesystem::path toneURL() const { return folder / "test" / "tone-1k-minus18-return.wav"; }
    std::filesystem::path loopbackURL() const { return folder / "test" / "latency-loopback-return.wav"; }
    std::filesystem::path listenURL() const { return folder / "listen.html"; }
    std::filesystem::path recordURL() const { return folder / SittingRecord::fileName; }
    int rate() const { return record.chain.sampleRate; }
    // The chain's round trip in samples; 0 before it is calibrated.
    int64_t latency() const { return record.calibration ? record.calibration->latencySamples : 0; }
    CapturePassage passage() const;

    void save() const;
    void setCalibration(std::optional<CaptureCalibrationRecord> calibration) { record.calibration = std::move(calibration); }
    void storeCalibrationFiles(std::span<const float> tone, std::span<const float> loopback) const;
    // The record changes only once pass.wav is whole; then sitting.json is saved.
    void storePass(std::span<const float> pass, std::optional<std::string> flag);
    // Throws SittingError::noPass when there is no readable pass.wav with a channel.
    std::vector<float> readPass() const;

    // The pedal's capture folder and state: the pass (or the stored one) as its keeper take, the
    // night's calibration returns copied, capture.json saved last.
    std::pair<CaptureFolder, CaptureState> beginPedal(int number, const std::string& name,
                                                      std::optional<std::vector<float>> pass,
                                                      const std::string& paint) const;
    // The "as-set" run: the returned pass cut to the passage, each test signal's return, the run's
    // mark in `state`, run.json and capture.json.
    void storeRun(const CaptureFolder& folder, CaptureState& state, std::span<const float> returned,
                  const std::vector<std::pair<CaptureSignal, std::vector<float>>>& tests,
                  std::optional<std::string> flag) const;
    // Replaces the card of the same number, keeps the cards in number order, saves sitting.json.
    void addCard(const SittingRecord::Card& card);
    // Renames a card (a blank name keeps the names) and sets its knob words, in the card, the
    // pedal's capture.json and its profile. None when no card has that number.
    std::optional<CaptureFolder> name(int card, const std::string& newName, std::optional<std::string> knobWords);
    // The same in two parts, for a caller that writes the files off its own thread: the card's
    // name in the record (touches no file), then the files of one or more namings written together
    // (nameTogether).
    std::optional<CaptureFolder> rename(int card, const std::string& newName);
    struct CardNaming {
        CaptureFolder where;
        std::string name; // as given: a blank one keeps the names
        std::optional<std::string> knobWords;
    };
    // Writes, as one write of files that belong together (AtomicFile::writeTogether), each named
    // pedal's capture.json and profile, read from the disk with the namings applied in the order
    // given (a capture or a profile that is not there is left so), and this night's sitting.json:
    // either all of them take the new names or none does. Throws SittingError::notNamed when the
    // files could not be written, the read's or the encoding's own error otherwise.
    void nameTogether(const std::vector<CardNaming>& namings) const;
    // The name (unless blank) and the knob words in a pedal's capture state.
    static void nameState(CaptureState& state, const std::string& name, const std::optional<std::string>& knobWords);

    // listen.html: the pass, the hardware and the model of every card, switched at the same place.
    void writeListenPage() const;
    // The same page, of the night as it stands now, written off the application's thread (which
    // calls it); a page that could not be written is written again at the next change. When the
    // newest page could not be written, `failed` hears why, on that thread.
    void queueListenPage(std::function<void(const std::string& why)> failed = {}) const;
    struct Row {
        std::string label;
        std::string path;   // relative to the night folder
    };
    static std::string listenPage(const std::string& title, const std::vector<Row>& rows);
    std::vector<Row> listenRows() const;

    // The capture folder a card names; none for a pedal id that is not a bare name.
    std::optional<CaptureFolder> cardFolder(const SittingRecord::Card& card) const;
};

} // namespace RuruvavOzed
