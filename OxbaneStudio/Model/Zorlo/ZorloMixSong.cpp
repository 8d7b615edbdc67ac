// mix_song: the whole song mixed the way the house mixes, as one undo step, then printed in
// memory and graded against the delivery target, the house and the song's own print.
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"
#include "OxbaneStudio/Model/Controller/Workers.h"
#include "OxbaneStudio/Model/Zorlo/ZorloToolSteps.h"

#include "RuruvavOzed/Export/Exporter.h"
#include "RuruvavOzed/Mastering/MasterModel.h"
#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/MixReference/MixReferenceNames.h"

#include "Platform/Process/OnPool.h"
#include <QCoroFuture>

#include <algorithm>
#include <cmath>

using namespace RuruvavOzed;
using VornAPIKit::JSONValue;

namespace OxbaneStudio {

namespace {

using ZorloSteps::arrow;
using ZorloSteps::gainOf;
using ZorloSteps::round1;
using ZorloSteps::signedNumber;
using ZorloSteps::text;

const QString dot = QString::fromUtf8(" \u00b7 ");

QString faderText(double gain) { return ZorloStudioTools::levelText(gain); }

// Everything one mix_song call carries from step to step.
struct MixPass {
    // mixSong keeps the pass in its own coroutine frame and awaits each step that borrows it by
    // reference, so the pass outlives those steps. A step must not be started and left running
    // past mixSong.
    MixPass(ZorloStudioTools tools, std::optional<std::string> songID, ZorloRenderedSong first)
        : tools(std::move(tools)), songID(std::move(songID)), first(std::move(first))
    {
    }

    ZorloStudioTools tools;
    // The identity of the song when the call began. stillOpen compares it with the open song after
    // each wait.
    std::optional<std::string> songID;
    // The render made before any move. All planning is based on it, and currentSong falls back to
    // its song when none is open.
    ZorloRenderedSong first;
    std::optional<MixReferenceDocument> reference;
    bool pans = true, boards = true, sends = true, rides = true;
    QString target;
    std::vector<MixPart> parts;
    // Keyed by track id. A part whose audio is empty has no entry, and the planners then treat it
    // as not heard.
    std::map<std::int64_t, Hearing> heard;
    Hearing before;
    std::optional<std::int64_t> lead;
    MixBalances balances;
    // Fader positions here are in dB and the pans below are percentages, so both are converted
    // before they are written into a Track: gainOf for the level, a division by 100 for the pan.
    LevelPlan levels;
    std::map<std::int64_t, double> panPlan;
    std::vector<std::pair<std::int64_t, std::string>> boardPlan;
    std::vector<SendPlan> sendPlan;
    // Moves that were made, steps that were refused, and remarks for the reader. The number of
    // moves also goes into the closing line of a finished mix.
    QStringList moves, couldNot, notes;
    // Filled by apply only when rides are on and the second render exists. Left empty, it makes
    // grade skip the section grading.
    std::vector<MixSection> sections;
    // Started by plan and completed by either planOnly or grade.
    JSONValue::Object result;

    ZorloStudioSurface &studio() const { return *tools.surface; }
    // Both tests matter: another song may have been opened in the meantime, or none may be open at
    // all.
    bool stillOpen() const { return studio().songIdentity() == songID && studio().song(); }
    Song currentSong() const { return studio().song().value_or(first.song); }
    std::size_t drumParts() const
    {
        return std::size_t(std::count_if(parts.begin(), parts.end(), [](const MixPart &part) { return part.trackRole.isDrum(); }));
    }
    // A refused step does not stop the pass. Its first line is kept for the report and the next
    // move is tried.
    void take(const VornDeviceToolResult &step)
    {
        if (step.ok && step.brief)
            moves << *step.brief;
        else
            couldNot << step.firstLine();
    }
    // Stops the pass: the song it was mixing is no longer the open one.
    VornDeviceToolResult closed() const
    {
        QString sentence = ZorloStudioTools::songClosed;
        // The moves already made are not rolled back here, so the failure text lists them.
        if (!moves.isEmpty())
            sentence += QStringLiteral(" Made before it closed: ") + moves.join(QStringLiteral("; ")) + u'.';
        return VornDeviceToolResult::failure(sentence);
    }
};

// With failure set, the master is the one that was passed in and both readings are empty. Both are
// also empty, without a failure, when there was no target to match.
struct Matched {
    Master master;
    std::optional<double> integratedLUFS;
    std::optional<double> truePeakDBTP;
    std::optional<QString> failure; // why there is no match: the mix could not wait on disk
};

QCoro::Task<Matched> matchMaster(Master master, std::optional<LoudnessTarget> target, ZorloRenderedSong rendered,
                                 std::optional<std::filesystem::path> folder)
{
    if (!target)
        co_return Matched{master, std::nullopt, std::nullopt, std::nullopt};
    auto fitting = ZorloStudioTools::matchedMaster(std::move(rendered), master, *target, std::move(folder));
    const std::variant<MasterModel::Match, QString> fitted = co_await fitting;
    if (const QString *failure = std::get_if<QString>(&fitted))
        co_return Matched{master, std::nullopt, std::nullopt, *failure};
    const MasterModel::Match &match = std::get<MasterModel::Match>(fitted);
    // The match changes the gain alone. Glue, ceiling and shelves stay as the caller set them.
    master.gain = match.gain;
    co_return Matched{master, match.integratedLUFS, match.truePeakDBTP, std::nullopt};
}

// The print: the open song's settings over the rendered audio, through its master.
QCoro::Task<Hearing> printed(const MixPass &pass, const ZorloRenderedSong &rendered)
{
    // The audio is reused from the render while the settings come from the open song, so a new
    // master has to be set before this is called or the print is heard through the old one.
    auto hearing = ZorloStudioTools::mixHearing(ZorloRenderedSong{pass.currentSong(), rendered.audio, rendered.length, rendered.notNumbers});
    co_return co_await hearing;
}

QString offText(const QString &axis, double delta)
{
    return axis + u' ' + (delta >= 0 ? QStringLiteral("+") : QString()) + signedNumber(round1(delta)) +
           (delta > 0 ? QStringLiteral(" over") : QStringLiteral(" under"));
}

// These names are compared as text with the axes of the house comparison. Renaming an axis there
// without changing it here would silently lower the count that decides the bar.
const std::array<const char *, 8> barAxes = {"loudness LUFS",    "crest dB",     "width dB",          "low share dB",
                                             "low-mid share dB", "mid share dB", "presence share dB", "air share dB"};

// The pass's planning, shared by both modes (steps 5 to 12).
QCoro::Task<void> plan(MixPass &pass)
{
    const ZorloRenderedSong &first = pass.first;
    // Only tracks that have an entry in the render become parts. The rest are never planned, moved
    // or graded.
    for (const Track &track : first.song.tracks)
        if (first.audio->count(track.id))
            pass.parts.push_back(MixPart::of(track));
    // The work runs on a pool, so the render and the parts are captured by value and do not depend
    // on the pass while it is suspended.
    auto hearing = Platform::Process::onPool(workPool(), [first, parts = pass.parts] {
        std::map<std::int64_t, Hearing> heard;
        const int rate = int(first.song.sampleRate);
        for (const MixPart &part : parts) {
            // The lookup cannot fail: the parts were built from the keys of this same map.
            const auto &audio = first.audio->at(part.track.id);
            if (!audio.empty())
                heard.emplace(part.track.id, MixAnalysis::hearTrack(part.track, ZorloSteps::cut(audio, first.length), rate, first.song.grid(), false));
        }
        return heard;
    });
    pass.heard = co_await hearing;
    auto mix = ZorloStudioTools::mixHearing(first);
    pass.before = co_await mix;

    // The order matters. The lead steers pans, boards and sends, and the levels need the balances.
    pass.lead = ZorloStudioTools::leadVocal(pass.parts, pass.heard);
    pass.balances = ZorloStudioTools::balances(pass.reference);
    pass.levels = ZorloStudioTools::planLevels(pass.parts, pass.heard, pass.balances);
    pass.notes = pass.levels.notes;
    // With pans switched off the pan plan stays empty, and that also skips the width trial below.
    if (pass.pans)
        pass.panPlan = ZorloStudioTools::planPans(pass.parts, pass.lead);
    const OptionalSpread width = pass.reference ? pass.reference->house.mix.width : std::nullopt;
    if (!pass.panPlan.empty() && width) {
        // The trial is a copy of the song with the planned faders and pans written in, so its
        // width can be read before anything in the open song changes. Planned boards and sends are
        // not part of it.
        Song trial = first.song;
        for (Track &track : trial.tracks) {
            if (const auto level = pass.levels.levels.find(track.id); level != pass.levels.levels.end())
                track.level = gainOf(level->second);
            if (const auto pan = pass.panPlan.find(track.id); pan != pass.panPlan.end())
                track.pan = pan->second / 100;
        }
        // The faders count here as well, because how loud each panned track is decides how wide
        // the sum becomes.
        auto trying = Platform::Process::onPool(workPool(), [trial, first] { return MixAnalysis::hearSum(trial, *first.audio, first.length).widthDB; });
        const double w = co_await trying;
        const QString wide = text(Master::dbText(round1(w))).replace(QStringLiteral(" dB"), QStringLiteral(" dB wide"));
        const QString range = QStringLiteral("[") + signedNumber(width->low) + QString::fromUtf8("\u2026") + signedNumber(width->high) + u']';
        if (w < width->low) {
            // Scaling moves each planned pan away from the centre in proportion: -60 goes to -84
            // and 0 stays at 0. The clamp keeps the result within the pan's range. The width is
            // corrected once and not measured again.
            for (auto &[id, pan] : pass.panPlan)
                pan = std::clamp(pan * 1.4, -100.0, 100.0);
            pass.notes << QStringLiteral("The image read ") + wide + QStringLiteral(", under the house's mix leg ") + range +
                              QStringLiteral(": the spread pans opened by half again.");
        } else if (w > width->high) {
            // Here -60 comes in to -42. A smaller pan cannot leave the range, so no clamp is
            // needed.
            for (auto &[id, pan] : pass.panPlan)
                pan *= 0.7;
            pass.notes << QStringLiteral("The image read ") + wide + QStringLiteral(", over the house's mix leg ") + range +
                              QStringLiteral(": the spread pans closed by a third.");
        }
    }
    if (pass.boards)
        pass.boardPlan = ZorloStudioTools::planBoards(pass.parts, first.song, pass.lead);
    if (pass.sends)
        pass.sendPlan = ZorloStudioTools::planSends(pass.parts, pass.lead);

    JSONValue::Array parts;
    for (const MixPart &part : pass.parts) {
        const auto heard = pass.heard.find(part.track.id);
        JSONValue::Object object{{"track", text(part.track.name)},
                                 {"role", text(part.trackRole.rawValue())},
                                 {"family", text(part.role.rawValue())},
                                 {"heard_lu", ZorloFormat::rounded(heard == pass.heard.end() ? std::nullopt : heard->second.integratedLUFS)}};
        // Comparing an empty lead with an id gives false, so no part is marked when there is no
        // lead.
        if (pass.lead == part.track.id)
            object["lead"] = true;
        if (part.backing)
            object["backing"] = true;
        parts.push_back(object);
    }
    JSONValue::Array families;
    for (const FamilyMove &move : pass.levels.moves)
        families.push_back(JSONValue::Object{{"family", text(move.family.rawValue())},
                                             {"tracks", move.count},
                                             {"had_lu_over_anchor", ZorloFormat::rounded(move.hadLU)},
                                             {"house_lu_over_anchor", ZorloFormat::rounded(move.wantLU)},
                                             {"moved_db", ZorloFormat::rounded(move.movedDB)}});
    // The whole object is replaced here, so anything put into the result before this point would
    // be lost. Later steps add their own keys to it.
    pass.result = JSONValue::Object{
        {"song", text(first.song.name)},
        {"reference", pass.balances.source},
        {"parts", parts},
        {"balances",
         JSONValue::Object{{"anchor", pass.levels.anchor ? JSONValue(text(pass.levels.anchor->rawValue())) : JSONValue()}, {"families", families}}},
        {"before", ZorloStudioTools::hearingJSON(pass.before, false)},
    };
}

// Describes the same plan that apply carries out, track by track in the same order, and writes to
// nothing but the pass. Present values are read from the song in the first render.
QCoro::Task<VornDeviceToolResult> planOnly(MixPass &pass)
{
    const Song &song = pass.first.song;
    QStringList planned;
    for (const MixPart &part : pass.parts) {
        const auto found = std::find_if(song.tracks.begin(), song.tracks.end(), [&part](const Track &t) { return t.id == part.track.id; });
        if (found == song.tracks.end())
            continue;
        const QString name = text(found->name);
        if (const auto level = pass.levels.levels.find(found->id); level != pass.levels.levels.end())
            planned << name + QStringLiteral(": ") + faderText(found->level) + arrow() + faderText(gainOf(level->second));
        if (const auto pan = pass.panPlan.find(found->id); pan != pass.panPlan.end())
            planned << name + QStringLiteral(": ") + text(Exporter::panText(found->pan)) + arrow() + text(Exporter::panText(pan->second / 100));
        const auto board = std::find_if(pass.boardPlan.begin(), pass.boardPlan.end(), [&found](const auto &entry) { return entry.first == found->id; });
        if (board != pass.boardPlan.end()) {
            const std::optional<Board> now = song.board(found->id);
            planned << name + QStringLiteral(": ") + (now ? text(now->name) : QStringLiteral("none")) + arrow() + text(board->second);
        }
        for (const SendPlan &send : pass.sendPlan)
            if (send.track == found->id)
                planned << name + u' ' + send.bus + QStringLiteral(" send: none") + arrow() + text(Exporter::sendText(send.percent / 100));
    }
    // The condition must stay the same as the one in apply, or the plan would promise a different
    // drum bus from the one that gets set.
    if (pass.boards && pass.drumParts() >= 2 && !song.drumBus().on)
        planned << QString::fromUtf8("Drum bus: off \u2192 on \u00b7 Glue 3");
    if (pass.rides) {
        // The sections are cut from the render as it is now. apply cuts them from a render made
        // after its moves, so the rides it writes can differ from the ones listed here.
        auto cutting = ZorloStudioTools::sectionsOf(pass.first);
        const ZorloStudioTools::Sections sections = co_await cutting;
        const auto [plans, source] = ZorloStudioTools::planRides(pass.parts, sections.solo, sections.sections, sections.heard, song.grid(),
                                                                 pass.reference ? pass.reference->house.rides : std::nullopt);
        for (const RidePlan &ride : plans)
            planned << ride.line;
        JSONValue::Array cuts;
        for (const MixSection &section : sections.sections)
            cuts.push_back(ZorloStudioTools::sectionJSON(section));
        pass.result["sections"] = cuts;
        pass.notes << QStringLiteral("Rides from ") + source + u'.';
    }
    // The master is only announced. No match is run, so there is no loudness to quote.
    planned << QStringLiteral("Master: on, matched to ") + ZorloStudioTools::targetTitle(pass.target, pass.reference);
    pass.result["planned"] = JSONValue(planned);
    pass.result["notes"] = JSONValue(pass.notes);
    pass.result["note"] = QStringLiteral("A plan: nothing was changed. Call mix_song again without apply: false to make these moves.");
    co_return VornDeviceToolResult::success(ZorloFormat::compact(pass.result),
                                            QStringLiteral("planned \u00b7 ") + QString::number(planned.size()) + QStringLiteral(" moves"));
}

// The moves, the rides, the master and the print (steps 19 to 28); then the grading.
QCoro::Task<VornDeviceToolResult> grade(MixPass &pass, Hearing print, Master master, std::optional<LoudnessTarget> delivery,
                                        ZorloRenderedSong last);

// Makes the track moves, writes the rides, matches and sets the master, prints, and hands over to
// grade. Each stage needs the result of the one before it. The song can be closed or swapped while
// the coroutine waits, so stillOpen is asked after each wait before the song is touched again.
QCoro::Task<VornDeviceToolResult> apply(MixPass &pass)
{
    // The house is checked before the first move, so a missing limited leg changes nothing.
    std::optional<std::pair<LoudnessTarget, double>> house;
    if (pass.target == u"house") {
        house = pass.reference ? ZorloStudioTools::houseTarget(*pass.reference) : std::nullopt;
        if (!house)
            co_return VornDeviceToolResult::failure(QStringLiteral("The reference set has no limited leg to match; choose target: spotify, ebu-r128 or none."));
    }
    // Planning had several waits, so the song is checked here before the first edit.
    if (!pass.stillOpen())
        co_return pass.closed();
    ZorloStudioTools &tools = pass.tools;
    // Remembered once, before the first move, so that the undo step starts from the song as it
    // was. A call placed further down would leave the earlier moves out of it.
    pass.studio().rememberEdit("Zorlo: mix");
    for (const MixPart &part : pass.parts) {
        const QString id = QString::number(part.track.id);
        // The planned values are final positions and not changes: dB for the level, percent for
        // the pan and the sends.
        if (const auto level = pass.levels.levels.find(part.track.id); level != pass.levels.levels.end())
            pass.take(tools.setLevel(id, level->second, false));
        if (const auto pan = pass.panPlan.find(part.track.id); pan != pass.panPlan.end())
            pass.take(tools.setPan(id, pan->second, false));
        const auto board = std::find_if(pass.boardPlan.begin(), pass.boardPlan.end(), [&part](const auto &entry) { return entry.first == part.track.id; });
        if (board != pass.boardPlan.end())
            pass.take(tools.setBoard(id, text(board->second), false));
        for (const SendPlan &send : pass.sendPlan)
            if (send.track == part.track.id)
                pass.take(tools.setSend(id, send.bus, send.percent, false));
    }
    // This reads the song as it stands after the moves above, not the first render, so a drum bus
    // that is already on is not set again.
    if (pass.boards && pass.drumParts() >= 2 && !pass.currentSong().drumBus().on)
        pass.take(tools.setDrumBus({{"on", true}, {"glue", 3}}, false));

    if (pass.rides) {
        // The song is asked for again after the faders, pans, boards and sends have moved, so the
        // sections are cut from the mix the rides will act on.
        auto rendering = tools.heardSong();
        const std::optional<ZorloRenderedSong> second = co_await rendering;
        if (!pass.stillOpen())
            co_return pass.closed();
        // Without a render the rides are skipped and the pass goes on. The render before the
        // master decides whether the call fails.
        if (second) {
            auto cutting = ZorloStudioTools::sectionsOf(*second);
            const ZorloStudioTools::Sections sections = co_await cutting;
            if (!pass.stillOpen())
                co_return pass.closed();
            const auto [plans, source] = ZorloStudioTools::planRides(pass.parts, sections.solo, sections.sections, sections.heard, pass.first.song.grid(),
                                                                     pass.reference ? pass.reference->house.rides : std::nullopt);
            for (const RidePlan &ride : plans) {
                pass.studio().editTrack(ride.id, [points = ride.points](Track &track) { track.setRide(RideParam::level, points); });
                pass.moves << ride.line;
            }
            if (sections.sections.size() >= 2) {
                QStringList cuts;
                for (const MixSection &section : sections.sections)
                    cuts << text(section.name) + QStringLiteral(" (") + text(section.barsText()) + u')';
                pass.notes << QStringLiteral("Sections: ") + cuts.join(dot) + QStringLiteral(". Rides from ") + source + u'.';
                // Rides are written even when the song has them switched off. The note is there
                // because the listener would otherwise hear no difference.
                if (const std::optional<Song> now = pass.studio().song(); now && !now->ridesOn)
                    pass.notes << QStringLiteral("The song's rides are OFF on the Mix tab: the rides are written but not played until they are on.");
            } else {
                pass.notes << QStringLiteral("The ear found no clear cut in the song: one section, so no rides were written.");
            }
            // Kept for grade, which needs at least two sections to compare but reports even a
            // single one.
            pass.sections = sections.sections;
        }
    }

    // Read before setMaster below, because the report sets the old settings beside the new ones.
    const Master old = pass.currentSong().masterBus();
    const std::optional<LoudnessTarget> oldTarget = old.target ? LoudnessTarget::named(*old.target) : std::nullopt;
    const QString beforeText = (old.on ? QString::fromUtf8("on \u00b7 ") : QString::fromUtf8("off \u00b7 ")) + text(old.summary()) +
                               (oldTarget ? dot + text(oldTarget->name) : QString());
    Master master = old;
    master.on = true;
    // Glue that is already in use is kept; only a master with none gets 3.
    if (master.glue == 0)
        master.glue = 3;
    std::optional<LoudnessTarget> delivery;
    if (house) {
        // The house's loudness travels in delivery and its ceiling goes straight into the master.
        // The master's own target is cleared, so the name of an earlier target does not remain on
        // it.
        delivery = house->first;
        master.ceiling = house->second;
        master.target.reset();
    } else if (pass.target == u"none") {
        // delivery stays empty in this case. matchMaster then leaves the gain alone, and grade has
        // no target to check.
        master.target.reset();
    } else {
        delivery = LoudnessTarget::named(pass.target.toStdString());
        master.target = pass.target.toStdString();
        // The ceiling is only ever lowered here. With a target maximum of -1, a ceiling of -0.3
        // comes down to -1 and one of -2 stays.
        if (delivery)
            master.ceiling = std::min(master.ceiling, delivery->truePeakMaxDBTP);
    }
    // Normalized before the match, so the gain is fitted to the same settings that are then set on
    // the song.
    master.normalize();

    // A third request for the song, now that the rides are in. The match, both possible prints and
    // the role grading all use this one render.
    auto rendering = tools.heardSong();
    const std::optional<ZorloRenderedSong> last = co_await rendering;
    if (!pass.stillOpen())
        co_return pass.closed();
    if (!last)
        co_return VornDeviceToolResult::failure(ZorloSteps::nothingRecorded());
    auto matching = matchMaster(master, delivery, *last, pass.studio().songFolder());
    const Matched matched = co_await matching;
    if (!pass.stillOpen())
        co_return pass.closed();
    if (matched.failure)
        co_return VornDeviceToolResult::failure(*matched.failure);
    // This has to come before printed, which takes its master from the open song.
    pass.studio().setMaster(matched.master);
    const std::optional<LoudnessTarget> named = matched.master.target ? LoudnessTarget::named(*matched.master.target) : std::nullopt;
    pass.moves << QStringLiteral("Master: ") + beforeText + arrow() + QString::fromUtf8("on \u00b7 ") + text(matched.master.summary()) +
                      (named ? dot + text(named->name) : pass.target == u"house" ? dot + QStringLiteral("the house") : QString()) +
                      (matched.integratedLUFS ? QStringLiteral(" (") + signedNumber(*matched.integratedLUFS) + QStringLiteral(" LUFS)") : QString());
    auto printing = printed(pass, *last);
    const Hearing print = co_await printing;
    if (!pass.stillOpen())
        co_return pass.closed();
    // delivery and the last render go along because grade may change the shelves and then has to
    // match and print again.
    auto grading = grade(pass, print, matched.master, delivery, *last);
    co_return co_await grading;
}

// First corrects the shelves, then grades the final print against the target, the house, the
// song's reference print and the stems of each role. Target, house and sections decide whether the
// mix is within the bar; the reference axes and the roles only inform.
QCoro::Task<VornDeviceToolResult> grade(MixPass &pass, Hearing print, Master master, std::optional<LoudnessTarget> delivery, ZorloRenderedSong last)
{
    const std::optional<MixReferenceDocument> &reference = pass.reference;
    // 1. Trim the master's shelves toward the house's shares, once.
    if (pass.target == u"house" && reference) {
        QStringList trims;
        for (const AxisComparison &comparison : reference->house.compare(print, "limited")) {
            // An axis inside the house's range, or less than 0.3 dB off, is not worth a move.
            if (comparison.inRange || std::abs(comparison.deltaDB) < 0.3)
                continue;
            // The shelf moves against the deviation, by 3 dB at most. A low share 1.2 dB under
            // asks for +1.2, and one 4.5 dB over asks for -3.
            const double step = std::clamp(round1(-comparison.deltaDB), -3.0, 3.0);
            // Three of the axes have a shelf of their own. The rest give a null pointer and are
            // skipped.
            double Master::*shelf = comparison.axis == "low share dB"   ? &Master::low
                                    : comparison.axis == "mid share dB" ? &Master::mid
                                    : comparison.axis == "air share dB" ? &Master::high
                                                                        : nullptr;
            if (!shelf)
                continue;
            master.*shelf = round1(master.*shelf + step);
            const char *label = shelf == &Master::low ? "Low " : shelf == &Master::mid ? "Mid " : "High ";
            trims << QString::fromLatin1(label) + text(Master::dbText(master.*shelf));
        }
        // A shelf changes the loudness too, so the gain is matched again, the master is set and a
        // new print is made, in that order. There is no loop: whatever is still off after this
        // goes into the grade.
        if (!trims.isEmpty()) {
            master.normalize();
            auto matching = matchMaster(master, delivery, last, pass.studio().songFolder());
            const Matched matched = co_await matching;
            if (!pass.stillOpen())
                co_return pass.closed();
            if (matched.failure)
                co_return VornDeviceToolResult::failure(*matched.failure);
            master = matched.master;
            pass.studio().setMaster(master);
            pass.moves << QStringLiteral("Master: ") + trims.join(dot) + QStringLiteral(" toward the house's shares") +
                              (matched.integratedLUFS ? QStringLiteral(", matched again (") + signedNumber(*matched.integratedLUFS) + QStringLiteral(" LUFS)")
                                                      : QString());
            auto printing = printed(pass, last);
            // The new print replaces the old one, so everything below grades the trimmed master.
            print = co_await printing;
            if (!pass.stillOpen())
                co_return pass.closed();
        }
    }

    QStringList verdict, reasons;
    JSONValue::Object gradeObject;
    bool targetPasses = true, sectionsHold = true;
    // inRange and compared cover every axis of the house comparison. barInRange counts just the
    // eight in barAxes, and the role counters are for tracks rather than axes.
    std::int64_t inRange = 0, compared = 0, barInRange = 0, rolesInside = 0, rolesGraded = 0;
    // 2. The delivery target.
    if (delivery) {
        // The check reads the loudness and true peak of the in-memory print; no file is exported
        // for it.
        const LoudnessTarget::Verdict check = delivery->check(ExportLoudness{print.integratedLUFS, print.truePeakDBTP, "in memory", "mix"});
        QStringList why;
        for (const std::string &reason : check.reasons)
            why << text(reason);
        gradeObject["target"] =
            JSONValue::Object{{"name", text(delivery->name)}, {"title", text(delivery->title())}, {"pass", check.pass}, {"reasons", JSONValue(why)}};
        if (check.pass) {
            verdict << text(delivery->name) + QStringLiteral(" passes.");
        } else {
            verdict << text(delivery->name) + QStringLiteral(" off: ") + why.join(QStringLiteral(", ")) + u'.';
            reasons << QStringLiteral("the target (") + why.join(QStringLiteral(", ")) + u')';
            targetPasses = false;
        }
    } else {
        gradeObject["target"] = JSONValue();
    }

    if (!reference) {
        gradeObject["house"] = JSONValue();
        gradeObject["pair"] = JSONValue();
    } else {
        // 4. The house's limited leg.
        JSONValue::Array off;
        QStringList offTexts;
        // Compared afresh rather than reusing the first comparison, because the shelves and the
        // print may have changed since then.
        for (const AxisComparison &comparison : reference->house.compare(print, "limited")) {
            ++compared;
            if (comparison.inRange) {
                ++inRange;
                if (std::find(barAxes.begin(), barAxes.end(), comparison.axis) != barAxes.end())
                    ++barInRange;
            } else {
                off.push_back(ZorloStudioTools::comparisonJSON(comparison));
                offTexts << offText(text(comparison.axis), comparison.deltaDB);
            }
        }
        gradeObject["house"] = JSONValue::Object{{"leg", "limited"}, {"in_range", inRange}, {"of", compared}, {"off", off}};
        verdict << QStringLiteral("Inside the house's middle half on ") + QString::number(inRange) + QStringLiteral(" of ") + QString::number(compared) +
                       QStringLiteral(" axes") + (offTexts.isEmpty() ? QStringLiteral(".") : QStringLiteral("; off: ") + offTexts.join(QStringLiteral(", ")) + u'.');
        // This is the counterpart of the six axes required further down. If one number changes the
        // other must too, or a mix could fall under the bar without its reason.
        if (barInRange <= 5)
            reasons << QStringLiteral("the house (") + QString::number(barInRange) + QStringLiteral(" of 8 chosen axes)");

        // 5. and 6. The song's own print in the set, axis by axis and section by section.
        gradeObject["pair"] = JSONValue();
        const std::optional<ReferenceSongKey> key = MixReferenceNames::song(pass.first.song.name);
        const std::optional<ReferenceSongAnalysis> analysis = key ? reference->song(key->slug) : std::nullopt;
        std::optional<PrintReading> theirs;
        QString leg;
        if (analysis) {
            // The limited print is preferred, then the master, then the mix. The assignments
            // inside the conditions are intended: the first print found is kept and its leg is
            // named.
            if ((theirs = analysis->limited()))
                leg = QStringLiteral("limited");
            else if ((theirs = analysis->master()))
                leg = QStringLiteral("master");
            else if ((theirs = analysis->mix()))
                leg = QStringLiteral("mix");
        }
        if (theirs) {
            const LegDelta delta = LegDelta::between(theirs->hearing, print);
            // Each row is an axis, its tolerance and the difference of this print from the
            // reference. The list of shares may be shorter than five, so each index is checked and
            // a missing share becomes an empty value.
            const std::vector<std::tuple<const char *, double, std::optional<double>>> rows{
                {"loudness LU", 1.0, delta.loudnessLU},
                {"range LU", 1.0, delta.rangeLU},
                {"true peak dB", 0.5, delta.truePeakDB},
                {"crest dB", 1.5, delta.crestDB},
                {"width dB", 3.0, delta.widthDB},
                {"correlation", 0.15, delta.correlation},
                {"low share dB", 1.5, delta.fiveShareDB.size() > 0 ? delta.fiveShareDB[0] : std::nullopt},
                {"low-mid share dB", 1.5, delta.fiveShareDB.size() > 1 ? delta.fiveShareDB[1] : std::nullopt},
                {"mid share dB", 1.5, delta.fiveShareDB.size() > 2 ? delta.fiveShareDB[2] : std::nullopt},
                {"presence share dB", 1.5, delta.fiveShareDB.size() > 3 ? delta.fiveShareDB[3] : std::nullopt},
                {"air share dB", 1.5, delta.fiveShareDB.size() > 4 ? delta.fiveShareDB[4] : std::nullopt},
            };
            std::int64_t within = 0, of = 0;
            JSONValue::Array pairOff;
            for (const auto &[axis, tolerance, value] : rows) {
                // An axis that is missing or not finite is left out of the total too, so it counts
                // neither for nor against the mix.
                if (!value || !std::isfinite(*value))
                    continue;
                ++of;
                // The limit itself is allowed: a width exactly 3 dB off is still within.
                if (tolerance >= std::abs(*value)) {
                    ++within;
                    continue;
                }
                // Correlation moves on a much smaller scale than dB, so it keeps two decimals;
                // with one, a miss of 0.17 would read as 0.2.
                const bool correlation = std::string_view(axis) == "correlation";
                pairOff.push_back(JSONValue::Object{{"axis", axis},
                                                    {"this_minus_reference", ZorloFormat::rounded(*value, correlation ? 2 : 1)},
                                                    {"tolerance", ZorloFormat::rounded(tolerance, 2)}});
            }
            gradeObject["pair"] = JSONValue::Object{{"against", QStringLiteral("Valdrec's ") + leg + QStringLiteral(" of ") + text(analysis->title) +
                                                                    QStringLiteral(" (") + text(theirs->file) + u')'},
                                                    {"within", within},
                                                    {"of", of},
                                                    {"off", pairOff}};
            verdict << QStringLiteral("Within tolerance of Valdrec's ") + leg + QStringLiteral(" of ") + text(analysis->title) + QStringLiteral(" on ") +
                           QString::number(within) + QStringLiteral(" of ") + QString::number(of) + QStringLiteral(" axes.");
            if (pass.sections.size() >= 2) {
                const SectionGrade sections = ZorloStudioTools::sectionGrade(pass.sections, print, theirs->hearing, pass.first.song.grid());
                // The number needed comes from all the sections that were cut, not from those that
                // could be measured. With eight sections, six must hold even if only seven could
                // be compared.
                const int needed = ZorloStudioTools::sectionsNeeded(int(pass.sections.size()));
                gradeObject["sections"] = JSONValue::Object{
                    {"within", sections.within}, {"of", sections.of}, {"needed", needed}, {"tolerance_lu", 1.5}, {"rows", sections.rows}};
                verdict << QStringLiteral("Section by section, within ") + signedNumber(1.5) + QStringLiteral(" LU of the print's shape on ") +
                               QString::number(sections.within) + QStringLiteral(" of ") + QString::number(sections.of) + u'.';
                if (sections.within < needed) {
                    QStringList offSections;
                    // A row is named when its within value is present and false; a missing value
                    // does not compare equal to false.
                    for (const JSONValue &row : sections.rows)
                        if (row[QStringLiteral("within")].value_or(JSONValue()).boolValue() == false)
                            offSections << row[QStringLiteral("section")].value_or(JSONValue()).stringValue().value_or(QString());
                    reasons << QStringLiteral("the sections (") + QString::number(sections.within) + QStringLiteral(" of ") + QString::number(sections.of) +
                                   QStringLiteral("; off: ") + offSections.join(QStringLiteral(", ")) + u')';
                    sectionsHold = false;
                }
            }
        }

        // 7. Every track against the house's stems of its role.
        if (last.audio && !last.audio->empty()) {
            // The parts still carry the track settings from before the moves, so each one is
            // paired with the track as it is in the open song now. The part gives the role and the
            // track gives the settings that are heard.
            const Song song = pass.currentSong();
            std::vector<std::pair<MixPart, Track>> graded;
            for (const MixPart &part : pass.parts) {
                const auto found = std::find_if(song.tracks.begin(), song.tracks.end(), [&part](const Track &t) { return t.id == part.track.id; });
                const auto audio = last.audio->find(part.track.id);
                // A track is graded only if the house has stems of its role, it is still in the
                // song and the last render has audio for it. That last check also makes the lookup
                // in the pool work below certain to succeed.
                if (reference->house.role(part.trackRole) && found != song.tracks.end() && audio != last.audio->end() && !audio->second.empty())
                    graded.emplace_back(part, *found);
            }
            auto hearing = Platform::Process::onPool(workPool(), [graded, last, rate = int(song.sampleRate)] {
                std::vector<Hearing> heard;
                // One hearing is added per graded pair, in the same order, because the loop
                // further down matches the two lists by index.
                for (const auto &[part, track] : graded)
                    heard.push_back(MixAnalysis::hearTrack(track, ZorloSteps::cut(last.audio->at(track.id), last.length), rate, std::nullopt, true));
                return heard;
            });
            const std::vector<Hearing> heard = co_await hearing;
            JSONValue::Array roles;
            QStringList roleLines;
            for (size_t i = 0; i < graded.size(); ++i) {
                const std::optional<JSONValue> grade = ZorloStudioTools::roleGradeJSON(heard[i], graded[i].first.trackRole, reference);
                if (!grade)
                    continue;
                JSONValue::Object object = grade->objectValue().value_or(JSONValue::Object{});
                object["track"] = text(graded[i].second.name);
                ++rolesGraded;
                // A missing or non-numeric count is read as 0.
                const auto count = [&object](const char *key) {
                    const auto found = object.find(QString::fromLatin1(key));
                    return found == object.end() ? std::int64_t(0) : found->second.intValue().value_or(0);
                };
                // A track counts as inside only when every axis compared for it is in range.
                // Otherwise its axes that are off are listed, and one off track does not lower the
                // bar.
                if (count("in_range") == count("of")) {
                    ++rolesInside;
                } else {
                    QStringList offs;
                    for (const JSONValue &axis : object[QStringLiteral("axes")].arrayValue().value_or(JSONValue::Array{})) {
                        const auto name = axis[QStringLiteral("axis")].value_or(JSONValue()).stringValue();
                        const auto delta = axis[QStringLiteral("delta")].value_or(JSONValue()).doubleValue();
                        if (axis[QStringLiteral("in_range")].value_or(JSONValue()).boolValue() == false && name && delta)
                            offs << offText(QString(*name).remove(QStringLiteral(" dB")), *delta);
                    }
                    roleLines << text(graded[i].second.name) + QStringLiteral(" (") + text(graded[i].first.trackRole.title()).toLower() +
                                     QStringLiteral("): ") + offs.join(QStringLiteral(", "));
                }
                roles.push_back(object);
            }
            if (!roles.empty()) {
                gradeObject["roles"] = roles;
                verdict << QStringLiteral("Against the house's stems of their roles, ") + QString::number(rolesInside) + QStringLiteral(" of ") +
                               QString::number(rolesGraded) + QStringLiteral(" tracks sit inside the middle half on every axis") +
                               (roleLines.isEmpty() ? QStringLiteral(".")
                                                    : QStringLiteral("; off: ") + roleLines.join(QStringLiteral("; ")) +
                                                          QString::fromUtf8(" \u2014 set_eq on the track's board moves a share."));
            }
        }
    }

    // 8. and 9. The bar.
    const bool withinBar = targetPasses && (!reference || (barInRange >= 6 && sectionsHold));
    // The bar needs a passing target. With a reference it also needs six of the eight axes and,
    // where sections were graded, enough of them. sectionsHold starts as true, so a song without
    // section grading is not held back by it.
    if (!withinBar)
        verdict << QStringLiteral("Under the bar: ") + reasons.join(QStringLiteral("; ")) +
                       QString::fromUtf8(". The mix is on the Mix tab to fine-tune \u2014 the master's shelves for a share, the pans for the width, set_master "
                                         "match for the loudness, less glue for the crest; Edit \u203a Undo Zorlo: mix takes the whole mix back.");
    QString bar = QStringLiteral("The delivery target passes");
    if (reference)
        bar += QString::fromUtf8(", and 6 of the 8 chosen axes (loudness \u00b7 crest \u00b7 width \u00b7 the five shares) sit inside the house's middle half");
    // The section rule is mentioned only when sections were graded, so the text describes the bar
    // this mix was held to.
    if (gradeObject.count(QStringLiteral("sections")))
        bar += QStringLiteral(", and three of four sections (three quarters) sit within ") + signedNumber(1.5) +
               QStringLiteral(" LU of Valdrec's print's shape");
    bar += u'.';

    // 10. The result.
    JSONValue::Object &result = pass.result;
    result["moves"] = JSONValue(pass.moves);
    // Added only when something was refused, so the key itself tells the reader to look.
    if (!pass.couldNot.isEmpty())
        result["could_not"] = JSONValue(pass.couldNot);
    result["notes"] = JSONValue(pass.notes);
    const std::optional<Song> now = pass.studio().song();
    // Taken from the open song, which shows what was really set. The local master is the fallback
    // when no song is open.
    result["master"] = ZorloStudioTools::masterJSON(now ? now->masterBus() : master);
    result["target"] = ZorloStudioTools::targetTitle(pass.target, reference);
    result["after"] = ZorloStudioTools::hearingJSON(print, false);
    result["grade"] = gradeObject;
    if (!pass.sections.empty()) {
        JSONValue::Array cuts;
        for (const MixSection &section : pass.sections)
            cuts.push_back(ZorloStudioTools::sectionJSON(section));
        result["sections"] = cuts;
    }
    result["within_bar"] = withinBar;
    result["bar"] = bar;
    result["verdict"] = verdict.join(u' ');
    result["undo"] = QString::fromUtf8("Edit \u203a Undo Zorlo: mix");
    result["note"] = QStringLiteral("Every move is on the Mix tab; one undo step takes the whole mix back. Nothing was written \u2014 export_package writes the "
                                    "package.");
    QString line = QString::fromUtf8("mixed \u00b7 ") + QString::number(pass.moves.size()) + QStringLiteral(" moves");
    if (reference)
        line += dot + QStringLiteral("house ") + QString::number(inRange) + u'/' + QString::number(compared);
    // The short line leaves out the counts that have no meaning for this call: no house part
    // without a reference, and no roles part when no track was graded.
    if (rolesGraded > 0)
        line += dot + QStringLiteral("roles ") + QString::number(rolesInside) + u'/' + QString::number(rolesGraded);
    if (delivery)
        line += dot + text(delivery->name) + (targetPasses ? QStringLiteral(" passes") : QStringLiteral(" off"));
    if (!withinBar)
        line += dot + QStringLiteral("under the bar");
    co_return VornDeviceToolResult::success(ZorloFormat::compact(result), line);
}

} // namespace

// Hears the open song, reads the options, plans, and then either describes the plan or carries it
// out. Every failure returned from this function itself comes before the first edit.
QCoro::Task<VornDeviceToolResult> ZorloStudioTools::mixSong(JSONValue::Object arguments)
{
    // A copy held in the coroutine frame, so the later steps work on it and not on the object the
    // call was made on.
    const ZorloStudioTools tools = *this;
    // Taken before the first wait, so that a song opened while this one is being heard is noticed
    // by stillOpen.
    const std::optional<std::string> songID = tools.surface->songIdentity();
    auto opening = tools.hearOpenSong();
    HeardSong opened = co_await opening;
    // Returning here is also what allows the render to be unpacked below: hearOpenSong has to
    // supply one whenever it reports no failure.
    if (opened.failure)
        co_return *opened.failure;
    const std::optional<Song> song = std::move(opened.song);
    MixPass pass(tools, songID, std::move(*opened.rendered));
    pass.reference = pass.studio().referenceDocument();
    auto flag = [&arguments](const char *key) {
        // An option that is absent or not a boolean counts as true. A call without arguments
        // therefore changes the song; only an explicit false for apply gives a plan.
        const auto found = arguments.find(QString::fromLatin1(key));
        return found == arguments.end() ? true : found->second.boolValue().value_or(true);
    };
    const bool applying = flag("apply");
    pass.pans = flag("pans");
    pass.boards = flag("boards");
    pass.sends = flag("sends");
    pass.rides = flag("rides");
    const auto target = arguments.find(QStringLiteral("target"));
    // A target that is missing or not a string falls back to the house when a reference set is
    // installed, and to spotify otherwise.
    pass.target = (target == arguments.end() ? std::nullopt : target->second.stringValue())
                      .value_or(pass.reference ? QStringLiteral("house") : QStringLiteral("spotify"));
    // Reached only when the house was asked for by name, since the default picks it only with a
    // reference. Checking here saves the planning work.
    if (pass.target == u"house" && !pass.reference)
        co_return VornDeviceToolResult::failure(
            QStringLiteral("No reference set is installed on this computer, so there is no house to match (mix-reference install writes ") +
            QString::fromLatin1(MixReferenceDocument::fileName) + QStringLiteral(" beside the Studio's stores). Choose target: spotify, ebu-r128 or none."));
    // plan returns nothing and fills the pass in place. Both branches below read its results, so
    // it has to finish first.
    auto planning = plan(pass);
    co_await planning;
    if (!applying) {
        auto planned = planOnly(pass);
        co_return co_await planned;
    }
    auto applied = apply(pass);
    co_return co_await applied;
}

} // namespace OxbaneStudio
