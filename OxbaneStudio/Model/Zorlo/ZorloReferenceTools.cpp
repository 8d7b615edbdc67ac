// The song and its tracks held against the installed reference set: role grades and
// compare_to_reference.
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"
#include "OxbaneStudio/Model/Controller/Workers.h"
#include "OxbaneStudio/Model/Zorlo/ZorloToolSteps.h"

#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/MixReference/MixReferenceNames.h"

#include "Platform/Process/OnPool.h"
#include <QCoroFuture>

#include <algorithm>

using namespace RuruvavOzed;
using VornAPIKit::JSONValue;

namespace OxbaneStudio {

namespace {

using ZorloSteps::text;

const QString noReference = QStringLiteral("No reference set is installed on this computer (mix-reference install writes ") +
                            QString::fromLatin1(MixReferenceDocument::fileName) + QStringLiteral(" beside the Studio's stores).");

// What to try for a measure out of the house's range.
QString hint(const AxisComparison &comparison)
{
    // Each row holds the axis name, the advice for a value below the range and the advice for one
    // above it. The name must equal the comparison's axis exactly; an axis without a row gets an
    // empty hint.
    static const std::vector<std::tuple<const char *, const char *, const char *>> hints{
        {"crest dB", "flatter than the house's: less squeeze", "more peaky than the house's: more squeeze"},
        {"low share dB", "lift the low shelf", "cut the low shelf"},
        {"low-mid share dB", "lift a bell near 250 Hz", "cut a bell near 250 Hz"},
        {"mid share dB", "lift a bell near 1 kHz", "cut a bell near 1 kHz"},
        {"presence share dB", "lift a bell near 3 kHz", "cut a bell near 3 kHz"},
        {"air share dB", "lift the high shelf", "cut the high shelf"},
    };
    for (const auto &[axis, below, above] : hints)
        if (comparison.axis == axis)
            return QString::fromLatin1(comparison.deltaDB > 0 ? above : below);
    return {};
}

// Adds the verdict to the numbers of comparisonJSON. The verdict is taken from the comparison and
// not worked out again from the rounded numbers beside it. A hint is written only for an axis out
// of range, and only when the caller asks for hints.
JSONValue axisJSON(const AxisComparison &comparison, bool withHint)
{
    JSONValue::Object object = ZorloStudioTools::comparisonJSON(comparison);
    object["in_range"] = comparison.inRange;
    if (withHint && !comparison.inRange)
        object["try"] = hint(comparison);
    return object;
}

JSONValue fiveShareDeltas(const LegDelta &delta)
{
    JSONValue::Object shares;
    // Names and values are paired by position, and the shorter of the two lists sets the end, so a
    // difference in length cannot read past either one.
    for (size_t i = 0; i < std::min(MixAnalysis::fiveNames.size(), delta.fiveShareDB.size()); ++i)
        shares[QString::fromLatin1(MixAnalysis::fiveNames[i])] = ZorloFormat::rounded(delta.fiveShareDB[i]);
    return shares;
}

// The reference set's analysis of this very song, when the song is one of the set.
std::optional<ReferenceSongAnalysis> sameSong(const Song &song, const MixReferenceDocument &reference)
{
    // The song is recognised by its name alone. A name that gives no key leads to the same empty
    // result as a song the set does not hold, and callers then fall back to the house's figures.
    const std::optional<ReferenceSongKey> key = MixReferenceNames::song(song.name);
    return key ? reference.song(key->slug) : std::nullopt;
}

// The studio's reference set into `into`; the model's answer when there is none.
std::optional<VornDeviceToolResult> readReference(const ZorloStudioTools &tools, std::optional<MixReferenceDocument> &into)
{
    // An empty return means success here: the document is in place and there is nothing to answer.
    // Callers dereference the document without another test, so they must stop when an answer
    // comes back.
    into = tools.surface->referenceDocument();
    return into ? std::nullopt : std::optional(VornDeviceToolResult::failure(noReference));
}

} // namespace

JSONValue::Object ZorloStudioTools::comparisonJSON(const AxisComparison &comparison)
{
    return JSONValue::Object{{"axis", text(comparison.axis)},
                             {"value", ZorloFormat::rounded(comparison.value)},
                             {"median", ZorloFormat::rounded(comparison.target.median)},
                             {"low", ZorloFormat::rounded(comparison.target.low)},
                             {"high", ZorloFormat::rounded(comparison.target.high)},
                             {"delta", ZorloFormat::rounded(comparison.deltaDB)}};
}

// Holds one hearing against the house's range for a role. The result is empty without a reference
// set, without targets for the role, or when no axis could be compared, so a grade that is
// returned has at least one axis.
std::optional<JSONValue> ZorloStudioTools::roleGradeJSON(const Hearing &hearing, TrackRole role, const std::optional<MixReferenceDocument> &reference)
{
    if (!reference)
        return std::nullopt;
    const std::optional<RoleTargets> targets = reference->house.role(role);
    if (!targets)
        return std::nullopt;
    const std::vector<AxisComparison> comparisons = reference->house.compare(hearing, role);
    if (comparisons.empty())
        return std::nullopt;
    JSONValue::Array axes;
    // Counts the axes in range while their entries are built. With six axes and four in range the
    // grade reads in_range 4 and of 6, and the other two entries carry a "try" text.
    std::int64_t inRange = 0;
    for (const AxisComparison &comparison : comparisons) {
        inRange += comparison.inRange ? 1 : 0;
        axes.push_back(axisJSON(comparison, true));
    }
    return JSONValue::Object{{"role", text(role.rawValue())},
                             {"against", QStringLiteral("the house's ") + text(role.title()).toLower() + QStringLiteral(" stems (") +
                                             QString::number(targets->count) + QStringLiteral(" in ") + QString::number(targets->songs) +
                                             QStringLiteral(" songs)")},
                             {"in_range", inRange},
                             {"of", std::int64_t(comparisons.size())},
                             {"axes", axes}};
}

// Hears the open song's whole mix and holds it against two things: the set's own print of the same
// song, when there is one, and the house's range for the leg. The argument is taken by value
// because a coroutine can outlive its caller's variables.
QCoro::Task<VornDeviceToolResult> ZorloStudioTools::compareToReference(std::optional<QString> legArgument)
{
    // The copy lives in the coroutine's frame, so what is called through it does not depend on the
    // original object still being there after a co_await.
    const ZorloStudioTools tools = *this;
    std::optional<MixReferenceDocument> reference;
    // The callback fills the local reference while the song is being opened. The code after the
    // failure check dereferences reference, song and rendered untested, so a result without a
    // failure must mean that all three are filled.
    auto opening = tools.hearOpenSong([&](const Song &) { return readReference(tools, reference); });
    HeardSong opened = co_await opening;
    if (opened.failure)
        co_return *opened.failure;
    const std::optional<Song> song = std::move(opened.song);
    std::optional<ZorloRenderedSong> rendered = std::move(opened.rendered);
    const QString leg = legArgument.value_or(QStringLiteral("mix"));
    const auto &legs = HouseTargets::legs;
    // "original" is turned away by name, even if the list of legs holds it. The leg goes into the
    // reply and picks the targets further down, so it has to be checked before either use.
    if (leg == u"original" || std::none_of(legs.begin(), legs.end(), [&leg](const char *name) { return leg == QLatin1String(name); }))
        co_return VornDeviceToolResult::failure(QStringLiteral("`compare_to_reference` leg must be mix, master or limited \u2014 not '") + ZorloSteps::echoed(leg) +
                                                QStringLiteral("'."));
    // The rendered song is moved out here and must not be read afterwards. No leg is passed on:
    // the leg chooses what the mix is held against, not what is heard.
    auto hearing = hearWholeMix(std::move(*rendered));
    const Hearing mix = (co_await hearing).mix;

    JSONValue::Object object{{"song", text(song->name)}, {"leg", leg}, {"mix", hearingJSON(mix, false)}};
    // Becomes true only when the set holds this song and also a print for the chosen leg. It
    // decides the "against" text and the first word of the summary line.
    bool pair = false;
    if (const std::optional<ReferenceSongAnalysis> analysis = sameSong(*song, *reference)) {
        const std::optional<PrintReading> print = leg == u"mix" ? analysis->mix() : leg == u"master" ? analysis->master() : analysis->limited();
        if (print) {
            pair = true;
            // The reference goes first and the song second, as in compareTrackToReference.
            // Exchanging them in one place would turn the signs of that tool's deltas against the
            // key this_minus_reference.
            const LegDelta delta = LegDelta::between(print->hearing, mix);
            object["against"] = QStringLiteral("Valdrec's ") + leg + QStringLiteral(" of ") + text(analysis->title) + QStringLiteral(" (") +
                                text(print->file) + u')';
            object["reference"] = hearingJSON(print->hearing, false);
            object["this_minus_reference"] = JSONValue::Object{{"loudness_lu", ZorloFormat::rounded(delta.loudnessLU)},
                                                               {"range_lu", ZorloFormat::rounded(delta.rangeLU)},
                                                               {"true_peak_db", ZorloFormat::rounded(delta.truePeakDB)},
                                                               {"crest_db", ZorloFormat::rounded(delta.crestDB)},
                                                               {"width_db", ZorloFormat::rounded(delta.widthDB)},
                                                               {"correlation", ZorloFormat::rounded(delta.correlation, 2)},
                                                               {"five_share_db", fiveShareDeltas(delta)}};
        }
    }
    // The house comparison is made with or without a pair, since the pair gives differences only,
    // while the in-range verdicts come from here. The axes are written without hints.
    const std::vector<AxisComparison> comparisons = reference->house.compare(mix, leg.toStdString());
    JSONValue::Array axes;
    std::int64_t inRange = 0;
    for (const AxisComparison &comparison : comparisons) {
        inRange += comparison.inRange ? 1 : 0;
        axes.push_back(axisJSON(comparison, false));
    }
    object["house"] = JSONValue::Object{
        {"summary", text(reference->house.summary())}, {"in_range", inRange}, {"of", std::int64_t(comparisons.size())}, {"axes", axes}};
    if (!pair)
        object["against"] = QStringLiteral("The house's ") + leg + QStringLiteral(" leg (") + QString::number(reference->songs.size()) +
                            QStringLiteral(" reference songs); this song is not in the set.");
    // The count refers to the house's ranges even when the line starts with "pair". Four of six
    // axes in range with a pair reads "pair · 4 of 6 in range".
    const QString line = (pair ? QStringLiteral("pair \u00b7 ") : QStringLiteral("house \u00b7 ")) + QString::number(inRange) +
                         QStringLiteral(" of ") + QString::number(comparisons.size()) + QStringLiteral(" in range");
    co_return VornDeviceToolResult::success(ZorloFormat::compact(object), line);
}

// The track counterpart of compareToReference: it hears one track and grades it by its role, then
// adds the differences from a stem of the same role if the set holds this song. The name is taken
// by value so that it lives as long as the coroutine that refers to it.
QCoro::Task<VornDeviceToolResult> ZorloStudioTools::compareTrackToReference(QString name)
{
    const ZorloStudioTools tools = *this;
    std::optional<Track> found;
    std::optional<MixReferenceDocument> reference;
    auto opening = tools.hearOpenSong([&](const Song &open) -> std::optional<VornDeviceToolResult> {
        // The track is looked up before the reference set is read, so a wrong name is answered
        // with the list of tracks even where no set is installed.
        found = track(name, open);
        if (!found) {
            QStringList names;
            for (const Track &each : open.tracks)
                names << text(each.name);
            return VornDeviceToolResult::failure(QStringLiteral("No track '") + ZorloSteps::echoed(name) + QStringLiteral("'. The tracks: ") +
                                                 names.join(QStringLiteral(", ")) + u'.');
        }
        return readReference(tools, reference);
    });
    HeardSong opened = co_await opening;
    if (opened.failure)
        co_return *opened.failure;
    const std::optional<Song> song = std::move(opened.song);
    const std::optional<ZorloRenderedSong> rendered = std::move(opened.rendered);
    const auto audio = rendered->audio->find(found->id);
    // A track can be missing from the rendered audio or be there with nothing in it, and both get
    // the same answer. Past this point the entry exists, which is what the at() call in the pool
    // work relies on.
    if (audio == rendered->audio->end() || audio->second.empty())
        co_return VornDeviceToolResult::failure(text(found->name) + QStringLiteral(" has nothing recorded on it."));
    const TrackRole role = found->effectiveRole();
    const QString roleTitle = text(role.title()).toLower();
    // Tested before the track is analysed, so a role without targets costs no work on the pool.
    // The failure names the roles that would work, and that list is empty when the house has no
    // roles at all.
    if (!reference->house.role(role)) {
        QStringList roles;
        if (reference->house.roles)
            for (const auto &[key, targets] : *reference->house.roles)
                roles << text(key);
        // Sorting keeps the message the same whatever order the roles are stored in.
        roles.sort();
        co_return VornDeviceToolResult::failure(QStringLiteral("The house has no stems of the role '") + roleTitle + QStringLiteral("' (") +
                                                text(found->name) + QStringLiteral("). The roles it has: ") + roles.join(QStringLiteral(", ")) +
                                                QStringLiteral(". Set the track's role on its row, or compare the mix instead."));
    }
    // The work runs away from this coroutine, so it captures its own track, song, length and audio
    // handle instead of referring to locals. The coroutine resumes with the finished hearing.
    auto hearingTrack = Platform::Process::onPool(workPool(), [track = *found, audio = rendered->audio, length = rendered->length, song = *song] {
        return MixAnalysis::hearTrack(track, ZorloSteps::cut(audio->at(track.id), length), int(song.sampleRate), song.grid(), true);
    });
    const Hearing hearing = co_await hearingTrack;

    JSONValue::Object object{{"track", text(found->name)}, {"role", text(role.rawValue())}, {"heard", hearingJSON(hearing, false)}};
    const std::optional<JSONValue> grade = roleGradeJSON(hearing, role, reference);
    // The role's targets were found above, so the grade can be missing here only when the
    // comparison gave no axes. The reply then goes out without house_role.
    if (grade)
        object["house_role"] = *grade;
    bool pair = false;
    if (const std::optional<ReferenceSongAnalysis> analysis = sameSong(*song, *reference)) {
        // Stems are matched by the role their name maps to, not by the track's name. If several
        // stems map to the same role, the first one is used and the others are not compared.
        const auto stem = std::find_if(analysis->stems.begin(), analysis->stems.end(),
                                       [&role](const StemReading &each) { return TrackRole::of(each.name) == role; });
        if (stem != analysis->stems.end()) {
            pair = true;
            const LegDelta delta = LegDelta::between(stem->hearing, hearing);
            object["against"] = QStringLiteral("Valdrec's ") + text(stem->name) + QStringLiteral(" in ") + text(analysis->title) +
                                QStringLiteral(" (") + text(stem->file) + u')';
            object["reference"] = hearingJSON(stem->hearing, false);
            object["this_minus_reference"] =
                JSONValue::Object{{"crest_db", ZorloFormat::rounded(delta.crestDB)}, {"five_share_db", fiveShareDeltas(delta)}};
        }
    }
    if (!pair)
        object["against"] = QStringLiteral("The house's ") + roleTitle + QStringLiteral(" stems; this song is not in the set.");
    // Reads a number back out of the grade for the summary line. A missing grade, a missing key or
    // a value that is no integer each give 0, so a track without a grade reads "0 of 0 in range".
    const auto count = [&grade](const char *key) { return grade ? (*grade)[QString::fromLatin1(key)].value_or(JSONValue(0)).intValue().value_or(0) : 0; };
    const QString line = (pair ? QStringLiteral("pair \u00b7 ") : QStringLiteral("house \u00b7 ")) + roleTitle + u' ' +
                         QString::number(count("in_range")) + QStringLiteral(" of ") + QString::number(count("of")) + QStringLiteral(" in range");
    co_return VornDeviceToolResult::success(ZorloFormat::compact(object), line);
}

} // namespace OxbaneStudio
