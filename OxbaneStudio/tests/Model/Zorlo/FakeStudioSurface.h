/*
 * Plays the studio for the tool tests with plain in-memory state: a test sets fields, calls a
 * tool, then reads the fields back. Song edits change `open` in place and take no snapshot of
 * their own, so rememberEdit has to run before an edit for undo() to bring the earlier song back.
 * Pedal and footswitch calls work on the board in `registryBoards` that `current` names, while
 * setBoard and setEQ work on the boards attached to the song's tracks. settledMixAudio supplies
 * the audio, either a sine for each track or whatever `rendered` holds.
 */
#pragma once

#include "OxbaneStudio/Model/Zorlo/ZorloStudioSurface.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace OxbaneStudio::Test {

// A studio of one open song whose tracks render to steady sines, with an undo history of snapshots.
class FakeStudioSurface : public ZorloStudioSurface {
public:
    // Empty means no song is open: track, master, drum bus and board edits then do nothing, and
    // the identity, the folders and the mix audio come back as nullopt.
    std::optional<RuruvavOzed::Song> open;
    // Kept apart from `open`, so a test that swaps the song for another must change both for the
    // swap to show in songIdentity().
    std::string identity = "song-A";
    std::vector<std::pair<std::string, RuruvavOzed::Song>> history; // label and the song before it
    std::vector<RuruvavOzed::Board> registryBoards;
    // Length of the sines. Zero still yields a mix, but one whose tracks hold no samples; that is
    // how tests get a song with nothing recorded. It has no effect while `rendered` is set.
    double seconds = 2;
    // Runs while a tool waits for the mix: what the user does meanwhile.
    std::function<void()> duringRender;
    // Counts calls to settledMixAudio, including those that end without audio because no song is
    // open.
    int renders = 0;
    // Audio to render instead of the sines.
    std::optional<ZorloMixAudio> rendered;
    // Shop boards made into registry boards, by name; a name listed in `unmakeable` cannot be made.
    std::vector<std::string> loadedShopBoards;
    // Matched by the exact shop board name.
    std::vector<std::string> unmakeable;
    std::optional<RuruvavOzed::MixReferenceDocument> reference;
    // One id for the life of the fake, so repeated setEQ calls all hand the song the same pedal.
    QUuid eqPedal = QUuid::createUuid();

    // The effects host: registry pedals, the current board, loaded units' knobs by pedal, reports.
    std::vector<RuruvavOzed::Pedal> registryPedals;
    // An id, not a board: it may name one that is not in `registryBoards`, and then there is no
    // current board.
    std::optional<QUuid> current;
    // A pedal without an entry counts as not loaded: knobs() gives an empty list and setKnob()
    // gives false.
    std::map<QUuid, std::vector<ZorloKnob>> loaded;
    std::set<QUuid> reports;
    // Pedals that makePlayable refuses as already under way. Nothing here takes an id out again,
    // so a test that wants a fitting to end erases it.
    std::set<QUuid> fitting;
    std::set<QUuid> fitted; // fittings started here
    // Raised by setFootswitch on each call, even when no slot matched; the other board edits leave
    // it alone.
    int revision = 0;
    bool fxShown = false;
    // The transport and the controller's answers.
    bool playing = false, recording = false;
    // A sentence set here is handed back as the answer. For play and record it also keeps the
    // transport from starting; bounce and export still log the call.
    std::optional<std::string> playFails, recordFails, bounceSays, exportSays;
    std::vector<std::int64_t> bounced;
    int exports = 0;
    int toStarts = 0;
    // The folder that exportsFolder() reports while a song is open; the counter of export calls is
    // `exports`, without the underscore.
    std::optional<std::filesystem::path> exports_;
    bool opens = true;
    std::vector<std::filesystem::path> opened;

    // A song of `names` at unity gain, centred, at 48 kHz and 120 BPM.
    static RuruvavOzed::Song song(const std::vector<std::string> &names)
    {
        // The track count must match `names`, since the loop below writes tracks[i] by index.
        RuruvavOzed::Song song("Fixture", std::int64_t(names.size()));
        for (size_t i = 0; i < names.size(); ++i)
            song.tracks[i].name = names[i];
        return song;
    }

    // Puts back the whole song as it was at the last rememberEdit and drops that entry. There is
    // no redo, and with an empty history the song stays as it is.
    void undo()
    {
        if (history.empty())
            return;
        // Copied out before pop_back, which destroys the entry that back() refers to.
        open = history.back().second;
        history.pop_back();
    }

    // Hands out a copy, so changing the result does not change the registry; currentMutable finds
    // the same board in place.
    std::optional<RuruvavOzed::Board> currentBoard() const override
    {
        for (const RuruvavOzed::Board &board : registryBoards)
            if (current && board.id == *current)
                return board;
        return std::nullopt;
    }
    // Null when nothing is selected or the id is unknown. The pointer leads into `registryBoards`,
    // so adding a board can invalidate it; look it up again rather than keep it.
    RuruvavOzed::Board *currentMutable()
    {
        for (RuruvavOzed::Board &board : registryBoards)
            if (current && board.id == *current)
                return &board;
        return nullptr;
    }
    std::vector<RuruvavOzed::Pedal> pedals() const override { return registryPedals; }
    std::vector<ZorloKnob> knobs(const RuruvavOzed::Pedal &pedal) const override
    {
        const auto found = loaded.find(pedal.id);
        return found == loaded.end() ? std::vector<ZorloKnob>{} : found->second;
    }
    // Takes the id without checking that such a board exists.
    void selectBoard(const QUuid &board) override
    {
        current = board;
        fxShown = true;
    }
    // The result tells whether the pedal is loaded, not whether the address matched. The value is
    // stored as given, with no clamping to a range.
    bool setKnob(const QUuid &pedal, const std::string &address, float value) override
    {
        const auto found = loaded.find(pedal);
        if (found == loaded.end())
            return false;
        for (ZorloKnob &knob : found->second)
            if (knob.address == address)
                knob.value = value;
        return true;
    }
    // Switches every slot of the current board that holds this pedal, so a pedal placed twice goes
    // on or off in both places.
    void setFootswitch(const QUuid &pedal, bool on) override
    {
        if (RuruvavOzed::Board *board = currentMutable())
            for (RuruvavOzed::BoardSlot &slot : board->slots_)
                if (slot.pedal == pedal)
                    slot.on = on;
        ++revision;
    }
    void addToBoard(const QUuid &pedal) override
    {
        // Without a current board one is made and selected first; that is why the last line may
        // dereference currentMutable() unchecked.
        if (!currentMutable()) {
            registryBoards.emplace_back("Board 1", std::vector<RuruvavOzed::BoardSlot>{});
            current = registryBoards.back().id;
        }
        RuruvavOzed::BoardSlot slot;
        slot.pedal = pedal;
        // A pedal missing from `registryPedals` is still added, with the slot's name left at its
        // default.
        for (const RuruvavOzed::Pedal &each : registryPedals)
            if (each.id == pedal)
                slot.name = each.name;
        currentMutable()->slots_.push_back(slot);
    }
    void removeFromBoard(const QUuid &pedal) override
    {
        // Takes out all slots with this pedal, and does nothing when no board is current.
        if (RuruvavOzed::Board *board = currentMutable())
            std::erase_if(board->slots_, [&](const RuruvavOzed::BoardSlot &slot) { return slot.pedal == pedal; });
    }
    std::optional<std::filesystem::path> reportURL(const RuruvavOzed::Pedal &pedal) const override
    {
        // Both conditions are needed: the pedal must be a capture and its id must be listed in
        // `reports`. The path is only composed; no file is looked for.
        if (!pedal.capture || !reports.count(pedal.id))
            return std::nullopt;
        return std::filesystem::path("/captures") / pedal.name / "analysis/report.html";
    }
    // Logs the file even when `opens` is false, so a test can check what a failed opening asked
    // for.
    bool openFile(const std::filesystem::path &file) override
    {
        opened.push_back(file);
        return opens;
    }
    // nullopt means the fitting has started. A second call for the same pedal gets the sentence
    // and leaves `fitted` as it was.
    std::optional<std::string> makePlayable(const RuruvavOzed::Pedal &pedal) override
    {
        if (fitting.count(pedal.id))
            return pedal.name + " is already being fitted.";
        fitting.insert(pedal.id);
        fitted.insert(pedal.id);
        return std::nullopt;
    }

    std::optional<RuruvavOzed::Song> song() const override { return open; }
    bool isPlaying() const override { return playing; }
    bool isRecording() const override { return recording; }
    // Toggles the track. With 1 and 2 armed, arm(3, false) leaves only 3 armed, while arm(1,
    // false) disarms 1 and leaves 2 armed, because the others are cleared only when a track is
    // being armed. Nothing changes during a recording.
    void arm(std::int64_t track, bool additive) override
    {
        if (!open || recording)
            return;
        RuruvavOzed::Track *target = nullptr;
        for (RuruvavOzed::Track &each : open->tracks)
            if (each.id == track)
                target = &each;
        if (!target)
            return;
        const bool arming = !target->armed;
        if (arming && !additive)
            for (RuruvavOzed::Track &each : open->tracks)
                each.armed = false;
        target->armed = arming;
    }
    std::optional<std::string> play() override
    {
        if (playFails)
            return playFails;
        playing = true;
        return std::nullopt;
    }
    void stop() override { playing = recording = false; }
    void toStart() override { ++toStarts; }
    // Never suspends, so it has its answer as soon as the task runs. It sets `recording` alone and
    // leaves `playing` as it was.
    QCoro::Task<std::optional<std::string>> record() override
    {
        if (recordFails)
            co_return recordFails;
        recording = true;
        co_return std::nullopt;
    }
    std::optional<std::string> bounce(std::int64_t track) override
    {
        // Logged before answering, so a bounce that is refused through `bounceSays` is counted
        // too.
        bounced.push_back(track);
        return bounceSays;
    }
    std::optional<std::string> exportPackage() override
    {
        ++exports;
        return exportSays;
    }
    std::optional<std::filesystem::path> exportsFolder() const override { return open ? exports_ : std::nullopt; }
    std::optional<std::filesystem::path> songFolder() const override
    {
        // The test's own folder; a benchmark built without one takes the system's.
#ifdef OXB_TEST_TMP
        return open ? std::optional(std::filesystem::path(OXB_TEST_TMP)) : std::nullopt;
#else
        return open ? std::optional(std::filesystem::temp_directory_path()) : std::nullopt;
#endif
    }
    std::string startSitting(const std::optional<std::string> &pedal) override
    {
        // Shows the effects as selectBoard does, but selects no board.
        fxShown = true;
        return sittingSentence(pedal);
    }
    std::optional<std::string> songIdentity() const override { return open ? std::optional(identity) : std::nullopt; }
    std::vector<RuruvavOzed::Board> boards() const override { return registryBoards; }
    // Stores a copy of the song as it stands now, so it belongs before the change; called
    // afterwards, undo() would bring back the changed song.
    void rememberEdit(const std::string &label) override
    {
        if (open)
            history.emplace_back(label, *open);
    }
    // `change` runs on the live track, and not at all when the id is unknown.
    void editTrack(std::int64_t track, const std::function<void(RuruvavOzed::Track &)> &change) override
    {
        if (!open)
            return;
        for (RuruvavOzed::Track &each : open->tracks)
            if (each.id == track)
                change(each);
    }
    void setMaster(RuruvavOzed::Master master) override
    {
        if (open)
            open->setMaster(master);
    }
    void setDrumBus(RuruvavOzed::Master bus) override
    {
        if (open) {
            // The bus is assigned straight to the song's field below, so it is normalised here
            // first; the master goes through the song's own setter instead.
            bus.normalize();
            open->drums = bus;
        }
    }
    void setBoard(std::int64_t track, const std::optional<RuruvavOzed::Board> &board) override
    {
        if (open)
            open->attach(board, track);
    }
    std::optional<RuruvavOzed::Board> loadShopBoard(const RuruvavOzed::ShopBoard &shop) override
    {
        // Refuses before anything is recorded, so neither list grows for an unmakeable board.
        if (std::find(unmakeable.begin(), unmakeable.end(), shop.name) != unmakeable.end())
            return std::nullopt;
        RuruvavOzed::Board board(shop.name, {});
        for (const auto &slot : shop.slots_) {
            RuruvavOzed::BoardSlot made;
            // Each load makes new pedal ids, so loading one shop board twice gives boards that
            // share no pedal.
            made.pedal = QUuid::createUuid();
            made.name = slot.name;
            made.component = {RuruvavOzed::EffectComponent::code("aufx"), RuruvavOzed::EffectComponent::code("fake"), 1};
            board.slots_.push_back(made);
        }
        loadedShopBoards.push_back(shop.name);
        registryBoards.push_back(board);
        return board;
    }
    std::optional<ZorloEQChange> setEQ(std::int64_t track, const std::optional<RuruvavOzed::EQShape> &shape, bool on,
                                       ZorloEQScope scope) override
    {
        // An unknown track is turned away here, before the fork below could attach a board for it.
        if (!open || std::none_of(open->tracks.begin(), open->tracks.end(), [track](const auto &each) { return each.id == track; }))
            return std::nullopt;
        bool forked = false;
        // At song scope a track's named board is replaced by a copy before the change: "Crunch" in
        // the song "Fixture" becomes "Crunch · Fixture" with the same slots. A track with no
        // board, or an unnamed one, is not forked.
        if (const auto board = open->board(track); scope == ZorloEQScope::song && board && !board->name.empty()) {
            RuruvavOzed::Board fork(board->name + " \u00b7 " + open->name, board->slots_);
            open->attach(fork, track);
            forked = true;
        }
        // Carries the changed board back to the registry entry with the same id, so the song and
        // the registry agree. A board with no entry there is not added.
        if (const auto changed = open->setEQ(shape, on, track, eqPedal))
            for (RuruvavOzed::Board &each : registryBoards)
                if (each.id == changed->id)
                    each = *changed;
        // Read again because the change may have altered what is attached; `board` above was taken
        // before it. No board gives "none", and an unnamed one counts as the track's own EQ.
        const auto now = open->board(track);
        return ZorloEQChange{!now ? "none" : now->name.empty() ? "this track's own EQ" : now->name, forked};
    }
    std::optional<RuruvavOzed::MixReferenceDocument> referenceDocument() override { return reference; }
    QCoro::Task<std::optional<ZorloMixAudio>> settledMixAudio(double) override
    {
        // The order matters: the call is counted, then the hook runs, and only then is `open`
        // read. A hook that closes or swaps the song therefore decides what is rendered.
        ++renders;
        if (duringRender)
            duringRender();
        if (!open)
            co_return std::nullopt;
        if (rendered)
            co_return std::optional<ZorloMixAudio>(*rendered); // a copy: the next call renders the same
        ZorloMixAudio mix;
        // Two seconds at 48 kHz make 96000 samples.
        mix.length = std::int64_t(seconds * double(open->sampleRate));
        std::map<std::int64_t, std::vector<float>> tracks;
        for (const RuruvavOzed::Track &track : open->tracks) {
            std::vector<float> &audio = tracks[track.id];
            audio.resize(size_t(mix.length));
            // The pitch follows the track's id: 110 Hz for 1, 220 Hz for 2, 330 Hz for 3. Level
            // and pan are not applied here, so the buffers stay the same whatever the strip says.
            const double hz = 110.0 * double(track.id);
            for (size_t i = 0; i < audio.size(); ++i)
                audio[i] = float(0.25 * std::sin(2 * M_PI * hz * double(i) / double(open->sampleRate)));
        }
        mix.audio = shared(std::move(tracks));
        co_return mix;
    }

    // The tracks' audio as the studio hands it out, each buffer shared.
    static std::shared_ptr<const ZorloTrackAudio> shared(std::map<std::int64_t, std::vector<float>> tracks)
    {
        ZorloTrackAudio audio;
        // The samples are moved out of the map, which is a by-value parameter; a caller that
        // passes a named map keeps its own copy.
        for (auto &[id, samples] : tracks)
            audio[id] = RuruvavOzed::HeldSamples(std::make_shared<const std::vector<float>>(std::move(samples)));
        return std::make_shared<const ZorloTrackAudio>(std::move(audio));
    }
};

} // namespace OxbaneStudio::Test
