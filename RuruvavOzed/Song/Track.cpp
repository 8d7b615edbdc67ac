/*
 * Holds a track's derived values and guarded setters, and turns the track into JSON and back.
 * Optional parts (icon, role, board, rides) are written only when set, and fromJSON leaves them
 * empty when their key is absent. Rides follow one rule in setRide: an empty set is dropped, so
 * absent means no rides.
 */
#include "RuruvavOzed/Song/Track.h"

#include "RuruvavOzed/Song/FieldReader.h"

#include <algorithm>

namespace RuruvavOzed {

Track::Track(std::int64_t id, std::string name) : id(id), name(std::move(name)) {}

TrackRole Track::effectiveRole() const { return role ? *role : TrackRole::of(name); }

double Track::send(ReturnKind kind) const { return kind == ReturnKind::room ? room : plate; }

void Track::setSend(ReturnKind kind, double value)
{
    // NaN fails the comparison and takes the 0.0 branch, where std::clamp would let it through.
    // 1.7 becomes 1 and -0.2 becomes 0.
    const double clamped = value >= 0 ? std::min(value, 1.0) : 0.0;
    (kind == ReturnKind::room ? room : plate) = clamped;
}

const RidePoints& Track::ride(RideParam param) const
{
    // Returned by reference, so the empty list has to outlive the call. A reference into rides
    // ends when setRide drops them.
    static const RidePoints none;
    return rides ? (*rides)[param] : none;
}

void Track::setRide(RideParam param, RidePoints points)
{
    if (!rides)
        rides = Rides();
    rides->set(param, std::move(points));
    // Clearing the last ride makes the track equal to one that never had rides, and toJSON writes
    // no "rides" key.
    if (rides->isEmpty())
        rides.reset();
}

bool Track::hasRides() const { return rides && !rides->isEmpty(); }

nlohmann::json Track::toJSON() const
{
    nlohmann::json object = {{"id", id},       {"name", name},   {"input", input}, {"level", level},
                             {"pan", pan},     {"muted", muted}, {"solo", solo},   {"armed", armed},
                             {"room", room},   {"plate", plate}};
    if (icon)
        object["icon"] = *icon;
    if (role)
        object["role"] = role->rawValue();
    if (board)
        object["board"] = FieldReader::uuidText(*board);
    if (rides)
        object["rides"] = rides->toJSON();
    return object;
}

Track Track::fromJSON(const nlohmann::json& value, const std::string& where)
{
    const FieldReader fields(value, where);
    Track track(fields.integer("id"), fields.text("name"));
    track.input = fields.integer("input");
    track.level = fields.number("level");
    track.pan = fields.optionalNumber("pan").value_or(0);
    track.muted = fields.boolean("muted");
    track.solo = fields.boolean("solo");
    track.armed = fields.boolean("armed");
    track.icon = fields.optionalText("icon");
    if (const auto roleText = fields.optionalText("role")) {
        track.role = TrackRole::fromRawValue(*roleText);
        // An unknown role is reported, since an empty one would mean a role guessed from the name.
        if (!track.role)
            FieldReader::fail(fields.at("role"), "\"" + *roleText + "\" is no track role");
    }
    track.board = fields.optionalUuid("board");
    track.room = fields.optionalNumber("room").value_or(0);
    track.plate = fields.optionalNumber("plate").value_or(0);
    if (const nlohmann::json* rides = fields.find("rides"))
        track.rides = Rides::fromJSON(*rides, fields.at("rides"));
    return track;
}

} // namespace RuruvavOzed
