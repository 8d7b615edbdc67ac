/*
 * Plays the studio for code that works through ZorloStudioSurface, with its whole state in public
 * fields that a test can set beforehand and read afterwards. Edits go straight to the open song
 * and do nothing while none is open. They record no history themselves: a caller has to call
 * rememberEdit before an edit for undo() to bring the earlier song back. A request for the mix
 * first runs the test's own callback, then answers with prepared audio or with sines made from the
 * song as it stands by then.
 */
#pragma once

#include "OxbaneStudio/Zorlo/ZorloStudioSurface.h"

#include <algorithm>
#include <cmath>

namespace OxbaneStudio::Test {

// A studio of one open song whose tracks render to steady sines, with an undo history of snapshots.
class FakeStudioSurface : public ZorloStudioSurface {
public:
    // Empty means that no song is open; the identity and the mix are then empty as well.
    std::optional<RuruvavOzed::Song> open;
    // Stays the same when `open` is replaced, so a test that plays a switch to another song has to
    // change it too.
    std::string identity = "song-A";
    std::vector<std::pair<std::string, RuruvavOzed::Song>> history; // label and the song before it
    std::vector<RuruvavOzed::Board> registryBoards;
    // The length of the sines: 2 seconds at 48 kHz make 96000 samples for each track.
    double seconds = 2;
    // Runs while a tool waits for the mix: what the user does meanwhile.
    std::function<void()> duringRender;
    // Counts requests for the mix, including those that end without audio.
    int renders = 0;
    // Audio to render instead of the sines.
    std::optional<ZorloMixAudio> rendered;
    // Shop boards made into registry boards, by name; a name listed in `unmakeable` cannot be made.
    std::vector<std::string> loadedShopBoards;
    // Compared with the shop board's exact name.
    std::vector<std::string> unmakeable;
    std::optional<RuruvavOzed::MixReferenceDocument> reference;
    QUuid eqPedal = QUuid::createUuid();

    // A song of `names` at unity gain, centred, at 48 kHz and 120 BPM.
    static RuruvavOzed::Song song(const std::vector<std::string> &names)
    {
        // The second argument asks for as many tracks as there are names, and the loop below
        // relies on this when it indexes them.
        RuruvavOzed::Song song("Fixture", std::int64_t(names.size()));
        for (size_t i = 0; i < names.size(); ++i)
            song.tracks[i].name = names[i];
        return song;
    }

    // Brings back the song of the last snapshot and drops that entry, so repeated calls walk
    // further back. The registry's boards and the list of loaded shop boards are not part of a
    // snapshot and stay as they are.
    void undo()
    {
        if (history.empty())
            return;
        open = history.back().second;
        history.pop_back();
    }

    std::optional<RuruvavOzed::Song> song() const override { return open; }
    std::optional<std::string> songIdentity() const override { return open ? std::optional(identity) : std::nullopt; }
    std::vector<RuruvavOzed::Board> boards() const override { return registryBoards; }
    void rememberEdit(const std::string &label) override
    {
        // Keeps a full copy of the song, so edits made later cannot reach into the history.
        if (open)
            history.emplace_back(label, *open);
    }
    void editTrack(std::int64_t track, const std::function<void(RuruvavOzed::Track &)> &change) override
    {
        if (!open)
            return;
        // The change works on the song's own track, not on a copy. An id that no track has leaves
        // the song untouched.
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
            // The bus is brought into its normal form before it is stored, so a test reads back
            // the normalized values and not those passed in. The parameter is a copy, so the
            // caller's bus does not change.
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
        // A refused board is turned away before anything is recorded, so it appears neither in the
        // registry nor among the loaded boards.
        if (std::find(unmakeable.begin(), unmakeable.end(), shop.name) != unmakeable.end())
            return std::nullopt;
        RuruvavOzed::Board board(shop.name, {});
        // Every slot gets a fresh pedal id, so loading the same shop board twice gives boards
        // whose pedals are distinct. Both are added to the registry, as names are not checked for
        // duplicates.
        for (const auto &slot : shop.slots_) {
            RuruvavOzed::BoardSlot made;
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
        // Without a song or a track of this id nothing is changed, and the empty answer tells the
        // caller so.
        if (!open || std::none_of(open->tracks.begin(), open->tracks.end(), [track](const auto &each) { return each.id == track; }))
            return std::nullopt;
        bool forked = false;
        // For a change meant for this song alone, a named board is first replaced on the track by
        // a copy named after the song: "Clean" in "Fixture" becomes "Clean · Fixture". This has to
        // come before the EQ is set, so that the change goes to the copy. A board without a name
        // is not copied, and the copy is not added to the registry.
        if (const auto board = open->board(track); scope == ZorloEQScope::song && board && !board->name.empty()) {
            RuruvavOzed::Board fork(board->name + " \u00b7 " + open->name, board->slots_);
            open->attach(fork, track);
            forked = true;
        }
        // A changed board that is also in the registry is replaced there by id, so the registry
        // and the song keep showing the same board.
        if (const auto changed = open->setEQ(shape, on, track, eqPedal))
            for (RuruvavOzed::Board &each : registryBoards)
                if (each.id == changed->id)
                    each = *changed;
        // Read again after the change, so that the answer names the board the track has now, such
        // as the copy made above. A board with an empty name is reported as the track's own EQ.
        const auto now = open->board(track);
        return ZorloEQChange{!now ? "none" : now->name.empty() ? "this track's own EQ" : now->name, forked};
    }
    std::optional<RuruvavOzed::MixReferenceDocument> referenceDocument() override { return reference; }
    QCoro::Task<std::optional<ZorloMixAudio>> settledMixAudio(double) override
    {
        ++renders;
        // Runs before the song is looked at, so what the callback does counts: if it closes the
        // song the answer is empty, and if it edits the tracks the sines follow the edited song.
        if (duringRender)
            duringRender();
        if (!open)
            co_return std::nullopt;
        if (rendered)
            co_return std::optional<ZorloMixAudio>(*rendered); // a copy: the next call renders the same
        ZorloMixAudio mix;
        mix.length = std::int64_t(seconds * double(open->sampleRate));
        ZorloTrackAudio tracks;
        for (const RuruvavOzed::Track &track : open->tracks) {
            std::vector<float> &audio = tracks[track.id];
            audio.resize(size_t(mix.length));
            // The pitch follows the track's id, 110 Hz for id 1 and 220 Hz for id 2, so tracks can
            // be told apart by ear or by spectrum. Gain and boards have no effect on these sines.
            const double hz = 110.0 * double(track.id);
            for (size_t i = 0; i < audio.size(); ++i)
                audio[i] = float(0.25 * std::sin(2 * M_PI * hz * double(i) / double(open->sampleRate)));
        }
        mix.audio = std::make_shared<const ZorloTrackAudio>(std::move(tracks));
        co_return mix;
    }
};

} // namespace OxbaneStudio::Test
