/*
 * Carries out mix edits asked for by tool calls: a track's level, pan or send, the drum bus, and a
 * raise beyond the fader's top that lowers the other tracks instead. Each edit takes a snapshot of
 * the song from the shared surface, finds the track in it, notes the old value, records the undo
 * label when asked to, and then edits through the surface. The snapshot is a copy, so it still
 * holds the old values afterwards. Replies pair compact JSON with a one-line before and after. The
 * room-making raise also renders and measures the song around its edits, and checks that the same
 * song is open before it changes anything.
 */
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"
#include "OxbaneStudio/Model/Zorlo/ZorloToolSteps.h"

#include "RuruvavOzed/Export/Exporter.h"
#include "RuruvavOzed/Mastering/MasterModel.h"
#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/Song/ReturnBus.h"

#include <QCoroFuture>

#include <algorithm>
#include <cmath>

using namespace RuruvavOzed;
using VornAPIKit::JSONValue;

namespace OxbaneStudio {

namespace {

// Put before the label given to rememberEdit, so the reply names the very menu entry that reverses
// the edit. The two labels are built separately and have to stay the same text.
const QString undoPrefix = QString::fromUtf8("Edit \u203a Undo ");
// Linear gain, where the next constant is the same point in decibels: 20·log10(1.5) is about 3.52.
// Change one and the other must follow, as must the rounded 3.5 used for highestAskDB and in
// roomPlan.
constexpr double faderTop = 1.5;
constexpr double faderTopDB = 3.52;
// Decides when setLevel adds its note about the bottom. roomPlan writes the same floor as a
// literal, so the two go together.
constexpr double faderBottomDB = -60;
// The most "make room" takes off the other faders: the widest gain any control of the studio
// gives (the master's ±24 dB). Past it an ask is a mistake, and following it would silence the mix.
constexpr double roomReachDB = 24;
// 27.5 dB. Capping an ask here before taking off 3.5 keeps the overflow in roomPlan at 24 dB or
// less.
constexpr double highestAskDB = 3.5 + roomReachDB;

using ZorloSteps::arrow;
using ZorloSteps::gainOf;
using ZorloSteps::text;

// Halves go away from zero: 6.25 to one place becomes 62.5, then 63, then 6.3, and -6.25 becomes
// -6.3.
double roundedTo(double value, int places)
{
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

// Names and values are matched by position. Stopping at the shorter list keeps both indexes in
// range if the hearing carries fewer shares than there are names.
JSONValue fiveShares(const Hearing &hearing)
{
    JSONValue::Object shares;
    for (size_t i = 0; i < std::min(MixAnalysis::fiveNames.size(), hearing.fiveShareDB.size()); ++i)
        shares[QString::fromLatin1(MixAnalysis::fiveNames[i])] = ZorloFormat::rounded(hearing.fiveShareDB[i]);
    return shares;
}

} // namespace

// Tries the narrowest reading first: id, then position counted from 1, then the whole name, then
// part of a name, ignoring case. Where several tracks fit, the first in song order wins. The
// result is a copy, so later edits to the song don't show in it.
std::optional<Track> ZorloStudioTools::track(const QString &text, const Song &song)
{
    const QString wanted = ZorloSteps::blankTrimmed(text).toLower();
    // Every name holds the empty text: a blank argument names no track rather than the first.
    if (wanted.isEmpty())
        return std::nullopt;
    bool isNumber = false;
    // With ids 10 and 20, "20" finds the track by id and "2" finds it as the second track. A
    // number that is neither goes on to the name searches, so a track called "808" can still be
    // found by its name.
    const qlonglong number = wanted.toLongLong(&isNumber);
    if (isNumber) {
        for (const Track &track : song.tracks)
            if (track.id == number)
                return track;
        if (number >= 1 && number <= qlonglong(song.tracks.size()))
            return song.tracks[size_t(number - 1)];
    }
    for (const Track &track : song.tracks)
        if (QString::fromStdString(track.name).toLower() == wanted)
            return track;
    // A separate pass after the exact one, so that "bass" picks the track named Bass even when
    // "Bass Synth" stands earlier in the song.
    for (const Track &track : song.tracks)
        if (QString::fromStdString(track.name).toLower().contains(wanted))
            return track;
    return std::nullopt;
}

// Empty both when no song is open and when no track fits. Callers pass either case to noTrack,
// which tells them apart. The track is a copy of its own, so moving the song into the result
// leaves it intact.
std::optional<ZorloStudioTools::Edited> ZorloStudioTools::edited(const QString &name) const
{
    std::optional<Song> song = surface->song();
    if (!song)
        return std::nullopt;
    std::optional<Track> found = track(name, *song);
    if (!found)
        return std::nullopt;
    return Edited{std::move(*song), std::move(*found)};
}

// Reads the song again to learn why the lookup came back empty, and lists the track names so the
// caller can ask again with one that exists.
VornDeviceToolResult ZorloStudioTools::noTrack(const QString &name) const
{
    const std::optional<Song> song = surface->song();
    if (!song)
        return VornDeviceToolResult::failure(QStringLiteral("No song is open."));
    QStringList names;
    for (const Track &track : song->tracks)
        names << text(track.name);
    return VornDeviceToolResult::failure(QStringLiteral("No track '") + ZorloSteps::echoed(name) + QStringLiteral("'. The tracks: ") + names.join(QStringLiteral(", ")) +
                                         u'.');
}

// Edits nothing: it words a change already made. The undo text is rebuilt from the name and field,
// so a setter must pass the same field it used in its rememberEdit label.
VornDeviceToolResult ZorloStudioTools::moved(const Track &track, const QString &field, const QString &before, const QString &after,
                                             const JSONValue::Object &extra)
{
    const QString name = text(track.name);
    const QString line = name + QStringLiteral(": ") + before + arrow() + after;
    JSONValue::Object object{{"track", name},
                             {"field", field},
                             {"before", before},
                             {"after", after},
                             {"line", line},
                             {"undo", undoPrefix + QStringLiteral("Zorlo: ") + name + u' ' + field}};
    // Copied last, so an extra entry with the same key as a standard one replaces it.
    for (const auto &[key, value] : extra)
        object[key] = value;
    return VornDeviceToolResult::success(ZorloFormat::compact(object), line);
}

QString ZorloStudioTools::levelText(double gain)
{
    return gain > 0 ? text(Master::dbText(20 * std::log10(gain))) : QString::fromUtf8("\u2212\u221e");
}

JSONValue::Object ZorloStudioTools::stripJSON(const Track &track, const Song &song)
{
    const std::optional<Board> board = song.board(track.id);
    // The board entry has three cases: no board, a board without a name, which is reported as the
    // track's own EQ, and a named board.
    JSONValue::Object strip{
        {"track", text(track.name)},
        {"level_db", levelText(track.level)},
        {"pan", text(Exporter::panText(track.pan))},
        {"muted", track.muted},
        {"solo", track.solo},
        {"room_send", text(Exporter::sendText(track.room))},
        {"plate_send", text(Exporter::sendText(track.plate))},
        {"board", !board ? QStringLiteral("none") : board->name.empty() ? QStringLiteral("this track's own EQ") : text(board->name)},
        {"role", text(track.effectiveRole().rawValue())},
    };
    // The second half of the pair says whether the EQ is on. A track without an EQ gets no key at
    // all, which is different from "off".
    if (const auto eq = song.eq(track.id))
        strip["eq"] = eq->second ? eqText(eq->first) : QStringLiteral("off");
    if (track.hasRides())
        strip["rides"] = text(Exporter::rideLines(track, song.grid()));
    return strip;
}

JSONValue ZorloStudioTools::smallHearingJSON(const Hearing &hearing)
{
    return JSONValue::Object{{"loudness_lufs", ZorloFormat::rounded(hearing.integratedLUFS)},
                             {"max_short_term_lufs", ZorloFormat::rounded(hearing.maxShortTermLUFS)},
                             {"true_peak_dbtp", ZorloFormat::rounded(hearing.truePeakDBTP)},
                             {"five_share_db", fiveShares(hearing)}};
}

JSONValue ZorloStudioTools::drumBusJSON(const Master &bus, const Song &song)
{
    JSONValue::Array tracks;
    // Walking the song's tracks and testing each id gives the names in song order, whatever order
    // drumTracks returns.
    const std::vector<std::int64_t> drums = song.drumTracks();
    for (const Track &track : song.tracks)
        if (std::find(drums.begin(), drums.end(), track.id) != drums.end())
            tracks.push_back(text(track.name));
    // The knob values are given even while the bus is off, so the caller can see what turning it
    // on would bring back; only the summary collapses to "off".
    return JSONValue::Object{{"on", bus.on},
                             {"summary", bus.on ? text(bus.busSummary()) : QStringLiteral("off")},
                             {"glue", ZorloFormat::rounded(bus.glue)},
                             {"attack", ZorloFormat::rounded(bus.attack)},
                             {"release", ZorloFormat::rounded(bus.release)},
                             {"low_db", ZorloFormat::rounded(bus.low)},
                             {"mid_db", ZorloFormat::rounded(bus.mid)},
                             {"high_db", ZorloFormat::rounded(bus.high)},
                             {"gain_db", ZorloFormat::rounded(bus.gain)},
                             {"tracks", tracks}};
}

// Renders the song, then measures the render. Without a render there is nothing to measure and the
// result is empty, which callers treat as a missing figure, not as an error.
QCoro::Task<std::optional<Hearing>> ZorloStudioTools::heardMix() const
{
    auto rendering = heardSong();
    std::optional<ZorloRenderedSong> rendered = co_await rendering;
    if (!rendered)
        co_return std::nullopt;
    auto hearing = mixHearing(std::move(*rendered));
    co_return co_await hearing;
}

// The undo label goes in before the edit. With remember false the edit is made without one. An ask
// beyond either end of the fader still succeeds, with a note in the reply.
VornDeviceToolResult ZorloStudioTools::setLevel(const QString &name, double db, bool remember)
{
    const std::optional<Edited> found = edited(name);
    if (!found)
        return noTrack(name);
    const Track &track = found->track;
    double gain = gainOf(db);
    const QString before = levelText(track.level);
    const QString label = QStringLiteral("Zorlo: ") + text(track.name) + QStringLiteral(" level");
    if (remember)
        surface->rememberEdit(label.toStdString());
    // The lambda takes gain by value, so the read-back that follows can overwrite the variable
    // without touching the edit.
    surface->editTrack(track.id, [gain](Track &edit) { edit.level = gain; });
    // Reports the level the song now holds, not the one asked for. The id is compared because
    // track() could read the same digits as a position or a name if that id were gone.
    if (const std::optional<Song> after = surface->song())
        if (const std::optional<Track> now = ZorloStudioTools::track(QString::number(track.id), *after); now && now->id == track.id)
            gain = now->level;
    JSONValue::Object extra;
    // An ask of exactly -60 or 3.52 dB gets no note, since both tests are strict.
    if (db > faderTopDB)
        extra["note"] = QStringLiteral("Clamped to the fader's top, +3.5 dB.");
    else if (db < faderBottomDB)
        extra["note"] = QString::fromUtf8("Clamped to the fader's bottom: \u221260 dB and under is silent (\u2212\u221e).");
    return moved(track, QStringLiteral("level"), before, levelText(gain), extra);
}

VornDeviceToolResult ZorloStudioTools::setPan(const QString &name, double percent, bool remember)
{
    const std::optional<Edited> found = edited(name);
    if (!found)
        return noTrack(name);
    const Track &track = found->track;
    // std::clamp hands a NaN straight back, so it is caught first and set to -1. Otherwise percent
    // maps to -1..1: 25 gives 0.25, and -150 gives -1.5, held at -1 and noted as -100.
    const double pan = std::isnan(percent) ? -1 : std::clamp(percent / 100, -1.0, 1.0);
    const QString before = text(Exporter::panText(track.pan));
    if (remember)
        surface->rememberEdit("Zorlo: " + track.name + " pan");
    surface->editTrack(track.id, [pan](Track &edit) { edit.pan = pan; });
    JSONValue::Object extra;
    if (percent < -100 || percent > 100)
        extra["clamped"] = *ZorloSteps::clampNote({{"pan", pan * 100}});
    return moved(track, QStringLiteral("pan"), before, text(Exporter::panText(pan)), extra);
}

VornDeviceToolResult ZorloStudioTools::setSend(const QString &name, const QString &bus, double percent, bool remember)
{
    const std::optional<Edited> found = edited(name);
    if (!found)
        return noTrack(name);
    const Track &track = found->track;
    // Only the exact lower-case "plate" picks the plate; any other text means the room.
    const ReturnKind kind = bus == u"plate" ? ReturnKind::plate : ReturnKind::room;
    const QString before = text(Exporter::sendText(track.send(kind)));
    // A send has no negative side, so the range is 0..1 and NaN becomes 0. An ask of 150 ends at
    // 1, and the note then says 100.
    const double level = std::isnan(percent) ? 0 : std::clamp(percent / 100, 0.0, 1.0);
    const QString field = QString::fromLatin1(id(kind).data(), qsizetype(id(kind).size())) + QStringLiteral(" send");
    if (remember)
        surface->rememberEdit("Zorlo: " + track.name + ' ' + field.toStdString());
    surface->editTrack(track.id, [kind, level](Track &edit) { edit.setSend(kind, level); });
    JSONValue::Object extra{{"bus", QString::fromLatin1(title(kind).data(), qsizetype(title(kind).size()))},
                            {"pedal", QString::fromUtf8(pedalName(kind).data(), qsizetype(pedalName(kind).size()))}};
    if (percent < 0 || percent > 100)
        extra["clamped"] = *ZorloSteps::clampNote({{"percent", level * 100}});
    return moved(track, field, before, text(Exporter::sendText(level)), extra);
}

// Starts from the current bus and overwrites just the knobs that were given, so the rest keep
// their values. Setting a knob doesn't switch the bus on; that takes the "on" argument.
VornDeviceToolResult ZorloStudioTools::setDrumBus(const JSONValue::Object &arguments, bool remember)
{
    const std::optional<Song> song = surface->song();
    if (!song)
        return VornDeviceToolResult::failure(QStringLiteral("No song is open."));
    const Master old = song->drumBus();
    auto busText = [](const Master &bus) { return bus.on ? QString::fromUtf8("on \u00b7 ") + text(bus.busSummary()) : QStringLiteral("off"); };
    Master bus = old;
    // A value that isn't a boolean is ignored and the switch stays as it was.
    if (const auto on = arguments.find(QStringLiteral("on")); on != arguments.end())
        if (const auto flag = on->second.boolValue())
            bus.on = *flag;
    // One table of keys and fields serves both the loop that applies the arguments and the check
    // for clamped ones, so a new knob added here reaches both.
    const std::initializer_list<std::pair<const char *, double Master::*>> knobs{
        {"glue", &Master::glue}, {"attack", &Master::attack}, {"release", &Master::release}, {"low", &Master::low},
        {"mid", &Master::mid},   {"high", &Master::high},     {"gain", &Master::gain}};
    for (const auto &[key, field] : knobs)
        if (const std::optional<JSONValue> value = ZorloSteps::member(arguments, key))
            if (const std::optional<double> number = value->doubleValue())
                bus.*field = *number;
    // Set on each edit whatever the old bus held. The ceiling isn't in the table above, so
    // arguments can't reach it.
    bus.ceiling = 0;
    bus.normalize();
    // Has to follow normalize: it is given the raw arguments along with the bus as limited, and
    // the difference between them is what it reports.
    const std::optional<QString> clamped = ZorloSteps::clampedFields(arguments, bus, knobs);
    if (remember)
        surface->rememberEdit("Zorlo: drum bus");
    surface->setDrumBus(bus);
    // The reply describes the bus as the song holds it after the edit, falling back to the
    // requested values if no song can be read.
    const std::optional<Song> after = surface->song();
    const Master now = after ? after->drumBus() : bus;
    const QString line = QStringLiteral("Drum bus: ") + busText(old) + arrow() + busText(now);
    JSONValue::Object object{{"before", busText(old)},
                             {"after", busText(now)},
                             {"line", line},
                             {"drum_bus", drumBusJSON(now, after ? *after : *song)},
                             {"undo", undoPrefix + QStringLiteral("Zorlo: drum bus")}};
    if (clamped)
        object["clamped"] = *clamped;
    // The settings are stored all the same; the note explains why no change will be heard yet.
    if (song->drumTracks().empty())
        object["note"] = QStringLiteral("No track has a drum role: the bus has nothing to play until a track's role says kick, snare, "
                                        "hi-hat, toms, overheads, room or drums.");
    return VornDeviceToolResult::success(ZorloFormat::compact(object), line);
}

// Works out the faders without editing. What the raised track can't gain at its own fader is taken
// off the others, so the distance between them is what was asked for. Empty means no room is
// needed or the track isn't in the song.
std::optional<ZorloStudioTools::RoomPlan> ZorloStudioTools::roomPlan(const Song &song, std::int64_t raised, double db)
{
    // Written as a negation so that NaN, which fails every comparison, also gives no plan.
    if (!(db > faderTopDB))
        return std::nullopt;
    if (std::none_of(song.tracks.begin(), song.tracks.end(), [raised](const Track &track) { return track.id == raised; }))
        return std::nullopt;
    // An ask of 9.5 dB leaves 6.0 for the others to come down. An ask of 40 is first cut to 27.5
    // and leaves 24.0.
    RoomPlan plan{roundedTo(std::min(db, highestAskDB) - 3.5, 1), raised, {}};
    // Silent tracks are left out: they have no level in decibels and nothing to give up. With an
    // overflow of 6, a gain of 0.5 goes from about -6.0 to -12.0 dB. With 24, a track at -50 stops
    // at -60 and not at -74.
    for (const Track &track : song.tracks)
        if (track.id != raised && track.level > 0)
            plan.levels[track.id] = roundedTo(std::max(20 * std::log10(track.level) - plan.overflow, -60.0), 1);
    return plan;
}

// Takes the name by value because a reference could dangle once the coroutine has been suspended.
QCoro::Task<VornDeviceToolResult> ZorloStudioTools::setLevelMakingRoom(QString name, double db)
{
    // The copy lives in the coroutine's frame, so nothing after a wait depends on the object the
    // call was made on. The surface itself is shared, not copied, and must outlive the call.
    ZorloStudioTools tools = *this;
    ZorloStudioSurface &studio = *tools.surface;
    const std::optional<Edited> found = tools.edited(name);
    if (!found)
        co_return tools.noTrack(name);
    const std::optional<RoomPlan> plan = roomPlan(found->song, found->track.id, db);
    if (!plan) {
        // The fader can meet the ask: the plain level change, heard before and after.
        auto plain = tools.withTrackTruth(name, [tools, name, db]() -> QCoro::Task<VornDeviceToolResult> {
            // Captures are const inside this lambda and setLevel isn't a const method, so it needs
            // a copy of its own.
            ZorloStudioTools edit = tools;
            co_return edit.setLevel(name, db, true);
        });
        co_return co_await plain;
    }
    const std::optional<std::string> songID = studio.songIdentity();
    const std::int64_t raised = found->track.id;
    const QString trackName = text(found->track.name);
    // After every wait the song must still be the one the call was for: edits never go into another.
    auto stillOpen = [&studio, &songID] { return studio.songIdentity() == songID && studio.song(); };

    // Both measurements must finish before the first edit, or the "before" figures would already
    // contain the change. Either may come back empty without stopping the raise.
    auto hearingMix = tools.heardMix();
    const std::optional<Hearing> mixBefore = co_await hearingMix;
    auto hearingBefore = tools.trackHearing(raised);
    const std::optional<Hearing> trackBefore = co_await hearingBefore;
    if (!stillOpen())
        co_return VornDeviceToolResult::failure(songClosed);

    const QString before = levelText(found->track.level);
    // Called once, ahead of the first edit; the faders and the master below add no label of their
    // own. The same words come back in the reply's undo entry.
    studio.rememberEdit("Zorlo: make room for " + found->track.name);
    studio.editTrack(raised, [](Track &track) { track.level = faderTop; });
    JSONValue::Array others;
    for (const Track &track : found->song.tracks) {
        // The plan has no entry for the raised track or for silent ones, so those are passed over
        // here.
        const auto level = plan->levels.find(track.id);
        if (level == plan->levels.end())
            continue;
        const double gain = gainOf(level->second);
        studio.editTrack(track.id, [gain](Track &edit) { edit.level = gain; });
        others.push_back(text(track.name) + u' ' + levelText(track.level) + arrow() + levelText(gain));
    }

    std::optional<QString> masterText;
    // Read again after the waits, so that a master changed in the meantime isn't overwritten with
    // the snapshot's settings.
    Master master = studio.song() ? studio.song()->masterBus() : found->song.masterBus();
    const std::optional<LoudnessTarget> target = master.target ? LoudnessTarget::named(*master.target) : std::nullopt;
    // Moving the faders changes the loudness that reaches the master, so its gain is fitted again,
    // but only if it is on and has a target that is known by name.
    if (master.on && target) {
        // Rendered after the fader edits so the match is made on the new balance. If there is no
        // render, the master is left alone and the raise still counts as done.
        auto rendering = tools.heardSong();
        std::optional<ZorloRenderedSong> rendered = co_await rendering;
        if (!stillOpen())
            co_return VornDeviceToolResult::failure(songClosed);
        if (rendered) {
            auto fitting = matchedMaster(std::move(*rendered), master, *target, studio.songFolder());
            const std::variant<MasterModel::Match, QString> fitted = co_await fitting;
            if (const QString *failure = std::get_if<QString>(&fitted))
                co_return VornDeviceToolResult::failure(*failure);
            const MasterModel::Match match = std::get<MasterModel::Match>(fitted);
            if (!stillOpen())
                co_return VornDeviceToolResult::failure(songClosed);
            const double oldGain = master.gain;
            // Only the gain is taken from the match. Normalizing comes before both the store and
            // the text, so the reply quotes the gain that was really set.
            master.gain = match.gain;
            master.normalize();
            studio.setMaster(master);
            masterText = QStringLiteral("the master re-matched to ") + text(target->name) + QStringLiteral(" (gain ") +
                         text(Master::dbText(oldGain)) + arrow() + text(Master::dbText(master.gain)) + u')';
        }
    }

    // The reply is built from the song as it stands now. The id check again guards against track()
    // taking the number for a position or a name.
    const std::optional<Song> now = studio.song();
    const std::optional<Track> raisedNow = now ? track(QString::number(raised), *now) : std::nullopt;
    if (!now || !raisedNow || raisedNow->id != raised)
        co_return VornDeviceToolResult::failure(songClosed);
    const QString overflowText = text(Master::dbText(plan->overflow));
    QString bareOverflow = overflowText;
    // The sentence says the others "came down" by this much, so a plus sign in front would
    // contradict it.
    while (bareOverflow.startsWith(u'+'))
        bareOverflow.remove(0, 1);
    const QString after = levelText(raisedNow->level);
    const QString sentence = trackName + QStringLiteral(" is ") + overflowText +
                             QStringLiteral(" louder against the mix: its fader is at the top (") + after +
                             QStringLiteral(") and every other fader came down ") + bareOverflow +
                             (masterText ? QStringLiteral("; ") + *masterText : QString()) + u'.';
    const QString line = trackName + QStringLiteral(": ") + before + arrow() + after + QString::fromUtf8(" \u00b7 the others ") +
                         text(Master::dbText(-plan->overflow));
    JSONValue::Object object{
        {"track", trackName},
        {"field", "level"},
        {"before", before},
        {"after", after},
        {"line", line},
        {"sentence", sentence},
        {"asked_db", ZorloFormat::rounded(db)},
        {"overflow_db", ZorloFormat::rounded(plan->overflow)},
        {"others_down_db", ZorloFormat::rounded(plan->overflow)},
        {"others", others},
        {"undo", undoPrefix + QStringLiteral("Zorlo: make room for ") + trackName},
        {"state", stripJSON(*raisedNow, *now)},
        {"law", "Say the sentence and the numbers in state and heard; never 'top of the fader' as a reason to stop, and never an earlier "
                "reply's numbers."},
    };
    if (masterText)
        object["master"] = *masterText;
    if (db > highestAskDB)
        object["note"] = QStringLiteral("Clamped to ") + text(Master::dbText(highestAskDB)) +
                         QStringLiteral(": the fader's top with every other fader ") + text(Master::dbText(roomReachDB)).remove(u'+') +
                         QStringLiteral(" down, the most room set_level makes.");

    // Measured after all the edits, master included. The rest of the reply is already built, so an
    // empty result here only leaves out figures.
    auto hearingAfter = tools.trackHearing(raised);
    const std::optional<Hearing> trackAfter = co_await hearingAfter;
    auto hearingMixAfter = tools.heardMix();
    const std::optional<Hearing> mixAfter = co_await hearingMixAfter;
    // Keeps whichever side was measured, so a failed render on one side doesn't hide the other.
    // With neither side, the callers below leave the key out.
    auto pairOf = [](const std::optional<Hearing> &first, const std::optional<Hearing> &second) {
        JSONValue::Object pair;
        if (first)
            pair["before"] = smallHearingJSON(*first);
        if (second)
            pair["after"] = smallHearingJSON(*second);
        return pair;
    };
    if (trackBefore || trackAfter)
        object["heard"] = pairOf(trackBefore, trackAfter);
    if (mixBefore || mixAfter)
        object["mix_heard"] = pairOf(mixBefore, mixAfter);
    co_return VornDeviceToolResult::success(ZorloFormat::compact(object), line);
}

} // namespace OxbaneStudio
