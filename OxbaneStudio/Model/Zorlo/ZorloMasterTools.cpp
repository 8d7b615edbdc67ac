// The master bus as the assistant sets it, and the in-memory print it grades.
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"
#include "OxbaneStudio/Model/Controller/Workers.h"
#include "OxbaneStudio/Model/Zorlo/ZorloToolSteps.h"

#include "RuruvavOzed/Export/Exporter.h"
#include "RuruvavOzed/Export/MasterMatch.h"
#include "RuruvavOzed/Mastering/MasterModel.h"

#include "Platform/Process/OnPool.h"
#include <QCoroFuture>

#include <variant>

using namespace RuruvavOzed;
using VornAPIKit::JSONValue;

namespace OxbaneStudio {

namespace {

using ZorloSteps::signedNumber;
using ZorloSteps::text;

QString stateText(const Master &master, const std::optional<QString> &label)
{
    return (master.on ? QString::fromUtf8("on \u00b7 ") : QString::fromUtf8("off \u00b7 ")) + text(master.summary()) +
           (label ? QString::fromUtf8(" \u00b7 ") + *label : QString());
}

// An id that LoudnessTarget doesn't know gives nothing, just like a bus without a target, so
// callers treat both as "no target".
std::optional<LoudnessTarget> namedTarget(const Master &master)
{
    return master.target ? LoudnessTarget::named(*master.target) : std::nullopt;
}

QString targetIds()
{
    QStringList ids;
    for (const LoudnessTarget &target : LoudnessTarget::all())
        ids << text(target.id);
    return ids.join(QStringLiteral(", "));
}

using House = std::pair<LoudnessTarget, double>;

// The house target from the installed reference set, or the sentence saying why there is none.
std::variant<House, QString> houseOrWhyNot(const std::optional<MixReferenceDocument> &reference)
{
    if (!reference)
        return QStringLiteral("The house needs the reference set installed on this computer (mix-reference install writes ") +
               QString::fromLatin1(MixReferenceDocument::fileName) + QStringLiteral(" beside the Studio's stores); until then the targets are ") +
               targetIds() + QStringLiteral(" or none.");
    // The pair holds the target and the ceiling that goes with it; setMaster() puts that ceiling
    // on the bus unless the call names its own.
    if (const auto house = ZorloStudioTools::houseTarget(*reference))
        return *house;
    return QStringLiteral("The reference set has no limited leg to match; the targets are ") + targetIds() + QStringLiteral(" or none.");
}

} // namespace

// Fits `master` to `target` on the work pool and returns the match or a sentence for the user. The
// parameters are taken by value so that they live in the coroutine's frame. Without a song folder
// there is nothing to match and the answer is that the song is closed.
QCoro::Task<std::variant<MasterModel::Match, QString>>
ZorloStudioTools::matchedMaster(ZorloRenderedSong rendered, Master master, LoudnessTarget target,
                                std::optional<std::filesystem::path> folder)
{
    if (!folder)
        co_return songClosed;
    // The job owns all it uses, moved into the lambda, so it reads nothing of the studio while the
    // user goes on editing there.
    auto fitting = Platform::Process::onPool(workPool(),
        [rendered = std::move(rendered), master = std::move(master), target = std::move(target),
         folder = std::move(*folder)]() -> std::variant<MasterModel::Match, QString> {
            // The captures are const here, so the song is copied before the master being tried
            // replaces its own. The open song isn't touched.
            Song song = rendered.song;
            song.master = master;
            try {
                // Nothing stops this match, so it always comes back with one.
                return *Exporter::matchSong(song, rendered.length, *rendered.audio, target, folder, {}, nullptr);
            } catch (const std::exception &error) {
                // A failed match comes back as its message, which setMaster() returns as the
                // tool's failure.
                return QString::fromStdString(error.what());
            }
        });
    co_return co_await fitting;
}

// Works on a copy of the master bus: applies the arguments, normalizes, hears the song as it
// stands, optionally fits the gain, and only then writes the bus back as one undoable edit and
// hears it again. Each failure returns before that edit, so a refused call leaves the song as it
// was.
QCoro::Task<VornDeviceToolResult> ZorloStudioTools::setMaster(JSONValue::Object arguments)
{
    // The copy lives in the coroutine's frame, so the steps after an await don't depend on the
    // object this was called on still being there.
    const ZorloStudioTools tools = *this;
    ZorloStudioSurface &studio = *tools.surface;
    const std::optional<Song> song = studio.song();
    if (!song)
        co_return VornDeviceToolResult::failure(QStringLiteral("No song is open."));
    // Taken before the first await. The user can close the song or open another while this one is
    // rendered, and stillOpen() compares against this identity.
    const std::optional<std::string> songID = studio.songIdentity();
    auto stillOpen = [&studio, &songID] { return studio.songIdentity() == songID && studio.song(); };
    // A missing key gives an empty JSONValue, which holds no bool, number or string, so the
    // setting it would change keeps its present value.
    auto argument = [&arguments](const char *key) -> JSONValue {
        const auto found = arguments.find(QString::fromLatin1(key));
        return found == arguments.end() ? JSONValue() : found->second;
    };
    auto has = [&arguments](const char *key) { return arguments.count(QString::fromLatin1(key)) > 0; };

    Master master = song->masterBus();
    const auto oldTarget = namedTarget(master);
    const QString before = stateText(master, oldTarget ? std::optional(text(oldTarget->name)) : std::nullopt);
    if (const auto on = argument("on").boolValue())
        master.on = *on;
    // Pairs each argument name with its field. The same table serves clampedFields() below, so a
    // knob added here is both set and checked.
    const std::initializer_list<std::pair<const char *, double Master::*>> knobs{
        {"glue", &Master::glue}, {"attack", &Master::attack}, {"release", &Master::release}, {"low", &Master::low},
        {"mid", &Master::mid},   {"high", &Master::high},     {"gain", &Master::gain},       {"ceiling", &Master::ceiling}};
    for (const auto &[key, field] : knobs)
        if (const auto value = argument(key).doubleValue())
            master.*field = *value;
    // The house is carried here and not in master.target, which holds only ids of named targets.
    // The bus therefore doesn't remember it: a later call sees the ceiling and gain it led to, but
    // no target.
    std::optional<House> house;
    if (const auto target = argument("target").stringValue()) {
        if (target->isEmpty() || *target == u"none") {
            master.target.reset();
        } else if (*target == u"house") {
            auto found = houseOrWhyNot(studio.referenceDocument());
            if (const QString *why = std::get_if<QString>(&found))
                co_return VornDeviceToolResult::failure(*why);
            house = std::get<House>(found);
            master.target.reset();
        } else if (LoudnessTarget::named(target->toStdString())) {
            master.target = target->toStdString();
        } else {
            co_return VornDeviceToolResult::failure(QStringLiteral("No delivery target '") + ZorloSteps::echoed(*target) + QStringLiteral("'. The targets: house, ") +
                                                    targetIds() + QStringLiteral(", or none."));
        }
    }
    const bool match = argument("match").boolValue().value_or(false);
    // A match with no target given and none on the bus falls back to the house. An explicit
    // `target` of "none" is respected: has("target") is true, the fallback is skipped, and the
    // match is refused below for want of a delivery target.
    if (match && !house && !namedTarget(master) && !has("target")) {
        auto found = houseOrWhyNot(studio.referenceDocument());
        if (const QString *why = std::get_if<QString>(&found))
            co_return VornDeviceToolResult::failure(QString::fromUtf8("`match` needs a delivery target \u2014 the house, or ") + targetIds() +
                                                    QStringLiteral(" in the same call. ") + *why);
        house = std::get<House>(found);
    }
    // A ceiling in the call wins over the house's. With target "house" and ceiling -2, the bus
    // gets -2.
    if (house && !has("ceiling"))
        master.ceiling = house->second;
    master.normalize();
    // Needs the master after normalize(), since it sets the values asked for against those the bus
    // will really hold.
    const std::optional<QString> clamped = ZorloSteps::clampedFields(arguments, master, knobs);

    // Has to come before the edit, as this print is the "before" of the reply. With nothing
    // recorded there is no print; plain settings still go through, and only a match is refused.
    auto rendering = tools.heardSong();
    const std::optional<ZorloRenderedSong> rendered = co_await rendering;
    std::optional<Hearing> heardBefore;
    if (rendered) {
        auto hearing = mixHearing(*rendered);
        heardBefore = co_await hearing;
    }
    std::optional<MasterModel::Match> matched;
    if (match) {
        const std::optional<LoudnessTarget> delivery = house ? std::optional(house->first) : namedTarget(master);
        if (!delivery)
            co_return VornDeviceToolResult::failure(QString::fromUtf8("`match` needs a delivery target \u2014 house, ") +
                                                    targetIds().replace(QStringLiteral(", "), QStringLiteral(" or ")) +
                                                    QStringLiteral(" in the same call."));
        if (!rendered)
            co_return VornDeviceToolResult::failure(ZorloSteps::nothingRecorded());
        auto fitting = matchedMaster(*rendered, master, *delivery, studio.songFolder());
        const std::variant<MasterModel::Match, QString> fitted = co_await fitting;
        if (const QString *failure = std::get_if<QString>(&fitted))
            co_return VornDeviceToolResult::failure(*failure);
        matched = std::get<MasterModel::Match>(fitted);
        // A match overrides the call's own `on` and `gain`: with match true, on false and gain 3,
        // the bus ends up on with the matched gain. The new gain hasn't been through normalize()
        // yet, hence the second pass.
        master.on = true;
        master.gain = matched->gain;
        master.normalize();
    }
    // Checked after the last await before the edit. Nothing suspends between here and
    // studio.setMaster(), so the settings can't land on a different song.
    if (!stillOpen())
        co_return VornDeviceToolResult::failure(songClosed);

    // Comes before setMaster() so that undo has the old bus to return to. The name is repeated in
    // the reply's `undo` text, and the two must stay the same.
    studio.rememberEdit("Zorlo: master");
    studio.setMaster(master);
    // Read back so that the reply tells what the studio now holds; the master sent is used only if
    // no song is there.
    const std::optional<Song> now = studio.song();
    const Master after = now ? now->masterBus() : master;
    const auto afterTarget = namedTarget(after);
    // The house has to be named from the local value, because the bus carries no id for it.
    const std::optional<QString> label =
        house ? std::optional(QStringLiteral("the house")) : afterTarget ? std::optional(text(afterTarget->name)) : std::nullopt;
    QString afterText = stateText(after, label);
    if (matched && matched->integratedLUFS)
        afterText += QStringLiteral(" (") + signedNumber(matched->integratedLUFS) + QStringLiteral(" LUFS)");
    const QString line = QStringLiteral("Master: ") + before + QString::fromUtf8(" \u2192 ") + afterText;
    JSONValue::Object object{{"before", before},
                             {"after", afterText},
                             {"line", line},
                             {"master", masterJSON(after)},
                             {"undo", QString::fromUtf8("Edit \u203a Undo Zorlo: master")}};
    if (label)
        object["target_name"] = *label;
    if (clamped)
        object["clamped"] = *clamped;
    if (house)
        object["house"] = JSONValue::Object{{"loudness_lufs", ZorloFormat::rounded(house->first.integratedLUFS)},
                                            {"tolerance_lu", ZorloFormat::rounded(house->first.toleranceLU)},
                                            {"ceiling_dbtp", ZorloFormat::rounded(house->second)}};
    if (matched)
        object["measured"] = JSONValue::Object{{"loudness_lufs", ZorloFormat::rounded(matched->integratedLUFS)},
                                               {"true_peak_dbtp", ZorloFormat::rounded(matched->truePeakDBTP)}};

    // The edit is already made, so a missing print here only leaves `after` out of the reply and
    // doesn't turn it into a failure.
    auto renderingAfter = tools.heardSong();
    const std::optional<ZorloRenderedSong> renderedAfter = co_await renderingAfter;
    std::optional<Hearing> heardAfter;
    if (renderedAfter) {
        auto hearing = mixHearing(*renderedAfter);
        heardAfter = co_await hearing;
    }
    if (heardBefore || heardAfter) {
        JSONValue::Object heard;
        if (heardBefore)
            heard["before"] = smallHearingJSON(*heardBefore);
        if (heardAfter)
            heard["after"] = smallHearingJSON(*heardAfter);
        object["heard"] = heard;
        object["law"] = QStringLiteral("Say the numbers in heard and measured; never an earlier reply's.");
    }
    co_return VornDeviceToolResult::success(ZorloFormat::compact(object), line);
}

// Hears the open song through its master and grades the print twice, against the bus's delivery
// target and against the house's limited leg. Either grade is left out when there is nothing to
// grade by, and the song isn't changed.
QCoro::Task<VornDeviceToolResult> ZorloStudioTools::printAndGrade()
{
    const ZorloStudioTools tools = *this;
    auto opening = tools.hearOpenSong();
    HeardSong opened = co_await opening;
    // Past this point the code relies on hearOpenSong() having set both the song and the render
    // whenever it reports no failure.
    if (opened.failure)
        co_return *opened.failure;
    const std::optional<Song> song = std::move(opened.song);
    auto printing = hearWholeMix(std::move(*opened.rendered));
    const Hearing print = (co_await printing).mix;

    const Master master = song->masterBus();
    // `target` starts as an empty value and stays so when the bus names no target, so the key is
    // there in either case.
    JSONValue::Object object{{"song", text(song->name)}, {"mix", hearingJSON(print, false)}, {"master", masterJSON(master)}, {"target", JSONValue()}};
    QString line = signedNumber(print.integratedLUFS) + QString::fromUtf8(" LUFS \u00b7 TP ") + signedNumber(print.truePeakDBTP);
    if (const std::optional<LoudnessTarget> target = namedTarget(master)) {
        // The verdict rests on the loudness and true peak of this print, not on an exported file.
        const LoudnessTarget::Verdict verdict = target->check(ExportLoudness{print.integratedLUFS, print.truePeakDBTP, "in memory", "mix"});
        QStringList reasons;
        for (const std::string &reason : verdict.reasons)
            reasons << text(reason);
        object["target"] = JSONValue::Object{
            {"name", text(target->name)}, {"title", text(target->title())}, {"pass", verdict.pass}, {"reasons", JSONValue(reasons)}};
        line += QString::fromUtf8(" \u00b7 ") + text(target->name) +
                (verdict.pass ? QStringLiteral(" passes") : QStringLiteral(" off: ") + reasons.join(QStringLiteral(", ")));
    }
    if (const std::optional<MixReferenceDocument> reference = tools.surface->referenceDocument()) {
        const std::vector<AxisComparison> comparisons = reference->house.compare(print, "limited");
        JSONValue::Array off;
        std::int64_t inRange = 0;
        // Axes in range are only counted; those outside are listed in full. With 12 axes and 10 in
        // range, `in_range` is 10, `of` is 12, `off` has two entries and the line ends in "house
        // 10/12".
        for (const AxisComparison &comparison : comparisons) {
            if (comparison.inRange) {
                ++inRange;
                continue;
            }
            off.push_back(comparisonJSON(comparison));
        }
        object["house"] = JSONValue::Object{{"leg", "limited"}, {"in_range", inRange}, {"of", std::int64_t(comparisons.size())}, {"off", off}};
        line += QString::fromUtf8(" \u00b7 house ") + QString::number(inRange) + u'/' + QString::number(comparisons.size());
    }
    object["note"] = QString::fromUtf8("Printed in memory through the master, as the package would be; nothing was written \u2014 export_package writes "
                                       "the package.");
    co_return VornDeviceToolResult::success(ZorloFormat::compact(object), line);
}

} // namespace OxbaneStudio
