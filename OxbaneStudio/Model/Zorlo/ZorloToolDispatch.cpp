// One tool call, from its checked arguments to the handler that runs it.
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"
#include "OxbaneStudio/Model/Zorlo/ZorloToolSteps.h"

using VornAPIKit::JSONValue;

namespace OxbaneStudio {

namespace {

using Arguments = JSONValue::Object;

using ZorloSteps::member;

// Arguments as the handlers take them; the checks have refused what must not run with a default.
QString text(const Arguments &arguments, const char *name)
{
    // An absent argument and one that is not text both come back as empty text, so a handler
    // cannot tell them apart. Where that difference matters, `optionalText` is used instead.
    const std::optional<JSONValue> value = member(arguments, name);
    return value ? value->stringValue().value_or(QString()) : QString();
}

std::optional<QString> optionalText(const Arguments &arguments, const char *name)
{
    // Keeps "not given" apart from "given as empty text", which the arguments with a default or a
    // wider meaning need, such as `leg` and `shape`.
    const std::optional<JSONValue> value = member(arguments, name);
    return value ? value->stringValue() : std::nullopt;
}

double number(const Arguments &arguments, const char *name)
{
    // Falls back to 0 for a missing value as well as for one that is not a number. The four
    // arguments read this way (`value`, `db`, `pan` and `percent`) therefore pass `needsNumber` in
    // `refusal` first; a new one needs the same check, or a mistake would run as a real 0.
    const std::optional<JSONValue> value = member(arguments, name);
    return value ? value->doubleValue().value_or(0) : 0;
}

// A track by the text that names it: a string, or a track's number (the checks refused the rest).
std::optional<QString> optionalTrack(const Arguments &arguments, const char *name)
{
    const std::optional<JSONValue> value = member(arguments, name);
    return value ? ZorloSteps::trackArgument(*value) : std::nullopt;
}

QString trackText(const Arguments &arguments, const char *name) { return optionalTrack(arguments, name).value_or(QString()); }

bool flag(const Arguments &arguments, const char *name)
{
    // Absent counts as false, so `additive` left out reaches `armTrack` as false.
    const std::optional<JSONValue> value = member(arguments, name);
    return value ? value->boolValue().value_or(false) : false;
}

// The tools that read or change pedals and boards, which wait for the registry to be loaded.
bool readsRegistry(ZorloStudioTool tool)
{
    // A tool that falls to the default runs without waiting, so a new tool that looks up a pedal
    // or a board has to be listed here. `set_board`, `set_eq` and `mix_song` are in the list
    // because they work on boards, though they are named after tracks or the song.
    switch (tool) {
    case ZorloStudioTool::list_board:
    case ZorloStudioTool::swap_board:
    case ZorloStudioTool::set_knob:
    case ZorloStudioTool::set_pedal:
    case ZorloStudioTool::list_pedals:
    case ZorloStudioTool::open_pedal_report:
    case ZorloStudioTool::make_playable:
    case ZorloStudioTool::set_board:
    case ZorloStudioTool::set_eq:
    case ZorloStudioTool::mix_song: return true;
    default: return false;
    }
}

using Step = std::function<QCoro::Task<VornDeviceToolResult>()>;

// A one-track edit that runs at once, as the step of `withTrackTruth`.
Step now(std::function<VornDeviceToolResult()> edit)
{
    // This lambda is itself a coroutine, and `edit` lives in the closure, not in the coroutine's
    // frame. It works without an await before `edit()`: the task starts at once and finishes the
    // edit within the call. An await placed ahead of it would need the closure to outlive the
    // suspension.
    return [edit = std::move(edit)]() -> QCoro::Task<VornDeviceToolResult> { co_return edit(); };
}

} // namespace

QCoro::Task<VornDeviceToolResult> ZorloStudioTools::execute(ZorloStudioTool tool, Arguments arguments) const
{
    // The call keeps its own copy of the tools: the caller's may go while a hearing runs.
    ZorloStudioTools tools = *this;
    // Runs before the registry wait and before any handler, so a bad call is answered at once and
    // changes nothing. The handlers below count on it, because the readers above turn a missing or
    // mistyped value into empty text, 0 or false.
    if (const std::optional<QString> refused = refusal(tool, arguments))
        co_return VornDeviceToolResult::failure(*refused);
    if (readsRegistry(tool)) {
        auto loading = tools.surface->registryLoaded();
        co_await loading;
    }
    // Read once for all cases; it is empty for the tools that take no track. The cases where a
    // missing track has a meaning of its own call `optionalTrack` instead.
    const QString track = trackText(arguments, "track");
    switch (tool) {
    case ZorloStudioTool::list_board: co_return tools.listBoard();
    case ZorloStudioTool::swap_board: co_return tools.swapBoard(text(arguments, "board"));
    case ZorloStudioTool::set_knob: co_return tools.setKnob(text(arguments, "pedal"), text(arguments, "knob"), float(number(arguments, "value")));
    case ZorloStudioTool::set_pedal: co_return tools.setPedal(text(arguments, "pedal"), text(arguments, "action"));
    case ZorloStudioTool::list_pedals: co_return tools.listPedals();
    case ZorloStudioTool::open_pedal_report: co_return tools.openReport(text(arguments, "pedal"));
    case ZorloStudioTool::make_playable: co_return tools.makePlayable(text(arguments, "pedal"));
    case ZorloStudioTool::list_tracks: co_return tools.listTracks();
    case ZorloStudioTool::arm_track: co_return tools.armTrack(track, flag(arguments, "additive"));
    case ZorloStudioTool::transport: co_return tools.transport(text(arguments, "action"));
    case ZorloStudioTool::record: {
        auto recording = tools.record();
        co_return co_await recording;
    }
    case ZorloStudioTool::bounce_track: co_return tools.bounce(track);
    // The pedal is optional here: when it is absent the surface is given no value at all, not an
    // empty name.
    case ZorloStudioTool::start_sitting: {
        const std::optional<QString> pedal = optionalText(arguments, "pedal");
        const std::string sentence = tools.surface->startSitting(pedal ? std::optional(ZorloSteps::echoed(*pedal).toStdString()) : std::nullopt);
        co_return VornDeviceToolResult::success(ZorloSteps::text(sentence), QStringLiteral("sitting"));
    }
    // Changes nothing in the studio: the answer is text telling where the name can be given by
    // hand, with the given name repeated in it.
    case ZorloStudioTool::name_card: {
        const std::optional<QString> given = optionalText(arguments, "name");
        const std::optional<QString> name = given ? std::optional(ZorloSteps::echoed(*given)) : std::nullopt;
        co_return VornDeviceToolResult::success(
            QStringLiteral("Zorlo cannot name a sitting's card yet: name it on the Create pedal window's end-of-night list (Save beside the "
                           "card). The name '") +
                name.value_or(QString()) + QString::fromUtf8("' can also be given to any pedal with More \u203a Rename on the FX screen."),
            name);
    }
    case ZorloStudioTool::export_package: co_return tools.exportPackage();
    case ZorloStudioTool::list_exports: co_return tools.listExports();
    // Without `against`, the hearing covers whichever tracks mask this one; with it, just that
    // track.
    case ZorloStudioTool::hear_track: {
        auto hearing = tools.hearTrack(track, optionalTrack(arguments, "against"));
        co_return co_await hearing;
    }
    case ZorloStudioTool::hear_mix: {
        auto hearing = tools.hearMix();
        co_return co_await hearing;
    }
    // One tool with two comparisons: a named track is held against its role, and then `leg` is not
    // read. An absent or empty track means the whole mix, which is why `refusal` lets empty text
    // through for this tool.
    case ZorloStudioTool::compare_to_reference: {
        if (const std::optional<QString> one = optionalTrack(arguments, "track"); one && !one->isEmpty()) {
            auto comparing = tools.compareTrackToReference(*one);
            co_return co_await comparing;
        }
        auto comparing = tools.compareToReference(optionalText(arguments, "leg"));
        co_return co_await comparing;
    }
    // Goes through `setLevelMakingRoom` and not `withTrackTruth`, because a level past the fader's
    // top also brings the other tracks down and so is not a one-track edit.
    case ZorloStudioTool::set_level: {
        auto setting = tools.setLevelMakingRoom(track, number(arguments, "db"));
        co_return co_await setting;
    }
    // The edit is handed over as a step so that `withTrackTruth` can hear the track before it runs
    // and again after. The lambda holds its own copies of the tools and values, and is `mutable`
    // because `setPan` is not const. The final `true` makes the edit record its own undo step;
    // `set_board` and `set_send` follow the same pattern.
    case ZorloStudioTool::set_pan: {
        const double pan = number(arguments, "pan");
        auto setting = tools.withTrackTruth(track, now([tools, track, pan]() mutable { return tools.setPan(track, pan, true); }));
        co_return co_await setting;
    }
    case ZorloStudioTool::set_board: {
        const QString board = text(arguments, "board");
        auto setting = tools.withTrackTruth(track, now([tools, track, board]() mutable { return tools.setBoard(track, board, true); }));
        co_return co_await setting;
    }
    case ZorloStudioTool::set_send: {
        const QString bus = text(arguments, "bus");
        const double percent = number(arguments, "percent");
        auto setting =
            tools.withTrackTruth(track, now([tools, track, bus, percent]() mutable { return tools.setSend(track, bus, percent, true); }));
        co_return co_await setting;
    }
    // The whole object is passed on because its fields are optional: reading them here with
    // `number` would turn a knob that was not sent into 0.
    case ZorloStudioTool::set_master: {
        auto setting = tools.setMaster(arguments);
        co_return co_await setting;
    }
    case ZorloStudioTool::print_and_grade: {
        auto grading = tools.printAndGrade();
        co_return co_await grading;
    }
    case ZorloStudioTool::mix_song: {
        auto mixing = tools.mixSong(arguments);
        co_return co_await mixing;
    }
    // The track goes to `withTrackTruth` for the hearings, while `setEQ` finds it again in the
    // arguments, together with the band, shape and scope.
    case ZorloStudioTool::set_eq: {
        auto setting = tools.withTrackTruth(track, now([tools, arguments]() mutable { return tools.setEQ(arguments); }));
        co_return co_await setting;
    }
    case ZorloStudioTool::set_drum_bus: co_return tools.setDrumBus(arguments, true);
    case ZorloStudioTool::ride_level: {
        // `refusal` has already turned away a missing or empty list, so the empty array is just a
        // fallback for the type. The shape is optional and becomes "line" when it is not sent.
        const std::optional<JSONValue> given = member(arguments, "points");
        const JSONValue::Array points = given ? given->arrayValue().value_or(JSONValue::Array{}) : JSONValue::Array{};
        const QString shape = optionalText(arguments, "shape").value_or(QStringLiteral("line"));
        auto riding = tools.withTrackTruth(track, now([tools, track, points, shape]() mutable { return tools.rideLevel(track, points, shape); }));
        co_return co_await riding;
    }
    // No track here means every track's rides, so the optional is passed on as it is and not
    // flattened to empty text.
    case ZorloStudioTool::clear_rides: co_return tools.clearRides(optionalTrack(arguments, "track"));
    }
    // Reached by a tool that has no case above, since the switch has no default.
    co_return VornDeviceToolResult::failure(QStringLiteral("That tool is not in the Studio."));
}

} // namespace OxbaneStudio
