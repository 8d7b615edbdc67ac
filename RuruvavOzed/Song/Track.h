#pragma once
// One of the song's sixteen tracks: its input, fader, pan, switches, role, board and sends.

#include "RuruvavOzed/Song/ReturnBus.h"
#include "RuruvavOzed/Song/Rides.h"
#include "RuruvavOzed/Song/TrackRole.h"

#include <QUuid>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace RuruvavOzed {

struct Track {
    std::int64_t id;   // 1 to 16, unique in the song
    std::string name;
    std::int64_t input = 0; // device input channel, 0 = first
    double level = 1;  // fader gain, linear, 0 to 2
    double pan = 0;    // -1 left to 1 right
    bool muted = false;
    bool solo = false;
    bool armed = false;
    std::optional<std::string> icon; // icon name of the track's input source, "sf:music.mic"
    std::optional<TrackRole> role;
    std::optional<QUuid> board;      // the song holds a copy of this board
    double room = 0;  // send to the room return, 0 to 1
    double plate = 0; // send to the plate return, 0 to 1
    std::optional<Rides> rides;

    Track(std::int64_t id, std::string name);

    // The stored role, else the role guessed from the name.
    TrackRole effectiveRole() const;

    double send(ReturnKind kind) const;
    void setSend(ReturnKind kind, double value); // clamped to 0 to 1; a value that is not a number is 0

    const RidePoints& ride(RideParam param) const; // empty when the track has no rides
    void setRide(RideParam param, RidePoints points); // tidies; rides become absent when all lists are empty
    bool hasRides() const;

    nlohmann::json toJSON() const;
    static Track fromJSON(const nlohmann::json& value, const std::string& where);

    bool operator==(const Track&) const = default;
};

} // namespace RuruvavOzed
