// The song's operations on its shared buses and the tracks' rides.

#include "RuruvavOzed/Song/Song.h"

#include "TrackerEngine/engine/te_beat.h"

#include <algorithm>

namespace RuruvavOzed {

namespace {

// Mute wins over solo: with A soloed and B plain, only A is heard; with A both soloed and muted,
// neither is.
bool audible(const Song& song, const Track& track)
{
    const bool anySolo = std::any_of(song.tracks.begin(), song.tracks.end(), [](const Track& t) { return t.solo; });
    return !track.muted && (!anySolo || track.solo);
}

} // namespace

// With nothing stored, the caller gets the defaults by value and the field stays empty.
Master Song::masterBus() const { return master.value_or(Master::defaultMaster()); }

Master Song::drumBus() const { return drums.value_or(Master::defaultDrumBus()); }

void Song::setMaster(Master settings)
{
    settings.normalize();
    master = std::move(settings);
}

void Song::setDrumBus(Master settings)
{
    settings.normalize();
    settings.target.reset(); // loudness targets belong to the master only
    drums = std::move(settings);
}

// Tests the stored optional rather than drumBus(), so a song without drum-bus settings never
// counts as using one, whatever the defaults hold.
bool Song::drumBusInUse() const { return drums && drums->on && !drumTracks().empty(); }

ReturnBus Song::returnBus(ReturnKind kind) const
{
    if (returns)
        for (const ReturnBus& bus : *returns)
            if (bus.kind == kind)
                return bus;
    return ReturnBus(kind, 1);
}

void Song::setReturn(ReturnBus bus)
{
    std::vector<ReturnBus> kept = returns.value_or(std::vector<ReturnBus>{});
    // Drops all stored buses of this kind, duplicates included, so that one remains; it reads
    // bus.kind, so it must come before the move below.
    std::erase_if(kept, [&](const ReturnBus& stored) { return stored.kind == bus.kind; });
    kept.push_back(std::move(bus));
    returns = std::move(kept);
}

std::vector<ReturnKind> Song::busesInUse() const
{
    std::vector<ReturnKind> result;
    for (const ReturnKind kind : allReturnKinds) {
        const bool used = std::any_of(tracks.begin(), tracks.end(), [&](const Track& track) {
            // The segment list is built last, only for heard tracks that send to this bus.
            return audible(*this, track) && track.send(kind) != 0 && !segments(track.id).empty();
        });
        if (used)
            result.push_back(kind);
    }
    return result;
}

std::pair<float, float> Song::panGains(double pan)
{
    float left = 1, right = 1;
    te_pan_gains(&left, &right, static_cast<float>(pan));
    return {left, right};
}

// Unlike busesInUse(), this ignores mute and solo: a muted track with rides and segments is still
// returned, as a copy.
std::vector<Track> Song::riddenTracks() const
{
    std::vector<Track> result;
    for (const Track& track : tracks)
        if (track.hasRides() && !segments(track.id).empty())
            result.push_back(track);
    return result;
}

} // namespace RuruvavOzed
