// What the chat store asks of a call before and around running it: the argument checks, whether
// the user is asked first, and the titles a call's step and approval card show.
#include "OxbaneStudio/Model/Zorlo/VornChatAttachment.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"
#include "OxbaneStudio/Model/Zorlo/ZorloToolSteps.h"

#include "RuruvavOzed/Export/Exporter.h"
#include "RuruvavOzed/Song/Master.h"

#include <initializer_list>

using VornAPIKit::JSONValue;

namespace OxbaneStudio {

namespace {

using Arguments = JSONValue::Object;
using ZorloSteps::text;

// Opens the quotation that a message closes with "'.", as in "`set_pan` pan must be a number — not
// 'left'." Messages that quote no text, such as the one in `length`, write their own dash.
const QString dash = QString::fromUtf8(" \u2014 not '");

// A JSON null counts as not given: {"track": null} fails `needs`, and for an optional argument it
// skips the checks that start from this test.
bool present(const Arguments &arguments, const char *name)
{
    const auto found = arguments.find(QString::fromLatin1(name));
    return found != arguments.end() && !found->second.isNull();
}

using ZorloSteps::member;

// Nothing for an absent argument and for one that is not text, so callers that must tell the two
// apart ask `present` as well.
std::optional<QString> string(const Arguments &arguments, const char *name)
{
    const std::optional<JSONValue> value = member(arguments, name);
    return value ? value->stringValue() : std::nullopt;
}

// Compares the exact text, case included: "room" matches and "Room" does not.
bool oneOf(const QString &value, std::initializer_list<const char *> allowed)
{
    for (const char *each : allowed)
        if (value == QLatin1String(each))
            return true;
    return false;
}

QString quoted(ZorloStudioTool tool) { return QLatin1Char('`') + tool.rawValue() + QLatin1Char('`'); }

// A value as the model sent it, for the type checks: a string's own text, else its JSON; only as
// much of it as the model needs to recognise it.
QString sent(const JSONValue &value)
{
    if (const std::optional<QString> string = value.stringValue())
        return ZorloSteps::echoed(*string);
    // JSON has no spelling for infinity or NaN, so these are written out by hand before the value
    // would go to the JSON writer.
    if (const std::optional<double> number = value.doubleValue(); number && !std::isfinite(*number))
        return std::isnan(*number) ? QStringLiteral("nan") : *number > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return ZorloSteps::echoed(ZorloFormat::compact(value));
}

// Trims twice, with the studio's own rule and then with Qt's, so text that is empty under the two
// together counts as blank.
bool blank(const QString &value) { return ZorloSteps::blankTrimmed(value).trimmed().isEmpty(); }

// A chain of argument checks for one call. Each method returns the object itself so that checks
// can be strung together, and does nothing once `failed` is set, so the first failure in the chain
// is the one told. The order of a chain thus decides which mistake the model hears about. It holds
// a reference to the arguments, so it must not outlive the call to `refusal` that makes it.
struct Checks {
    ZorloStudioTool tool;
    const Arguments &arguments;
    // Empty as long as the checks pass; then the sentence handed back to the model.
    std::optional<QString> failed;

    Checks &needs(const char *name)
    {
        // Tests presence alone; the type is left to the check that follows in the chain.
        if (!failed && !present(arguments, name))
            failed = quoted(tool) + " needs " + QLatin1String(name) + ".";
        return *this;
    }
    // A number sent as text would otherwise run as 0: it is refused before any handler.
    Checks &number(const char *name)
    {
        // An absent argument passes, which lets the same check serve optional fields. The presence
        // test has to come first, because the result of `member` is dereferenced right after it.
        if (!failed && present(arguments, name) && !member(arguments, name)->doubleValue())
            failed = quoted(tool) + " " + QLatin1String(name) + " must be a number" + dash + sent(*member(arguments, name)) + "'.";
        return *this;
    }
    // A flag sent as text ("no") would otherwise count as set.
    Checks &flag(const char *name)
    {
        if (!failed && present(arguments, name) && !member(arguments, name)->boolValue())
            failed = quoted(tool) + " " + QLatin1String(name) + " must be true or false" + dash + sent(*member(arguments, name)) + "'.";
        return *this;
    }
    // Infinity or NaN sets nothing sensibly: a fader at either would silence it or every other one.
    Checks &finite(const char *name)
    {
        // A missing value or one that is not a number passes here; where that matters, `number`
        // comes earlier in the chain.
        const std::optional<JSONValue> value = member(arguments, name);
        const std::optional<double> number = value ? value->doubleValue() : std::nullopt;
        if (!failed && number && !std::isfinite(*number))
            failed = quoted(tool) + " " + QLatin1String(name) + " must be a finite number" + dash + sent(*value) + "'.";
        return *this;
    }
    Checks &finite(std::initializer_list<const char *> names)
    {
        // Goes through the names in the order given, so with both `glue` and `low` infinite the
        // message is about `glue`.
        for (const char *name : names)
            finite(name);
        return *this;
    }
    // From the broadest fault to the narrowest: a missing `db` gives "needs db.", the text "loud"
    // gives "must be a number", and a number that is infinite gives "must be a finite number".
    Checks &needsNumber(const char *name) { return needs(name).number(name).finite(name); }
    // A track is named by its name or its number; anything else (an object, 2.5, 0, empty text)
    // would otherwise be read as the empty text, which names no track.
    Checks &track(const char *name)
    {
        if (failed || !present(arguments, name))
            return *this;
        // The value is kept whole, not just its text, so that the message can show what was sent
        // even when it is an object or a list.
        const JSONValue value = *member(arguments, name);
        const std::optional<QString> named = ZorloSteps::trackArgument(value);
        if (!named || blank(*named))
            failed = quoted(tool) + " " + QLatin1String(name) + QString::fromUtf8(" must be a track's name or its number, 1\u2013") +
                     QString::number(RuruvavOzed::Song::trackCount) + dash + sent(value) + "'.";
        // If the line above has just failed, `length` sees `failed` and leaves its sentence alone,
        // so the empty fallback text does no more than fill the parameter.
        return length(name, named.value_or(QString()));
    }
    // A board, pedal, knob or card by its name: text that is not blank.
    Checks &named(const char *name, const char *what)
    {
        // An absent name passes, so a required one has `needs` before it. Unlike a track, a pedal
        // or board cannot be given by number: the value 5 is refused here.
        if (failed || !present(arguments, name))
            return *this;
        const JSONValue value = *member(arguments, name);
        const std::optional<QString> text = value.stringValue();
        if (!text || blank(*text))
            failed = quoted(tool) + " " + QLatin1String(name) + " must be " + QLatin1String(what) + dash + sent(value) + "'.";
        return length(name, text.value_or(QString()));
    }
    // No name in the studio is longer than its fields take, so a longer one is a mistake.
    Checks &length(const char *name, const QString &text)
    {
        // The message gives the number of characters and leaves the text out, so an overlong name
        // is not sent back to the model. A name of exactly `nameLimit` passes. The size is Qt's,
        // in UTF-16 units, so a character outside the basic plane counts as two.
        if (!failed && text.size() > ZorloSteps::nameLimit)
            failed = quoted(tool) + " " + QLatin1String(name) + " must be at most " + QString::number(ZorloSteps::nameLimit) +
                     QString::fromUtf8(" characters \u2014 not ") + QString::number(text.size()) + ".";
        return *this;
    }
    // `allowed` is what is compared and `listed` is the wording of the same choices for the
    // message, so the two have to be changed together.
    Checks &choice(const char *name, std::initializer_list<const char *> allowed, const char *listed, bool onlyStrings)
    {
        if (failed)
            return *this;
        const std::optional<QString> value = string(arguments, name);
        // `onlyStrings` is for optional choices: with no text there is nothing to compare. Without
        // it, a missing value is compared as empty text and refused, so the choice is required
        // even with no `needs` before it.
        if (onlyStrings && !value)
            return *this;
        if (!oneOf(value.value_or(QString()), allowed))
            failed = quoted(tool) + " " + QLatin1String(name) + " must be " + QString::fromUtf8(listed) + dash + ZorloSteps::echoed(value.value_or(QString())) + "'.";
        return *this;
    }
    Checks &anyOf(std::initializer_list<const char *> names, QString sentence)
    {
        // Passes as soon as one of the names is present, whatever its type. A null does not count,
        // so {"glue": null} alone is as good as no field.
        if (failed)
            return *this;
        for (const char *name : names)
            if (present(arguments, name))
                return *this;
        failed = std::move(sentence);
        return *this;
    }
};

std::optional<QString> pointsRefusal(const Arguments &arguments)
{
    // A missing list, a value that is not a list and an empty list get the same answer.
    const std::optional<JSONValue::Array> points = member(arguments, "points") ? member(arguments, "points")->arrayValue() : std::nullopt;
    if (!points || points->empty())
        return QStringLiteral("`ride_level` needs at least one point ({bar, db} or {seconds, db}).");
    for (const JSONValue &point : *points) {
        // The kind is tested before the value is dereferenced, and a number that is not finite
        // fails like a missing one.
        const auto numberAt = [&point](const char *key) {
            const std::optional<JSONValue> value = point[QString::fromLatin1(key)];
            return value && value->kind() == JSONValue::Kind::number && std::isfinite(*value->doubleValue());
        };
        // A point needs `db` and at least one of the two positions: {bar: 5, db: -2} passes, while
        // {bar: 5} and {seconds: "10", db: 1} do not. The first bad point refuses the whole call,
        // so a ride is not written from part of its points.
        if (!numberAt("db") || !(numberAt("bar") || numberAt("seconds")))
            return QString::fromUtf8("`ride_level` points are {bar, db} or {seconds, db} \u2014 not ") + sent(point) + ".";
    }
    return std::nullopt;
}

} // namespace

// Looks at the arguments alone, not at the song or the registry, so it can run before either is
// ready; whether a named track or pedal exists is for the handlers to find out. A new tool whose
// handler reads arguments needs its case here, as the default lets everything through.
std::optional<QString> ZorloStudioTools::refusal(ZorloStudioTool tool, const Arguments &arguments)
{
    Checks checks{tool, arguments, std::nullopt};
    switch (tool) {
    case ZorloStudioTool::swap_board: checks.needs("board").named("board", "a board's name"); break;
    case ZorloStudioTool::set_knob:
        // The chain settles one argument before it turns to the next: with no pedal and a bad
        // value, the model is told about the pedal first.
        checks.needs("pedal").named("pedal", "a pedal's name").needs("knob").named("knob", "a knob's name").needsNumber("value");
        break;
    case ZorloStudioTool::set_pedal:
        checks.needs("pedal").named("pedal", "a pedal's name").needs("action").choice("action", {"on", "off", "add", "remove"}, "on, off, add or remove", false);
        break;
    case ZorloStudioTool::open_pedal_report:
    case ZorloStudioTool::make_playable: checks.needs("pedal").named("pedal", "a pedal's name"); break;
    // No `needs`, because a sitting may start without a pedal; one that is given must still be a
    // proper name.
    case ZorloStudioTool::start_sitting: checks.named("pedal", "a pedal's name"); break;
    case ZorloStudioTool::arm_track:
    case ZorloStudioTool::bounce_track: checks.needs("track").track("track"); break;
    // `against` has no `needs`: leaving it out is a plain hearing of the track, but a value that
    // names no track is refused.
    case ZorloStudioTool::hear_track: checks.needs("track").track("track").track("against"); break;
    case ZorloStudioTool::compare_to_reference:
        // Empty text is no track here: the mix is compared.
        if (string(arguments, "track") != QString())
            checks.track("track");
        break;
    // The track is optional, but a bad one must stop here: 2.5 names no track, and dispatch would
    // read it as none given, which clears the rides of every track.
    case ZorloStudioTool::clear_rides: checks.track("track"); break;
    // There is no `needs`, yet the action is required: a missing one is compared as empty text,
    // and the answer lists the three choices.
    case ZorloStudioTool::transport: checks.choice("action", {"play", "stop", "to_start"}, "play, stop or to_start", false); break;
    case ZorloStudioTool::name_card: checks.needs("name").named("name", "a name for the card"); break;
    case ZorloStudioTool::set_level: checks.needs("track").track("track").needsNumber("db"); break;
    case ZorloStudioTool::set_pan: checks.needs("track").track("track").needsNumber("pan"); break;
    // "none" is ordinary text to `named`, so the request to take the board away passes like any
    // board's name.
    case ZorloStudioTool::set_board: checks.needs("track").track("track").needs("board").named("board", "a board's name or none"); break;
    case ZorloStudioTool::set_send:
        // `percent` is checked before the choice of `bus`, so when both are wrong the message is
        // about the percent.
        checks.needs("track").track("track").needs("bus").needsNumber("percent").choice("bus", {"room", "plate"}, "room or plate", false);
        break;
    case ZorloStudioTool::set_master:
        checks.anyOf({"on", "glue", "attack", "release", "low", "mid", "high", "gain", "ceiling", "target", "match"},
                     QStringLiteral("`set_master` needs at least one field to set."))
            .finite({"glue", "attack", "release", "low", "mid", "high", "gain", "ceiling"});
        break;
    // Every argument is optional, so an empty object passes and mixes with the tool's own
    // defaults. The flags are type-checked because they switch whole parts of the mix, and `apply`
    // decides between changing the song and planning alone.
    case ZorloStudioTool::mix_song:
        checks.choice("target", {"house", "spotify", "ebu-r128", "none"}, "house, spotify, ebu-r128 or none", true)
            .flag("pans")
            .flag("boards")
            .flag("sends")
            .flag("rides")
            .flag("apply");
        break;
    // `scope` is missing from the `anyOf` list on purpose of meaning: it tells where an edit goes,
    // not what it is, so a track and a scope alone are refused.
    case ZorloStudioTool::set_eq:
        checks.needs("track")
            .track("track")
            .anyOf({"band", "hz", "db", "width", "on", "shape"},
                   QStringLiteral("`set_eq` needs a band to move (band with hz, db, width or on) or a shape (role, flat)."))
            .choice("band", {"low_cut", "low_shelf", "bell_1", "bell_2", "bell_3", "bell_4", "high_shelf", "high_cut"},
                    "low_cut, low_shelf, bell_1 \u2026 bell_4, high_shelf or high_cut", true)
            .choice("shape", {"role", "flat"}, "role or flat", true)
            .choice("scope", {"board", "song"}, "board or song", true)
            .finite({"hz", "db", "width"});
        break;
    case ZorloStudioTool::set_drum_bus:
        checks.anyOf({"on", "glue", "attack", "release", "low", "mid", "high", "gain"}, QStringLiteral("`set_drum_bus` needs at least one field to set."))
            .finite({"glue", "attack", "release", "low", "mid", "high", "gain"});
        break;
    case ZorloStudioTool::ride_level:
        checks.needs("track").track("track").needs("points");
        // `pointsRefusal` knows nothing of the chain, and its result replaces `failed`. Without
        // this test, good points would wipe out an earlier refusal, such as a missing track, and
        // let the call run.
        if (!checks.failed)
            checks.failed = pointsRefusal(arguments);
        // Comes after the points, so a bad list is told before a bad shape. An absent shape passes
        // and becomes "line" in dispatch.
        checks.choice("shape", {"line", "hold"}, "line or hold", true);
        break;
    // The tools that end here take no arguments, such as `list_tracks`, `record` and `hear_mix`.
    default: break;
    }
    return checks.failed;
}

// Decides from the tool, and for the transport from its action; it does not check the arguments,
// which is the work of `refusal`. Each reason is a phrase that starts with a verb, and a new one
// should read the same way.
VornDeviceToolApproval ZorloStudioTools::approval(ZorloStudioTool tool, const Arguments &arguments)
{
    switch (tool) {
    case ZorloStudioTool::open_pedal_report: return VornDeviceToolApproval::ask(QStringLiteral("opens the report in your browser"));
    case ZorloStudioTool::make_playable: return VornDeviceToolApproval::ask(QString::fromUtf8("fits the pedal \u2014 about a minute of work"));
    case ZorloStudioTool::transport:
        // Stopping runs at once. Anything else asks, including an action that is missing or
        // unknown.
        if (string(arguments, "action") == QLatin1String("stop"))
            return VornDeviceToolApproval::none();
        return VornDeviceToolApproval::ask(QStringLiteral("moves the transport"));
    case ZorloStudioTool::record: return VornDeviceToolApproval::ask(QStringLiteral("records on the armed tracks"));
    case ZorloStudioTool::bounce_track: return VornDeviceToolApproval::ask(QStringLiteral("prints a new take to disk"));
    case ZorloStudioTool::export_package: return VornDeviceToolApproval::ask(QStringLiteral("writes an export package to disk"));
    // Edits to the song run without asking, `mix_song` among them. A new tool that writes to disk,
    // records or opens something outside the studio needs a case above, or it will run unasked.
    default: return VornDeviceToolApproval::none();
    }
}

QString ZorloStudioTools::stepTitle(const VornDeviceToolCall &call)
{
    // Arguments that cannot be parsed count as none, so a broken call still gets a title, made of
    // its name alone.
    const Arguments arguments = call.parsedArguments().value_or(Arguments{});
    QStringList pieces;
    const auto add = [&](const char *name) {
        // A value that is not text is left out of the title without a word, since the title is
        // made without the checks having to pass.
        if (const std::optional<QString> value = string(arguments, name))
            pieces.append(*value);
    };
    // A track named by its number shows the number, as the call will read it.
    const auto addTrack = [&] {
        if (const std::optional<JSONValue> value = member(arguments, "track"))
            if (const std::optional<QString> named = ZorloSteps::trackArgument(*value))
                pieces.append(*named);
    };
    // Takes real JSON numbers alone, so a `db` sent as text adds nothing to the title instead of
    // showing a level that was not sent.
    const auto numberOf = [&](const char *name) -> std::optional<double> {
        const std::optional<JSONValue> value = member(arguments, name);
        return value && value->kind() == JSONValue::Kind::number ? value->doubleValue() : std::nullopt;
    };
    // An unknown tool name skips the switch and is shown as it came.
    if (const std::optional<ZorloStudioTool> tool = ZorloStudioTool::fromRawValue(call.name)) {
        switch (*tool) {
        case ZorloStudioTool::swap_board: add("board"); break;
        case ZorloStudioTool::set_knob: add("pedal"), add("knob"); break;
        case ZorloStudioTool::set_pedal: add("pedal"), add("action"); break;
        case ZorloStudioTool::open_pedal_report:
        case ZorloStudioTool::make_playable:
        case ZorloStudioTool::start_sitting: add("pedal"); break;
        case ZorloStudioTool::arm_track:
        case ZorloStudioTool::bounce_track:
        case ZorloStudioTool::hear_track:
        case ZorloStudioTool::clear_rides: addTrack(); break;
        case ZorloStudioTool::transport: add("action"); break;
        case ZorloStudioTool::name_card: add("name"); break;
        case ZorloStudioTool::compare_to_reference: addTrack(), add("leg"); break;
        case ZorloStudioTool::set_level:
            addTrack();
            if (const std::optional<double> db = numberOf("db"))
                pieces.append(text(RuruvavOzed::Master::dbText(*db)));
            break;
        case ZorloStudioTool::set_pan:
            addTrack();
            // The argument is in percent and `panText` is handed a fraction: 30 becomes 0.3.
            if (const std::optional<double> pan = numberOf("pan"))
                pieces.append(text(RuruvavOzed::Exporter::panText(*pan / 100)));
            break;
        case ZorloStudioTool::set_board: addTrack(), add("board"); break;
        case ZorloStudioTool::set_send: addTrack(), add("bus"); break;
        case ZorloStudioTool::mix_song: add("target"); break;
        case ZorloStudioTool::set_eq:
            addTrack();
            // A band edit is titled by its band and any other by its shape, so when both are sent
            // the band is shown.
            if (string(arguments, "band"))
                add("band");
            else
                add("shape");
            break;
        case ZorloStudioTool::ride_level:
            addTrack();
            if (const std::optional<JSONValue> points = member(arguments, "points"); points && points->arrayValue()) {
                const size_t n = points->arrayValue()->size();
                // Shows how many points there are, not the points: one gives "1 point", three give
                // "3 points".
                pieces.append(QString::number(n) + (n == 1 ? QStringLiteral(" point") : QStringLiteral(" points")));
            }
            break;
        default: break;
        }
    }
    QString detail = pieces.join(QString::fromUtf8(" \u00b7 "));
    // A detail of exactly 80 characters stays whole. A longer one keeps 79 and gains the ellipsis,
    // which makes 80 again. The tool's name is added afterwards and is not counted.
    if (VornChatAttachment::leadingCharacters(detail, 80) != detail)
        detail = VornChatAttachment::leadingCharacters(detail, 79) + QString::fromUtf8("\u2026");
    // With no pieces the name stands alone, without the two trailing blanks.
    return detail.isEmpty() ? call.name : call.name + QStringLiteral("  ") + detail;
}

std::optional<QString> ZorloStudioTools::detail(const VornDeviceToolCall &call)
{
    const Arguments arguments = call.parsedArguments().value_or(Arguments{});
    // The order is the priority: `set_pedal` with a pedal and an action shows the pedal, and
    // `set_board` shows the track and not the board.
    for (const char *name : {"pedal", "track", "action", "board"}) {
        const std::optional<JSONValue> value = member(arguments, name);
        if (!value)
            continue;
        // A value that cannot be shown as text does not end the search; the next name is tried.
        // The `string_view` makes this a comparison of the text, where two plain `const char *`
        // would compare addresses.
        if (const std::optional<QString> shown = name == std::string_view("track") ? ZorloSteps::trackArgument(*value) : value->stringValue())
            return shown;
    }
    return std::nullopt;
}

} // namespace OxbaneStudio
