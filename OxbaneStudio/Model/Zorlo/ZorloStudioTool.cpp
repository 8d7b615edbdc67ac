/*
 * Turns a fixed table of tool descriptions into what the model is offered: wire names, summaries
 * and JSON Schemas of the arguments. A ZorloStudioTool holds nothing but its enum value, which
 * serves as an index into the table, so the enum and the table must keep the same order and
 * length. Reading goes one way from there: entry() finds the row, propertySchema() turns each
 * property into JSON, and parameters() gathers them for both schema() and clientToolDefs(). A name
 * sent back by the model takes the opposite path through fromRawValue(), which compares it with
 * the same table.
 */
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTool.h"

#include <utility>

using VornAPIKit::JSONValue;

namespace OxbaneStudio {

namespace {

// One argument of a tool. The strings are bare pointers that Property does not own, so they must
// outlive it; the table gives it literals, which last as long as the program. That also makes
// copying a Property in concatenated() cheap and harmless.
struct Property {
    // The kind picks the JSON shape in propertySchema(). The first three map to the JSON type of
    // the same name; choice becomes a string with an enum, and points an array of objects. A new
    // kind needs a case there as well.
    enum class Kind { string, number, boolean, choice, points };
    // Used twice by parameters(), as the key under "properties" and as the entry in "required", so
    // the two cannot drift apart.
    const char *name;
    Kind kind;
    // Whether the name goes into the "required" array. An optional argument is still described in
    // full; what its absence means is told to the model only in the description, as in "default
    // false" for arm_track's additive.
    bool required;
    // Read for Kind::choice alone; the rows of other kinds leave it empty. The bus of set_send,
    // with room and plate, comes out as "enum": ["room", "plate"].
    std::vector<const char *> values; // a choice's values, in order
    const char *description;
};

// One tool's row. It does not carry its own enum value: its position in the table is what ties it
// to one.
struct Entry {
    const char *name;
    const char *summary;
    // Makes summary() add a sentence promising the model both state and heard in the result, so
    // set it only for a tool whose result really has them. set_pan has it; set_master, which works
    // on the sum, and clear_rides, whose track is optional, do not.
    bool movesStrip; // its result carries the track's strip and hearing
    std::vector<Property> properties;
};

using Kind = Property::Kind;

// Joins property lists end to end, in the order given, so that a row can place shared properties
// between its own. For set_drum_bus the parts hold 1, 6 and 1 properties and give 8: on, the six
// from shelves(), then gain. Names are not compared, so a part must not repeat a name from
// another.
std::vector<Property> concatenated(std::initializer_list<std::vector<Property>> parts)
{
    std::vector<Property> all;
    // By reference, because the elements of an initializer_list are const and could only be copied
    // anyway; insert() makes the one copy that is needed.
    for (const std::vector<Property> &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The compressor and the three bands the master and the drum bus share.
std::vector<Property> shelves()
{
    // An edit here changes set_master and set_drum_bus together. Their gain is left to each row
    // because the wording differs: the master's speaks of a ceiling, which the drum bus does not
    // have. The ranges are words for the model only, since plain() writes no minimum or maximum; a
    // low of 15 still fits the schema.
    return {
        {"glue", Kind::number, false, {}, "0 none … 10."},
        {"attack", Kind::number, false, {}, "0…10."},
        {"release", Kind::number, false, {}, "0…10."},
        {"low", Kind::number, false, {}, "The shelf under 100 Hz, dB (−12…12)."},
        {"mid", Kind::number, false, {}, "The bell at 1 kHz, dB."},
        {"high", Kind::number, false, {}, "The shelf over 8 kHz, dB."},
    };
}

// The model reads these words: they are the tools' vocabulary, kept as they are.
const std::vector<Entry> &entries()
{
    // Built on the first call and kept from then on; C++ makes that first initialization happen
    // once even when threads race for it. Row n belongs to the enumerator with value n: set_knob
    // is the third in both lists and so is found at index 2. A tool added, removed or moved here
    // must be added, removed or moved in the enum too, or each later tool answers with its
    // neighbour's name and arguments. The fields stand in declaration order: name, summary,
    // movesStrip, properties. A tool without arguments has an empty last list, not a missing one.
    static const std::vector<Entry> all = {
    {"list_board", "The pedalboard being edited in the Studio: its name, every pedal in chain order with its footswitch and each knob's name, value and range, and the names of the other boards.", false, {
    }},
    {"swap_board", "Show another board on the FX screen, by name (list_board names them). A track that plays through a board follows it.", false, {
        {"board", Kind::string, true, {}, "The board's name, as list_board names it."},
    }},
    {"set_knob", "Turn one knob on a pedal of the board being edited: the pedal by name, the knob by name (as list_board reports it), the value in the knob's own range.", false, {
        {"pedal", Kind::string, true, {}, "The pedal's name on the board."},
        {"knob", Kind::string, true, {}, "The knob's name, as list_board reports it."},
        {"value", Kind::number, true, {}, "The new value, within the knob's min and max."},
    }},
    {"set_pedal", "A pedal's place on the board being edited: footswitch on or off, or put a pedal from the shelf on the board / take it off.", false, {
        {"pedal", Kind::string, true, {}, "The pedal's name."},
        {"action", Kind::choice, true, {"on", "off", "add", "remove"}, "on/off = the footswitch; add = from the shelf onto the board; remove = off the board."},
    }},
    {"list_pedals", "Every pedal registered in the Studio, filed by kind (Fuzz, Drive, Delay, Reverb, Modulation, Dynamics, Filter, Pitch, Other makers'): name, kind, whether it is on the board, whether it was captured from hardware and whether its analysis report and playable model exist.", false, {
    }},
    {"open_pedal_report", "Open a captured pedal's analysis report (what the capture measured) in the browser.", false, {
        {"pedal", Kind::string, true, {}, "The captured pedal's name."},
    }},
    {"make_playable", "Fit the playable pedal to a captured pedal (about a minute of arithmetic): the card on the board gets knobs and makes sound when it is done.", false, {
        {"pedal", Kind::string, true, {}, "The captured pedal's name."},
    }},
    {"list_tracks", "The open song: name, tempo, signature, key, count-in, and every track with its input, arm, takes and the board it plays through. Says when no song is open.", false, {
    }},
    {"arm_track", "Arm a track to record (by its name or number); additive adds it beside the armed ones, else it takes the arm alone.", false, {
        {"track", Kind::string, true, {}, "The track's name or its number (1-based)."},
        {"additive", Kind::boolean, false, {}, "Add this arm beside the others (default false)."},
    }},
    {"transport", "Drive the transport: play, stop, or back to bar 1.", false, {
        {"action", Kind::choice, true, {"play", "stop", "to_start"}, "What the transport does."},
    }},
    {"record", "Record from the playhead's bar on the armed tracks (with nothing armed, the obvious track is armed). The count-in plays first from mid-song.", false, {
    }},
    {"bounce_track", "Print a track through its board as a new take: the board comes off the track and the sound is on disk (Delete last take undoes it).", false, {
        {"track", Kind::string, true, {}, "The track's name or its number (1-based)."},
    }},
    {"start_sitting", "Start a sitting: one guitar pass, then every pedal plugged in captures itself. Goes to the FX screen and says where the sitting starts (Create pedal › Start a sitting); Zorlo cannot start it itself yet.", false, {
        {"pedal", Kind::string, false, {}, "Optional: the first pedal's name."},
    }},
    {"name_card", "Name the card of the pedal just captured in the sitting.", false, {
        {"name", Kind::string, true, {}, "The name for the card."},
    }},
    {"export_package", "Write the song's export package: a Live Set at 1.1.1, the click, every track as a WAV from bar 1 at one length (the stems), the reference mix, the tempo MIDI file and SONG.txt, zipped into the song's exports folder.", false, {
    }},
    {"list_exports", "The packages written for the open song, newest first.", false, {
    }},
    {"hear_track", "Hear one track as it sits in the mix (at its level, placed by its pan): loudness, true peak, crest, the spectrum as five shares (low, low-mid, mid, presence, air) and the loudest third-octave bands, width, how many bars sound, where other tracks cover it band by band, and — when the reference set is installed — its role (kick, snare, lead vocal…) graded against the house's own stems of that role: the crest and the five shares, each inside the house's middle half or not, and how far off. Numbers to reason over, before any move.", false, {
        {"track", Kind::string, true, {}, "The track's name or its number (1-based)."},
        {"against", Kind::string, false, {}, "Optional: one other track to read the masking against; default every other track."},
    }},
    {"hear_mix", "Hear the mix as the package prints it and the engine plays it (levels, pans, mutes, solos, sends, returns, through the master when it is on): the mix's loudness, true peak, range, crest, shares and width, plus every track's loudness inside the mix. Read this before and after a round of moves.", false, {
    }},
    {"compare_to_reference", "This song's mix against the house's reference set. When the set holds this same Talvek song, the comparison is against the reference engineer's own mix of it, axis by axis, with how far off; otherwise against the house's targets drawn from every reference: loudness, range, true peak, crest, width, correlation and the five shares, each with the value, the house's middle half and whether it is inside. Says which reference it used. With track, that one track is compared with the house's stems of its role (the set's kicks for a kick, its lead vocals for a lead vocal) on the crest and the five shares and, when the song is in the set, with the reference engineer's own stem of that role in the same song.", false, {
        {"leg", Kind::choice, false, {"mix", "master", "limited"}, "Which reference leg: mix (the reference engineer's mix print; the default), master (unlimited) or limited (the release)."},
        {"track", Kind::string, false, {}, "Optional: one track's name or number; that track is compared with the house's stems of its role (and the reference engineer's stem of the role in the same song) instead of the mix against the leg."},
    }},
    {"set_level", "Set a track's fader, in dB over unity (0 = as recorded, −6 about half as loud, +3.5 the top of the fader, −60 or under silent). Returns the level before and after; an undo step. Asked PAST the top (a track at +3.5 that should be 2 dB louder: db 5.5), the tool makes room instead of refusing: the track goes to the top and every other fader comes down by the overflow, the master re-matched when it holds a target, one undo step — the result's `sentence` says so. Never answer 'it's at the top of the fader, I can't push it higher': ask for the level the mix needs.", true, {
        {"track", Kind::string, true, {}, "The track's name or its number (1-based)."},
        {"db", Kind::number, true, {}, "The fader in dB over unity: 0 as recorded, −6 about half, +3.5 the top; −60 or under silent. Past +3.5 the track goes to the top and every other fader comes down by the rest (room is made; never a refusal)."},
    }},
    {"set_pan", "Place a track: pan from −100 (hard left) through 0 (centre) to +100 (hard right). Returns the pan before and after; an undo step.", true, {
        {"track", Kind::string, true, {}, "The track's name or its number (1-based)."},
        {"pan", Kind::number, true, {}, "−100 hard left … 0 centre … +100 hard right."},
    }},
    {"set_board", "Put a track through a board by name: a board on this computer (list_board names them), the house's starter by role (Vocal, Backing Vocals, Kick, Snare, Hi-Hat, Toms, Overheads, Bass, Acoustic — each with its EQ at the head, then the dynamics, then the colour), a genre board from FX, or 'none' to play the track as recorded. A role board is one board for every track of the role, on every song: a kick put through Kick sounds like every other kick on it. Returns the board before and after and the board's whole chain (every pedal, on or off), and says when the board was built for another role (a kick on a guitar board picks up its fuzz) — then the role board, or set_eq scope song for the track's own fork, is the move; an undo step.", true, {
        {"track", Kind::string, true, {}, "The track's name or its number (1-based)."},
        {"board", Kind::string, true, {}, "A board's name on this computer, a role (Vocal, Backing Vocals, Bass, Acoustic), a genre board from FX, or 'none'."},
    }},
    {"set_send", "A track's send to a return bus — room (the Canyon reverb) or plate (the Salt Flat) — as a percent 0–100, post-fader. Returns the send before and after; an undo step.", true, {
        {"track", Kind::string, true, {}, "The track's name or its number (1-based)."},
        {"bus", Kind::choice, true, {"room", "plate"}, "room = the Canyon reverb return; plate = the Salt Flat return."},
        {"percent", Kind::number, true, {}, "The send, 0–100."},
    }},
    {"set_master", "The master on the sum: on/off, glue 0–10, attack and release 0–10, low/mid/high shelves in dB, gain in dB, the true-peak ceiling in dBTP, the delivery target (house = the house's loudness and ceiling from the reference set — the Studio's own bar; spotify −14 LUFS; ebu-r128 −23; or none), and match = set the gain so the mix lands on the target — with no target named, the house. Every field optional; the rest stay. Returns the master before and after, with the mix heard before and after; an undo step.", false, concatenated({{
        {"on", Kind::boolean, false, {}, "The master on the sum."},
    }, shelves(), {
        {"gain", Kind::number, false, {}, "After the glue, before the ceiling, dB (−24…24)."},
        {"ceiling", Kind::number, false, {}, "dBTP (−12…0); no true peak passes it."},
        {"target", Kind::choice, false, {"house", "spotify", "ebu-r128", "none"}, "The delivery target: house = the house's limited leg, its loudness and ceiling (needs the reference set; the default for match), spotify (−14 LUFS), ebu-r128 (−23), none."},
        {"match", Kind::boolean, false, {}, "Set the gain so the mix lands on the target — the house when no target is named (needs takes)."},
    }})},
    {"print_and_grade", "Print the mix in memory through the master, exactly as the package would, and grade it: loudness and true peak against the song's delivery target, and the mix against the house's limited leg. Writes nothing (export_package writes the package).", false, {
    }},
    {"mix_song", "Mix the open song end to end the way the house does: hear every track; set the faders to the house's balances (each family over the drums); place the tracks; put the role board on every track of a role that has one and no board yet (vocals, backing vocals, kick, snare, hi-hat, toms, overheads, bass, acoustics, each with its EQ at the head); send the vocals and the drums' tops to the returns; cut the song into sections (intro, verse, chorus, solo, bridge, outro) and write the house's rides by section (the lead vocal up in the choruses, the rhythm guitars down under the verse vocal, the solo up where it sings, everything eased up into the last section); match the master to the target (house = the house's loudness and ceiling, or spotify, ebu-r128, none); then print the mix in memory and grade it against the target, the house's limited leg and, when the set has it, the reference engineer's print of the same song, per section too, and every track against the house's stems of its role. The whole mix is one undo step and every move has its line in the report; a grade under the bar is a message, never a silent export. apply false plans the moves and changes nothing; rides false is the static mix.", false, {
        {"target", Kind::choice, false, {"house", "spotify", "ebu-r128", "none"}, "What the master is matched to: house (the house's limited-leg loudness and ceiling; default when the reference set is installed), spotify (−14 LUFS), ebu-r128 (−23), none (the master on, the gain as it is)."},
        {"pans", Kind::boolean, false, {}, "Place the tracks (default true)."},
        {"boards", Kind::boolean, false, {}, "Put the role boards on tracks that have none (default true)."},
        {"sends", Kind::boolean, false, {}, "Send the vocals, the acoustics and the drums' tops to the returns where the send is none (default true)."},
        {"rides", Kind::boolean, false, {}, "Write the house's rides by section (default true); false is the static mix."},
        {"apply", Kind::boolean, false, {}, "false = plan the moves and report them, changing nothing (default true)."},
    }},
    {"set_eq", "One band of a track's EQ — the EQ at the head of its board (or a private EQ on a track with no board): band = low_cut · low_shelf · bell_1 … bell_4 · high_shelf · high_cut; hz, db (bells and shelves; ±18), width (bells, octaves), on (a cut in or out); every field optional, the rest stay. shape = 'role' sets the whole EQ to the track's role's house shape first, 'flat' clears it. scope = board (default on a shared board: every track on the board follows, on every song) or song (this song only: a copy of the board is forked for this track, named for the song). Returns the band before and after; an undo step. Without a band, hz and db take the first FREE bell; a bell that already does something is not re-aimed at another frequency unless replace: true (re-tuning its db or width is a move) — the result names the band it wrote (band_written) and what was there (replaced), so no band is overwritten by accident. Read hear_track's role grade first: a share over the house's middle half wants a cut in that band, one under wants a lift.", true, {
        {"track", Kind::string, true, {}, "The track's name or its number (1-based)."},
        {"band", Kind::choice, false, {"low_cut", "low_shelf", "bell_1", "bell_2", "bell_3", "bell_4", "high_shelf", "high_cut"}, "Which band of the eight."},
        {"hz", Kind::number, false, {}, "The band's frequency, 20–20000."},
        {"db", Kind::number, false, {}, "The gain, −18…18 (bells and shelves)."},
        {"width", Kind::number, false, {}, "A bell's width in octaves, 0.1–4."},
        {"on", Kind::boolean, false, {}, "A cut in (true) or out (false); any band on or off."},
        {"shape", Kind::choice, false, {"role", "flat"}, "Before the band: role = the whole EQ set to the track's role's house shape; flat = cleared."},
        {"scope", Kind::choice, false, {"board", "song"}, "On a shared board: board (default — every track on the board follows, on every song) or song (a copy of the board forked for this track)."},
        {"replace", Kind::boolean, false, {}, "A bell that already does something is not re-aimed at another hz unless replace is true. Without a band, hz and db take the first free bell."},
    }},
    {"set_drum_bus", "The drum bus: every track of a drum role (kick, snare, hi-hat, toms, overheads, room mic, a kit print) summed apart and run through one glue (0–10), three bands (low/mid/high shelves in dB) and a gain (dB) before it joins the mix — one squeeze over the whole kit, the way a drum bus holds a kit together. on/off and every field optional; the rest stay. Returns the bus before and after and the tracks on it; an undo step.", false, concatenated({{
        {"on", Kind::boolean, false, {}, "The drum bus on."},
    }, shelves(), {
        {"gain", Kind::number, false, {}, "After the glue, dB (−24…24)."},
    }})},
    {"ride_level", "Ride a track's level over time: breakpoints in dB over the fader at bars (or seconds), a straight line between them, held before the first and after the last. shape line (default) eases each move over the beat before its point; hold steps at the point. Replaces the track's level ride; an undo step. hear_mix reports the song's sections to ride against.", true, {
        {"track", Kind::string, true, {}, "The track's name or its number (1-based)."},
        {"points", Kind::points, true, {}, "The breakpoints, in order: each {bar: 17, db: 1.5} (bar 1-based, a fraction for a beat: 17.5 is bar 17 beat 3 in 4/4) or {seconds: 42.0, db: 1.5}; db −24…12 over the fader."},
        {"shape", Kind::choice, false, {"line", "hold"}, "line (default): each move eases over the beat before its point; hold: a step at the point."},
    }},
    {"clear_rides", "Clear a track's rides (level, pan and sends), or every track's with no track given. An undo step.", false, {
        {"track", Kind::string, false, {}, "The track's name or its number; none clears every track's rides."},
    }},
    };
    // The reference stays good until the program ends, which is what lets entry() and the loop in
    // parameters() refer into the table instead of copying rows.
    return all;
}

// The index is not checked against the table's size, so this relies on one row for each
// enumerator. The inner cast goes through the class's conversion to Value, the outer one makes the
// index.
const Entry &entry(ZorloStudioTool tool) { return entries()[size_t(ZorloStudioTool::Value(tool))]; }

// The table's texts hold characters outside ASCII, such as the minus sign, the ellipsis and the
// long dash, and are decoded here as UTF-8. The literals must therefore be compiled to UTF-8, or
// the model reads garbled ranges.
QString utf8Text(const char *text) { return QString::fromUtf8(text); }

// The schema of a value that needs only a type and a description. The type must be a JSON Schema
// type name; it is written as given.
JSONValue plain(const char *type, const char *description)
{
    return JSONValue::object({{"type", type}, {"description", utf8Text(description)}});
}

// The one builder of enumerated string properties.
JSONValue choice(const std::vector<const char *> &values, const char *description)
{
    // Keeps the table's order, so the model reads the values in the sequence the row lists them.
    JSONValue::Array list;
    // The values skip utf8Text(), unlike the descriptions; those in the table are plain ASCII
    // words, as these must be matched letter for letter when they come back.
    for (const char *value : values)
        list.emplace_back(value);
    // The list is moved because it is not used again. The type stays "string": the enum narrows it
    // to the listed words.
    return JSONValue::object({{"type", "string"}, {"enum", JSONValue(std::move(list))}, {"description", utf8Text(description)}});
}

// The schema of a list of breakpoints, used by ride_level. The property's own description goes on
// the array, while the three members of a point have fixed texts here, so a change of range has to
// be made in both places.
JSONValue points(const char *description)
{
    // Only db is required because a point may be placed by bar or by seconds. That one of the two
    // is needed is said in the property's description and not by the schema. A bar of 17.5 is half
    // of bar 17 gone: in 4/4 that is two beats past beat 1, so beat 3.
    const JSONValue item = JSONValue::object({
        {"type", "object"},
        {"properties", JSONValue::object({{"bar", plain("number", "1-based bar, fractional for a beat.")},
                                          {"seconds", plain("number", "Seconds from the start.")},
                                          {"db", plain("number", "dB over the fader, \u221224\u202612.")}})},
        {"required", JSONValue::array({"db"})},
    });
    return JSONValue::object({{"type", "array"}, {"description", utf8Text(description)}, {"items", item}});
}

// Chooses the builder for one property. The name and the required flag play no part here;
// parameters() places those around the result.
JSONValue propertySchema(const Property &property)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point at
    // a kind added without a schema.
    switch (property.kind) {
    case Kind::string: return plain("string", property.description);
    case Kind::number: return plain("number", property.description);
    case Kind::boolean: return plain("boolean", property.description);
    case Kind::choice: return choice(property.values, property.description);
    case Kind::points: return points(property.description);
    }
    // Reached only by a value outside the enumerators; it gives the function a result on that path
    // too, and the argument is then described as a plain string.
    return plain("string", property.description);
}

} // namespace

// The order here is the order of names(), schemas() and clientToolDefs(), since all three walk
// this array. The length comes from count, which is clear_rides + 1, so clear_rides has to stay
// the last enumerator or count must be changed with it.
const std::array<ZorloStudioTool, ZorloStudioTool::count> &ZorloStudioTool::allCases()
{
    // The lambda exists to get the indices 0 to count - 1 as a pack; it is called at once, and the
    // static keeps its result. The cast from index to Value relies on the enumerators running from
    // 0 without gaps.
    static const auto all = []<size_t... I>(std::index_sequence<I...>) {
        // The array is filled as it is made because the class has no default constructor, so an
        // empty array to be filled in a loop would not compile.
        return std::array<ZorloStudioTool, count>{ZorloStudioTool(Value(I))...};
    }(std::make_index_sequence<count>());
    return all;
}

// Looks a name up by walking the tools and comparing each one's table name, so there is no second
// list of names to maintain. The first match wins, which means names in the table must be unique.
// "set_pan" is found; "Set_Pan" and "set_pan " are not.
std::optional<ZorloStudioTool> ZorloStudioTool::fromRawValue(const QString &name)
{
    for (ZorloStudioTool tool : allCases())
        if (tool.rawValue() == name)
            return tool;
    // The answer for an unknown name, the empty one included, as no row has an empty name. Callers
    // have to test the result before they use it.
    return std::nullopt;
}

QString ZorloStudioTool::rawValue() const { return utf8Text(entry(*this).name); }

QString ZorloStudioTool::baseSummary() const { return utf8Text(entry(*this).summary); }

// The text the model is given, in both schema() and clientToolDefs(). baseSummary() is the same
// text without the sentence about the result.
QString ZorloStudioTool::summary() const
{
    if (!entry(*this).movesStrip)
        return baseSummary();
    // The added text starts with a blank because the table's summaries end at their full stop. The
    // words state and heard name members of the result, so they must change here if they change
    // there.
    return baseSummary() + QStringLiteral(" The result carries the track's whole strip after the move (state) and its hearing before "
                                          "and after (heard): say those numbers, never an earlier reply's.");
}

// Builds the arguments' schema from the row in one pass. For arm_track, "properties" gets track
// and additive while "required" gets track alone. For a tool without arguments the loop does not
// run, and both members are written empty.
VornAPIKit::JSONValue ZorloStudioTool::parameters() const
{
    JSONValue::Object properties;
    JSONValue::Array required;
    // The range is a member of a row in the static table, not of a temporary, so the reference
    // holds for the whole loop.
    for (const Property &property : entry(*this).properties) {
        // Assigning by key means a name used twice in one row would keep only its later schema,
        // while "required" could list it twice.
        properties[utf8Text(property.name)] = propertySchema(property);
        if (property.required)
            required.emplace_back(property.name);
    }
    // Both containers are moved into the result, so this has to come after the loop and nothing
    // may read them afterwards.
    return JSONValue::object({{"type", "object"}, {"properties", JSONValue(std::move(properties))}, {"required", JSONValue(std::move(required))}});
}

// The nested form, with the description one level down under "function". It takes its three parts
// from the same methods as clientToolDefs(), so both forms describe a tool alike.
VornAPIKit::JSONValue ZorloStudioTool::schema() const
{
    return JSONValue::object({
        {"type", "function"},
        {"function", JSONValue::object({{"name", rawValue()}, {"description", summary()}, {"parameters", parameters()}})},
    });
}

// Besides listing the tools for the port, this supplies the names quoted when a call asks for a
// tool that does not exist.
QStringList ZorloStudioTool::names()
{
    QStringList list;
    for (ZorloStudioTool tool : allCases())
        list.append(tool.rawValue());
    return list;
}

// Built anew on each call and returned by value, so a caller may change its list without touching
// the table.
std::vector<VornAPIKit::JSONValue> ZorloStudioTool::schemas()
{
    std::vector<JSONValue> list;
    for (ZorloStudioTool tool : allCases())
        list.push_back(tool.schema());
    return list;
}

std::vector<VornClientToolDef> ZorloStudioTool::clientToolDefs()
{
    std::vector<VornClientToolDef> list;
    // The braces fill the definition by position: name, description, then the arguments' schema
    // without the "function" wrapper that schema() puts around it.
    for (ZorloStudioTool tool : allCases())
        list.push_back({tool.rawValue(), tool.summary(), tool.parameters()});
    return list;
}

} // namespace OxbaneStudio
