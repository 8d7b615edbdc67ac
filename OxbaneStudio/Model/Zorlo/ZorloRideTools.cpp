// Volume rides drawn and cleared by the assistant.
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"
#include "OxbaneStudio/Model/Zorlo/ZorloToolSteps.h"

#include <algorithm>
#include <cmath>

using namespace RuruvavOzed;
using VornAPIKit::JSONValue;

namespace OxbaneStudio {

namespace {

using ZorloSteps::text;

// Takes the label given to rememberEdit without its own "Zorlo: ", so the two have to change
// together: the step "Zorlo: Bass ride" is reported as "Edit › Undo Zorlo: Bass ride".
const QString zorloUndoPrefix = QString::fromUtf8("Edit \u203a Undo Zorlo: ");

// Far past any song's end, and still well inside a 64-bit sample position.
constexpr double lastBar = 100000;
constexpr double lastSecond = 1e7;

// A point needs a finite `db` and a finite `bar` or `seconds`, else the result is empty and the
// caller skips it. When both positions are given, the bar wins.
std::optional<RidePoint> breakpoint(const JSONValue &point, const TempoGrid &grid)
{
    const std::optional<double> db = point[QStringLiteral("db")].value_or(JSONValue()).doubleValue();
    if (!db || !std::isfinite(*db))
        return std::nullopt;
    std::int64_t sample = 0;
    if (const auto bar = point[QStringLiteral("bar")].value_or(JSONValue()).doubleValue(); bar && std::isfinite(*bar)) {
        // The cap comes before the cast below, because casting a double that is too large for a
        // 64-bit integer is undefined.
        const double b = std::min(*bar, lastBar);
        const double whole = std::floor(b);
        // Bars count from 1 and beats from 0, and the fraction is a share of the bar rounded to a
        // whole beat. In 4/4, bar 3.5 gives 2 * 4 + 2 = beat 10, and bar 3.9 rounds up to beat 12,
        // the start of bar 4. Bar 0 lands on beat 0.
        const auto beat = std::int64_t(std::max(whole - 1, 0.0)) * grid.numerator + std::int64_t(std::round((b - whole) * double(grid.numerator)));
        sample = grid.beatStart(beat);
    } else if (const auto seconds = point[QStringLiteral("seconds")].value_or(JSONValue()).doubleValue(); seconds && std::isfinite(*seconds)) {
        sample = std::int64_t(std::round(std::min(*seconds, lastSecond) * grid.sampleRate));
    } else {
        return std::nullopt;
    }
    // Levels are kept in tenths of a dB within -24 to 12: -3.27 becomes -3.3, and 15 becomes 12.
    return RidePoint{std::max<std::int64_t>(sample, 0), std::clamp(std::round(*db * 10) / 10, -24.0, 12.0)};
}

} // namespace

// Replaces the track's whole level ride with the given points. Both failures return before the
// undo step is recorded, so a refused call leaves no empty step behind.
VornDeviceToolResult ZorloStudioTools::rideLevel(const QString &name, const JSONValue::Array &given, const QString &shape)
{
    const std::optional<Edited> found = edited(name);
    if (!found)
        return noTrack(name);
    const Track &track = found->track;
    const TempoGrid grid = found->song.grid();
    // Used as the length of one beat in samples, 24000 at 120 BPM and 48 kHz.
    const std::int64_t beat = grid.beatStart(1);
    RidePoints points;
    for (const JSONValue &point : given)
        if (const std::optional<RidePoint> made = breakpoint(point, grid))
            points.push_back(*made);
    // The easing below subtracts each point's sample from the next one's, so it relies on the
    // points being in time order from here on.
    points = Rides::tidy(std::move(points));
    if (points.empty())
        return VornDeviceToolResult::failure(QStringLiteral("`ride_level` needs at least one point ({bar, db} or {seconds, db})."));
    // Any shape but "hold" is eased: where the level changes over more than a beat, a point with
    // the old level goes in one beat before the new one. With a beat of 24000, 0 dB at 0 and -3 dB
    // at 96000 gain a 0 dB point at 72000.
    if (shape != u"hold" && points.size() >= 2) {
        RidePoints eased{points.front()};
        for (size_t i = 1; i < points.size(); ++i)
            if (points[i - 1].value != points[i].value && points[i].sample - points[i - 1].sample > beat)
                eased.push_back({points[i].sample - beat, points[i - 1].value});
        // The first point is now in the list twice and the added points stand ahead of the given
        // ones, hence the second tidy.
        eased.insert(eased.end(), points.begin(), points.end());
        points = Rides::tidy(std::move(eased));
    }
    // Both descriptions are made ahead of the edit, so `before` tells of the ride being replaced.
    const RidePoints &old = track.ride(RideParam::level);
    const QString before = old.empty() ? QStringLiteral("no ride") : text(Rides::describe(old, RideParam::level, grid));
    const QString after = text(Rides::describe(points, RideParam::level, grid));
    surface->rememberEdit("Zorlo: " + track.name + " ride");
    surface->editTrack(track.id, [points](Track &edit) { edit.setRide(RideParam::level, points); });
    const QString line = text(track.name) + QStringLiteral(" ride: ") + after;
    const bool on = found->song.ridesOn;
    const JSONValue::Object object{
        {"track", text(track.name)},
        {"field", "level ride"},
        {"before", before},
        {"after", after},
        {"points", std::int64_t(points.size())},
        {"line", line},
        {"undo", zorloUndoPrefix + text(track.name) + QStringLiteral(" ride")},
        {"rides_on", on},
        {"note", on ? QStringLiteral("The engine and the prints follow the ride; the Mix tab's Rides lanes show it.")
                    : QStringLiteral("The song's rides are OFF (the Mix tab's Rides On/Off): the ride is kept but not played until they are on.")},
    };
    return VornDeviceToolResult::success(ZorloFormat::compact(object), line);
}

// A missing or empty name means every track that has rides. Having nothing to clear is a success,
// and records no undo step.
VornDeviceToolResult ZorloStudioTools::clearRides(const std::optional<QString> &name)
{
    const std::optional<Song> song = surface->song();
    if (!song)
        return VornDeviceToolResult::failure(QStringLiteral("No song is open."));
    // Drops all of the track's rides, not just the level ride that rideLevel sets.
    const auto clear = [](Track &edit) { edit.rides.reset(); };
    if (name && !name->isEmpty()) {
        const std::optional<Track> found = track(*name, *song);
        if (!found)
            return noTrack(*name);
        const QString trackName = text(found->name);
        if (!found->hasRides()) {
            const QString line = trackName + QStringLiteral(": no rides to clear");
            return VornDeviceToolResult::success(ZorloFormat::compact(JSONValue::Object{{"track", trackName}, {"line", line}}),
                                                 trackName + QStringLiteral(": no rides"));
        }
        surface->rememberEdit("Zorlo: " + found->name + " rides");
        surface->editTrack(found->id, clear);
        const QString line = trackName + QStringLiteral(": rides cleared");
        return VornDeviceToolResult::success(
            ZorloFormat::compact(JSONValue::Object{{"track", trackName}, {"line", line}, {"undo", zorloUndoPrefix + trackName + QStringLiteral(" rides")}}),
            line);
    }
    std::vector<Track> ridden;
    std::copy_if(song->tracks.begin(), song->tracks.end(), std::back_inserter(ridden), [](const Track &each) { return each.hasRides(); });
    if (ridden.empty())
        return VornDeviceToolResult::success(ZorloFormat::compact(JSONValue::Object{{"line", "No track rides."}}), QStringLiteral("no rides"));
    // One step covers all the tracks in the loop, so a single undo brings their rides back
    // together.
    surface->rememberEdit("Zorlo: clear rides");
    QStringList names;
    for (const Track &each : ridden) {
        surface->editTrack(each.id, clear);
        names << text(each.name);
    }
    const QString line = QStringLiteral("Rides cleared on ") + names.join(QStringLiteral(", "));
    return VornDeviceToolResult::success(
        ZorloFormat::compact(JSONValue::Object{{"tracks", JSONValue(names)}, {"line", line}, {"undo", zorloUndoPrefix + QStringLiteral("clear rides")}}), line);
}

} // namespace OxbaneStudio
