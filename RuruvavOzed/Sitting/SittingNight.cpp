/*
 * Keeps a night folder and its pedals' capture folders in step. The pass is stored first;
 * beginPedal then puts a cut copy of it into a new capture folder, storeRun adds the pedal's
 * return there, and addCard enters the pedal in the night's record. The record is the state these
 * methods share: beginPedal and storeRun leave it alone, so a pedal belongs to the night only once
 * its card is added. Renaming changes the record in memory first, and nameTogether then writes it
 * along with the pedals' own files.
 */
#include "RuruvavOzed/Sitting/SittingNight.h"

#include "RuruvavOzed/Capture/CaptureAnalyzer.h"
#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Capture/CapturePedal.h"
#include "RuruvavOzed/Capture/CapturePlan.h"
#include "RuruvavOzed/Fitting/PedalProfile.h"
#include "RuruvavOzed/Song/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace fs = std::filesystem;

namespace RuruvavOzed {

SittingError SittingError::noReturn(const std::string& what)
{
    return {Kind::noReturn, "Nothing came back for " + what + "."};
}

SittingError SittingError::notAFolder(const std::string& folder)
{
    return {Kind::notAFolder, folder + " is not a sitting folder (no pass.wav and no pedal-*/return.wav)."};
}

SittingError SittingError::noPass()
{
    return {Kind::noPass, "The sitting has no guitar pass."};
}

SittingError SittingError::notNamed(const std::string& why)
{
    return {Kind::notNamed, "The card could not be named: " + why + "; its files keep the old name."};
}

namespace {

void writeMono(const fs::path& target, std::span<const float> samples, int rate, const std::string& description)
{
    CaptureFolder::writeWhole(target, samples, rate, description);
}

// Returns a view into the caller's samples, so they must outlive it. Longer input is cut at the
// end and shorter input is kept whole without padding: for 100 frames, 120 samples become 100 and
// 80 stay 80.
std::span<const float> trimmedTo(std::span<const float> samples, int64_t frames)
{
    return samples.size() >= size_t(frames) ? samples.first(size_t(frames)) : samples;
}

} // namespace

SittingNight::SittingNight(const std::string& id, const fs::path& library, const CaptureChain& chain,
                           const CapturePassage& passage)
    : library(library), folder(library / id), record(id, CaptureState::now(), chain, passage.id)
{
}

// Rebuilds a night from its folder. The parent folder is taken as the library, so the pedal
// folders are looked for beside the night.
std::optional<SittingNight> SittingNight::open(const fs::path& folder)
{
    auto record = SittingRecord::load(folder);
    if (!record)
        return std::nullopt;
    // The passage given here is only a placeholder, since the stored record replaces the new one
    // below. The folder is set again as well, because the constructor derives it from the id and
    // the folder on disk may have another name.
    SittingNight night(record->id, folder.parent_path(), record->chain, CapturePassage::shortPassage());
    night.folder = folder;
    night.record = std::move(*record);
    // A crash in the middle of a write of the night's files (its cards' names written together, or one
    // file alone) leaves their temporaries and kept links beside them: swept as a song's are when it
    // opens, the night's record and each of its pedals' files.
    AtomicFile::removeLeftovers(folder, {std::string(SittingRecord::fileName)});
    // Needs the loaded record and the library in place, as cardFolder builds the pedals' paths
    // from them.
    for (const SittingRecord::Card& card : night.record.cards)
        if (const auto capture = night.cardFolder(card))
            AtomicFile::removeLeftovers(capture->root, {std::string(CaptureState::fileName), PedalProfile::fileName});
    return night;
}

// An id that names no known passage falls back to the short one. beginPedal and storeRun both take
// their length from here, so the dry take and the return are cut to the same limit.
CapturePassage SittingNight::passage() const
{
    return CapturePassage::named(record.passage).value_or(CapturePassage::shortPassage());
}

void SittingNight::save() const
{
    record.save(folder);
}

void SittingNight::storeCalibrationFiles(std::span<const float> tone, std::span<const float> loopback) const
{
    // The two returns are written into a subfolder that the night folder does not have at first.
    fs::create_directories(folder / "test");
    writeMono(toneURL(), tone, rate(), record.id + " \u2014 tone");
    writeMono(loopbackURL(), loopback, rate(), record.id + " \u2014 loopback");
}

void SittingNight::storePass(std::span<const float> pass, std::optional<std::string> flag)
{
    fs::create_directories(folder);
    writeMono(passURL(), pass, rate(), record.id + " \u2014 the pass");
    // The peak is the largest absolute sample, turned into dB relative to 1.0: 0.5 gives about
    // -6.02. Silence has no finite logarithm, so a peak of 0 is recorded as -200.
    float peak = 0;
    for (float x : pass)
        peak = std::max(peak, std::fabs(x));
    record.passFile = "pass.wav";
    record.passPeakDBFS = peak > 0 ? 20 * std::log10(double(peak)) : -200.0;
    record.passFlag = std::move(flag);
    save();
}

// A missing file and one that cannot be read end in the same error, so a caller gets samples or
// SittingError::noPass.
std::vector<float> SittingNight::readPass() const
{
    std::error_code error;
    if (fs::exists(passURL(), error))
        if (auto pass = CaptureAnalyzer::read(passURL()))
            return std::move(*pass);
    throw SittingError::noPass();
}

// Sets up a pedal's folder as an ordinary capture with one dry take. It is const and adds no card;
// the caller does that through addCard.
std::pair<CaptureFolder, CaptureState> SittingNight::beginPedal(int number, const std::string& name,
                                                                std::optional<std::vector<float>> pass,
                                                                const std::string& paint) const
{
    CapturePedal pedal;
    // The id is made from the name as typed, before the fallback for a blank one, and becomes the
    // folder's name in the library. A card has to carry this id for cardFolder to find the capture
    // again.
    pedal.id = CaptureFolder::freeID(CapturePedal::slug(name), library);
    pedal.name = CapturePedal::trimmed(name);
    if (pedal.name.empty())
        pedal.name = "My pedal";
    pedal.family = CaptureFamily::other;
    pedal.paint = paint;
    pedal.mode = CaptureMode::reampBox;

    CaptureState state(pedal, CaptureGridSize::quick, CaptureState::now());
    state.chain = record.chain;
    state.calibration = record.calibration;
    state.guitarID = "the-pass";
    state.pos = "b";
    state.sitting = CaptureSittingRecord{record.id, number, name, std::nullopt, std::nullopt, std::nullopt};

    CaptureFolder capture{library / pedal.id, pedal.id};
    fs::create_directories(capture.root);
    // A pass handed in is moved, which spares reading pass.wav again; without one the stored pass
    // is read, and readPass throws when there is none.
    const std::vector<float> samples = pass ? std::move(*pass) : readPass();
    const CapturePassage passage = this->passage();
    const std::string passageID = CapturePassage::named(record.passage) ? record.passage : "short-c";
    // The store comes before the take is entered, because the take needs the file name and peak it
    // returns.
    const auto di = capture.store(trimmedTo(samples, passage.frames(rate())),
                                  capture.diURL(state.guitarID, state.pos, passageID, 1), CaptureFileKind::di, state,
                                  nullptr, 1, true);
    state.takes = {CaptureTake{1, di.file, true, di.peakDBFS}};

    // The night's calibration returns, as if this capture had been calibrated itself.
    const std::pair<fs::path, CaptureFileKind> copies[] = {{toneURL(), CaptureFileKind::tone},
                                                           {loopbackURL(), CaptureFileKind::loopback}};
    for (const auto& [from, kind] : copies) {
        const auto returned = CaptureAnalyzer::read(from);
        // A return that cannot be read is skipped, so a night without calibration files still gets
        // its pedal.
        if (!returned)
            continue;
        // Keeps the place below the night folder: test/tone-1k-minus18-return.wav lands under the
        // same relative path in the capture.
        const fs::path to = capture.root / fs::relative(from, folder);
        std::optional<int64_t> latency;
        // Only the loopback carries a latency, 0 when the night has no calibration; the tone is
        // stored without one.
        if (kind == CaptureFileKind::loopback)
            latency = state.calibration ? state.calibration->latencySamples : 0;
        capture.store(*returned, to, kind, state, nullptr, std::nullopt, std::nullopt, latency);
    }
    // Saved after the stores above, which are all handed this state.
    state.save(capture);
    return {capture, state};
}

void SittingNight::storeRun(const CaptureFolder& capture, CaptureState& state, std::span<const float> returned,
                            const std::vector<std::pair<CaptureSignal, std::vector<float>>>& tests,
                            std::optional<std::string> flag) const
{
    // The run is looked up before anything is written, so a plan without it leaves the folder and
    // the state untouched.
    const auto run = state.plan().run(runName);
    if (!run)
        throw SittingError::noReturn("the run");
    capture.store(trimmedTo(returned, passage().frames(rate())), capture.reampURL(runName, state), CaptureFileKind::reamp,
                  state, &*run);
    for (const auto& [signal, samples] : tests)
        capture.store(samples, capture.signalURL(runName, signal), CaptureFileKind::signal, state, &*run);
    // The run is marked only after its audio is stored: if a store throws, the state does not show
    // the run as done. The manifest and the saved state both follow the mark.
    state.mark(runName, std::move(flag));
    capture.writeRunManifest(*run, state);
    state.save(capture);
}

// Adding a number again replaces its card, as when a pedal is played a second time. With cards 1,
// 2, 3, a new 2 gives 1, 3, 2 and the sort restores 1, 2, 3.
void SittingNight::addCard(const SittingRecord::Card& card)
{
    std::erase_if(record.cards, [&card](const SittingRecord::Card& c) { return c.number == card.number; });
    record.cards.push_back(card);
    std::stable_sort(record.cards.begin(), record.cards.end(),
                     [](const SittingRecord::Card& a, const SittingRecord::Card& b) { return a.number < b.number; });
    save();
}

// Checks the id here as well as on decoding, because a card that came in through addCard has not
// passed the decoder's filter.
std::optional<CaptureFolder> SittingNight::cardFolder(const SittingRecord::Card& card) const
{
    if (!isBareName(card.pedalID))
        return std::nullopt;
    return CaptureFolder{library / card.pedalID, card.pedalID};
}

// Changes only the record in memory, which nameTogether or save must then write. A blank name
// still returns the folder, so that knob words alone can be set.
std::optional<CaptureFolder> SittingNight::rename(int number, const std::string& newName)
{
    const auto card = std::find_if(record.cards.begin(), record.cards.end(),
                                   [number](const SittingRecord::Card& c) { return c.number == number; });
    if (card == record.cards.end())
        return std::nullopt;
    const auto capture = cardFolder(*card);
    if (!capture)
        return std::nullopt;
    if (const std::string given = CapturePedal::trimmed(newName); !given.empty())
        card->name = given;
    return capture;
}

// Absent or blank knob words clear the stored ones, whereas a blank name leaves the old name. A
// capture without a sitting entry has no place for knob words, so they are dropped.
void SittingNight::nameState(CaptureState& state, const std::string& name, const std::optional<std::string>& knobWords)
{
    const std::string given = CapturePedal::trimmed(name);
    if (!given.empty())
        state.pedal.name = given;
    if (state.sitting) {
        const std::string words = knobWords ? CapturePedal::trimmed(*knobWords) : std::string();
        state.sitting->knobWords = words.empty() ? std::nullopt : std::optional(words);
    }
}

void SittingNight::nameTogether(const std::vector<CardNaming>& namings) const
{
    // A pedal named twice before its files were written gets both namings, in order, on one read.
    struct Named {
        CaptureFolder where;
        std::optional<CaptureState> state;
        std::optional<PedalProfile> profile;
        bool profileRenamed = false;
    };
    std::vector<Named> pedals;
    for (const CardNaming& naming : namings) {
        // Pedals are matched by folder. Naming one "A" and then "B" loads it once and ends with
        // "B"; a second load would start from the old file and put the same target into the write
        // twice.
        auto named = std::find_if(pedals.begin(), pedals.end(),
                                  [&](const Named& n) { return n.where.root == naming.where.root; });
        if (named == pedals.end()) {
            pedals.push_back({naming.where, CaptureState::load(naming.where), PedalProfile::load(naming.where.root)});
            // Adding to the vector can move its elements, so the iterator is taken anew.
            named = std::prev(pedals.end());
        }
        if (named->state)
            nameState(*named->state, naming.name, naming.knobWords);
        // The profile holds the name but is given no knob words, so it is rewritten only when a
        // name was given.
        if (const std::string given = CapturePedal::trimmed(naming.name); !given.empty() && named->profile) {
            named->profile->name = given;
            named->profileRenamed = true;
        }
    }
    std::vector<AtomicFile::Piece> pieces;
    for (const Named& named : pedals) {
        if (named.state)
            pieces.push_back({named.where.stateURL(), CaptureFolder::encode(nlohmann::json(*named.state))});
        if (named.profileRenamed)
            pieces.push_back({PedalProfile::url(named.where.root), named.profile->encode()});
    }
    // The record last: the card shows its new name only once its pedal's files hold it.
    try {
        // Only file system errors from here on become notNamed; errors from the loads above pass
        // through as they are.
        fs::create_directories(folder);
        pieces.push_back({recordURL(), CaptureFolder::encode(nlohmann::json(record))});
        AtomicFile::writeTogether(pieces);
    } catch (const fs::filesystem_error& error) {
        throw SittingError::notNamed(AtomicFile::inWords(error));
    }
}

std::optional<CaptureFolder> SittingNight::name(int number, const std::string& newName, std::optional<std::string> knobWords)
{
    // The record must hold the new name before nameTogether runs, since that encodes the record as
    // it stands.
    const auto capture = rename(number, newName);
    if (!capture)
        return std::nullopt;
    nameTogether({{*capture, newName, std::move(knobWords)}});
    return capture;
}

} // namespace RuruvavOzed
