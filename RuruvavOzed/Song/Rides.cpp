/*
 * Turns lists of breakpoints into per-sample automation curves, and into text and JSON. Lists come
 * in through the constructor, set or fromJSON, which all pass them through tidy, because the
 * lookup in value relies on sorted positions without duplicates. The curves look up and convert a
 * value only at block boundaries and draw straight lines between the results. Curves for a stretch
 * of the song are therefore built from the same boundary values as curves for the whole song.
 */
#include "RuruvavOzed/Song/Rides.h"

#include "RuruvavOzed/Export/Exporter.h"
#include "RuruvavOzed/Song/FieldReader.h"
#include "RuruvavOzed/Song/Master.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "RuruvavOzed/Song/Track.h"
#include "TrackerEngine/engine/te_beat.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace RuruvavOzed {

namespace {

std::int64_t blockStart(std::int64_t position)
{
    const std::int64_t block = Rides::blockFrames;
    // Division truncates toward zero, so a negative position with a remainder needs one block
    // less: -1 gives quotient 0, corrected to -1, and starts at -128. An exact -128 has no
    // remainder and stays.
    const std::int64_t quotient = position / block - (position % block < 0 ? 1 : 0);
    return quotient * block;
}

// Walks [from, from + count) block by block and fills each block by `fill(blockStart, begin, end)`.
template <typename Fill>
void eachBlock(std::int64_t from, std::int64_t count, Fill fill)
{
    std::int64_t position = from;
    const std::int64_t end = from + count;
    while (position < end) {
        const std::int64_t block = blockStart(position);
        // The first and last stretches may be partial: from 100 with count 200 yields 100 to 128,
        // 128 to 256 and 256 to 300, with block starts 0, 128 and 256.
        const std::int64_t stop = std::min(block + Rides::blockFrames, end);
        fill(block, position, stop);
        position = stop;
    }
}

// The divisor has to equal Rides::blockFrames. The offset stays below 128, so b itself is first
// reached as the a of the next block; from 0 to 1, offset 32 gives 0.25.
float within(float a, float b, std::int64_t offset)
{
    return a + (b - a) * static_cast<float>(offset) / 128.0f;
}

// Shared by toJSON and fromJSON, so that both use the same key for a point's value.
const char* pointKey(RideParam param) { return param == RideParam::level ? "db" : "value"; }

} // namespace

// These words are also the keys of the lists in the JSON, so changing one would make fromJSON pass
// over lists stored under the old word.
std::string_view rawValue(RideParam param)
{
    switch (param) {
    case RideParam::level: return "level";
    case RideParam::pan: return "pan";
    case RideParam::room: return "room";
    case RideParam::plate: return "plate";
    }
    return "level";
}

std::optional<RideParam> rideParamFromRaw(std::string_view text)
{
    for (const RideParam param : allRideParams)
        if (rawValue(param) == text)
            return param;
    return std::nullopt;
}

std::string_view title(RideParam param)
{
    switch (param) {
    case RideParam::level: return "Level";
    case RideParam::pan: return "Pan";
    case RideParam::room: return "Room";
    case RideParam::plate: return "Plate";
    }
    return "Level";
}

// Nothing here enforces these limits: set and tidy keep finite values outside them.
std::pair<double, double> range(RideParam param)
{
    switch (param) {
    case RideParam::level: return {-24, 12};
    case RideParam::pan: return {-1, 1};
    case RideParam::room:
    case RideParam::plate: return {0, 1};
    }
    return {0, 1};
}

std::string text(RideParam param, double value)
{
    switch (param) {
    // Rounded to a tenth of a decibel before formatting: -3.46 becomes -3.5.
    case RideParam::level: return Master::dbText(std::round(value * 10) / 10);
    case RideParam::pan: return Exporter::panText(value);
    case RideParam::room:
    case RideParam::plate: {
        const auto percent = static_cast<long long>(std::round(value * 100));
        // The test is on the rounded percentage, so a small send such as 0.004 also reads "none",
        // while 0.25 reads "25%".
        return percent == 0 ? std::string("none") : std::to_string(percent).append("%");
    }
    }
    return {};
}

Rides::Rides(RidePoints level, RidePoints pan, RidePoints room, RidePoints plate)
    : level(tidy(std::move(level))), pan(tidy(std::move(pan))), room(tidy(std::move(room))),
      plate(tidy(std::move(plate)))
{
}

const RidePoints& Rides::operator[](RideParam param) const
{
    switch (param) {
    case RideParam::level: return level;
    case RideParam::pan: return pan;
    case RideParam::room: return room;
    case RideParam::plate: return plate;
    }
    return level;
}

void Rides::set(RideParam param, RidePoints points)
{
    // Tidied before it is stored, since value searches the list by halves and would go astray in
    // an unsorted one.
    RidePoints tidied = tidy(std::move(points));
    switch (param) {
    case RideParam::level: level = std::move(tidied); break;
    case RideParam::pan: pan = std::move(tidied); break;
    case RideParam::room: room = std::move(tidied); break;
    case RideParam::plate: plate = std::move(tidied); break;
    }
}

bool Rides::isEmpty() const { return level.empty() && pan.empty() && room.empty() && plate.empty(); }

RidePoints Rides::tidy(RidePoints points)
{
    // A map keyed by position keeps the latest point at each position and sorts in one pass.
    std::map<std::int64_t, double> byPosition;
    // The finite check comes first, so a NaN never replaces an earlier good value at its position.
    // Points at -50 and 0 both land on sample 0, where the one later in the list wins, whichever
    // position it came from.
    for (const RidePoint& point : points)
        if (std::isfinite(point.value))
            byPosition[std::max<std::int64_t>(point.sample, 0)] = point.value;
    RidePoints result;
    result.reserve(byPosition.size());
    for (const auto& [sample, value] : byPosition)
        result.push_back({sample, value});
    return result;
}

std::optional<double> Rides::value(std::int64_t at, const RidePoints& points)
{
    if (points.empty())
        return std::nullopt;
    // The two end checks give the flat ends, cover a list of one point, and ensure that the
    // position lies strictly between the first and last points when the search starts.
    if (at <= points.front().sample)
        return points.front().value;
    if (at >= points.back().sample)
        return points.back().value;
    std::size_t lo = 0, hi = points.size() - 1;
    // Throughout the search the position is at or after points[lo] and before points[hi], so the
    // loop ends with the two neighbours around it.
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (at < points[mid].sample)
            hi = mid;
        else
            lo = mid;
    }
    // Keeps the division below from having a zero divisor should a list that was not tidied hold
    // two points at one position.
    if (points[lo].sample >= points[hi].sample)
        return points[hi].value;
    // With points of 0 at sample 0 and -6 at sample 1000, position 250 has the ratio 0.25 and the
    // value -1.5.
    const double ratio = static_cast<double>(at - points[lo].sample)
                       / static_cast<double>(points[hi].sample - points[lo].sample);
    return points[lo].value + (points[hi].value - points[lo].value) * ratio;
}

double Rides::value(std::int64_t at, const RidePoints& points, RideParam param)
{
    return value(at, points).value_or(rest(param));
}

// Decibels to linear amplitude: 0 gives 1, 20 gives 10, and -20 gives 0.1.
float Rides::gain(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

std::vector<float> Rides::curve(const RidePoints& points, std::int64_t from, std::int64_t count,
                                const std::function<float(double)>& convert)
{
    std::vector<float> out;
    if (points.empty() || count <= 0)
        return out;
    out.resize(static_cast<std::size_t>(count));
    // Conversion happens only at the boundaries, so a level ride is linear in gain within a block,
    // not in decibels. A breakpoint inside a block is not hit exactly: the line runs past it from
    // boundary to boundary.
    eachBlock(from, count, [&](std::int64_t block, std::int64_t begin, std::int64_t end) {
        // The list is not empty here, so value holds a number. The block start may lie before
        // `from`; starting at 100, the first sample uses offset 100 of block 0, just as a curve
        // from 0 would.
        const float a = convert(*value(block, points));
        const float b = convert(*value(block + blockFrames, points));
        for (std::int64_t p = begin; p < end; ++p)
            out[static_cast<std::size_t>(p - from)] = within(a, b, p - block);
    });
    return out;
}

std::pair<std::vector<float>, std::vector<float>> Rides::panCurve(const RidePoints& points, std::int64_t from,
                                                                  std::int64_t count)
{
    std::vector<float> left, right;
    if (points.empty() || count <= 0)
        return {left, right};
    left.resize(static_cast<std::size_t>(count));
    right.resize(static_cast<std::size_t>(count));
    eachBlock(from, count, [&](std::int64_t block, std::int64_t begin, std::int64_t end) {
        float leftA = 0, rightA = 0, leftB = 0, rightB = 0;
        // The pan law is applied at the two boundaries and the resulting gains are interpolated,
        // rather than the pan position, so the law runs twice a block instead of once a sample.
        te_pan_gains(&leftA, &rightA, static_cast<float>(*value(block, points)));
        te_pan_gains(&leftB, &rightB, static_cast<float>(*value(block + blockFrames, points)));
        for (std::int64_t p = begin; p < end; ++p) {
            const auto i = static_cast<std::size_t>(p - from);
            left[i] = within(leftA, leftB, p - block);
            right[i] = within(rightA, rightB, p - block);
        }
    });
    return {std::move(left), std::move(right)};
}

std::string Rides::describe(const RidePoints& points, RideParam param, const TempoGrid& grid)
{
    std::string result;
    for (const RidePoint& point : points) {
        const std::int64_t beatIndex = grid.beatIndex(std::max<std::int64_t>(point.sample, 0));
        // Bars and beats are shown counting from 1, and the first beat is left out: with a
        // numerator of 4, beat index 4 reads "bar 2" and index 5 reads "bar 2.2".
        const std::int64_t bar = beatIndex / grid.numerator + 1;
        const std::int64_t beat = beatIndex % grid.numerator;
        if (!result.empty())
            result.append(", ");
        result.append(text(param, point.value)).append(" at bar ").append(std::to_string(bar));
        if (beat != 0)
            result.append(".").append(std::to_string(beat + 1));
    }
    return result;
}

Rides::Curves Rides::curves(const Track& track, bool ridesOn, std::int64_t length)
{
    return curves(track, ridesOn, 0, length);
}

Rides::Curves Rides::curves(const Track& track, bool ridesOn, std::int64_t from, std::int64_t length)
{
    Curves curves;
    // With rides off or none set, each curve stays unset, which Curves::isEmpty tells apart from a
    // curve that is present.
    if (!ridesOn || !track.rides || track.rides->isEmpty() || length < 1)
        return curves;
    const Rides& rides = *track.rides;
    // Sends are held within 0 to 1 here because the stored points may lie outside; the comparison
    // also sends NaN to 0.
    const auto send = [](double v) { return static_cast<float>(v >= 0 ? std::min(v, 1.0) : 0.0); };
    if (!rides.level.empty())
        curves.gain = curve(rides.level, from, length, [](double v) { return gain(v); });
    if (!rides.pan.empty()) {
        auto [left, right] = panCurve(rides.pan, from, length);
        curves.panLeft = std::move(left);
        curves.panRight = std::move(right);
    }
    if (!rides.room.empty())
        curves.room = curve(rides.room, from, length, send);
    if (!rides.plate.empty())
        curves.plate = curve(rides.plate, from, length, send);
    return curves;
}

nlohmann::json Rides::toJSON() const
{
    nlohmann::json object = nlohmann::json::object();
    for (const RideParam param : allRideParams) {
        const RidePoints& points = (*this)[param];
        // Empty lists leave no key, and fromJSON reads a missing key as an empty list, so a track
        // without rides gives an empty object.
        if (points.empty())
            continue;
        nlohmann::json list = nlohmann::json::array();
        for (const RidePoint& point : points)
            list.push_back({{"sample", point.sample}, {pointKey(param), point.value}});
        object[std::string(rawValue(param))] = std::move(list);
    }
    return object;
}

Rides Rides::fromJSON(const nlohmann::json& value, const std::string& where)
{
    const FieldReader fields(value, where);
    Rides rides;
    for (const RideParam param : allRideParams) {
        const std::string key(rawValue(param));
        const nlohmann::json* list = fields.find(key);
        if (!list)
            continue;
        FieldReader::array(*list, fields.at(key));
        RidePoints points;
        points.reserve(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            const FieldReader point((*list)[i], fields.at(key) + "[" + std::to_string(i) + "]");
            points.push_back({point.integer("sample"), point.number(pointKey(param))});
        }
        // Going through set means that stored points may be unsorted, repeated or before the song
        // start and still end up as a tidy list.
        rides.set(param, std::move(points));
    }
    return rides;
}

} // namespace RuruvavOzed
