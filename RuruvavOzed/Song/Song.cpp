/*
 * Builds a song, brings its values into range, and carries it to and from JSON text. Loading runs
 * from decode, which parses the bytes, to fromJSON, which reads the song's own fields and hands
 * tracks, takes, boards and buses to their types' readers; saving runs from encode through toJSON.
 * Where a song stays usable without a bad value, loading repairs or drops it and says so in the
 * optional notices list; other refusals are thrown. fromJSON does not run normalize itself.
 */
#include "RuruvavOzed/Song/Song.h"

#include "RuruvavOzed/Song/FieldReader.h"
#include "RuruvavOzed/Song/JSONWriter.h"
#include "RuruvavOzed/Song/TempoGrid.h"

#include <algorithm>
#include <cmath>

namespace RuruvavOzed {

using json = nlohmann::json;

const std::array<std::string_view, 12> Song::majorKeys = {
    "C", "C\u266F/D\u266D", "D", "D\u266F/E\u266D", "E", "F", "F\u266F/G\u266D", "G", "G\u266F/A\u266D", "A",
    "A\u266F/B\u266D", "B"};
// Starts at A rather than C, so that an index gives the relative minor of the major key at the
// same index: 0 pairs C with Am, 3 pairs E flat with Cm. Reordering either table alone breaks the
// pairing.
const std::array<std::string_view, 12> Song::minorKeys = {
    "Am", "A\u266Fm/B\u266Dm", "Bm", "Cm", "C\u266Fm/D\u266Dm", "Dm", "D\u266Fm/E\u266Dm", "Em", "Fm",
    "F\u266Fm/G\u266Dm", "Gm", "G\u266Fm/A\u266Dm"};

Song::Song(std::string name, std::int64_t count) : name(std::move(name))
{
    // A count of 0 or less still makes one track, and one past trackCount makes trackCount of
    // them. Track numbers and names count from 1.
    count = std::clamp<std::int64_t>(count, 1, trackCount);
    for (std::int64_t k = 1; k <= count; ++k)
        tracks.emplace_back(k, "Track " + std::to_string(k));
}

namespace {

// Below `low` (or not a number) becomes `low`, above `high` becomes `high`.
double clamped(double value, double low, double high)
{
    // Written as a negation because a comparison with NaN is false: NaN lands here and becomes
    // low, where a plain value < low would let it through.
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

template <typename T>
json listJSON(const std::vector<T>& items)
{
    // Made an array from the start, so that an empty list is written as [] rather than as null,
    // which a default json value holds.
    json list = json::array();
    for (const T& item : items)
        list.push_back(item.toJSON());
    return list;
}

// The place of an entry as errors name it: "tracks" and 3 give "tracks[3]", counted from 0.
std::string indexed(const std::string& key, std::size_t index) { return key + "[" + std::to_string(index) + "]"; }

} // namespace

void Song::normalize()
{
    // Capped, then rounded to hundredths: 500 becomes 300 and 120.456 becomes 120.46. NaN fails
    // the comparison and becomes 40, as a slower tempo does.
    bpm = bpm >= 40 ? std::round(std::min(bpm, 300.0) * 100) / 100 : 40;
    numerator = std::clamp<std::int64_t>(numerator, 1, 12);
    // Two values remain possible, 4 and 8: a 2 or a 16 becomes 4.
    if (denominator != 8)
        denominator = 4;
    countInBars = std::clamp<std::int64_t>(countInBars, 0, 8);
    clickLevel = clamped(clickLevel, 0, 1);
    for (Track& track : tracks) {
        track.level = clamped(track.level, 0, 2);
        track.pan = std::isnan(track.pan) ? -1 : std::clamp(track.pan, -1.0, 1.0);
        // Sends, return settings and the drum bus keep what they were set to (a send above 1 is a
        // loud send, not a fault); only a value that is not a finite number goes, as it would make
        // every later save of the song fail.
        if (!std::isfinite(track.room))
            track.room = clamped(track.room, 0, 1);
        // As with room above, a finite 1.5 stays, infinity becomes 1, and NaN or minus infinity
        // becomes 0.
        if (!std::isfinite(track.plate))
            track.plate = clamped(track.plate, 0, 1);
        if (track.rides)
            track.rides = Rides(track.rides->level, track.rides->pan, track.rides->room, track.rides->plate);
    }
    if (master)
        master->normalize();
    if (returns)
        for (ReturnBus& bus : *returns)
            bus.repairNonFinite();
    // The drum bus keeps what it was set to (it is normalised when set), only non-finite values go.
    if (drums)
        drums->repairNonFinite();
}

std::string Song::signature() const { return std::to_string(numerator) + "/" + std::to_string(denominator); }

TempoGrid Song::grid() const { return TempoGrid{bpm, numerator, denominator, static_cast<double>(sampleRate)}; }

json Song::toJSON() const
{
    // fromJSON looks these keys up by the same names, so a key renamed here has to be renamed
    // there too.
    json object = {{"version", version},
                   {"name", name},
                   {"bpm", bpm},
                   {"numerator", numerator},
                   {"denominator", denominator},
                   {"countInBars", countInBars},
                   {"sampleRate", sampleRate},
                   {"bitDepth", bitDepth},
                   {"key", key},
                   {"notes", notes},
                   {"deviceUID", deviceUID},
                   {"bufferFrames", bufferFrames},
                   {"compensationSamples", compensationSamples},
                   {"trimSamples", trimSamples},
                   {"clickOn", clickOn},
                   {"clickLevel", clickLevel},
                   {"clickOutput", clickOutput},
                   {"clickSound", std::string(id(clickSound))},
                   {"musicOutput", musicOutput},
                   {"tracks", listJSON(tracks)},
                   {"takes", listJSON(takes)},
                   {"ridesOn", ridesOn}};
    // These four parts are written only when set, and fromJSON leaves a part unset when its key is
    // missing. A list that is set but empty is still written, so the difference survives a save.
    if (boards)
        object["boards"] = *boards;
    if (returns)
        object["returns"] = listJSON(*returns);
    if (master)
        object["master"] = master->toJSON();
    if (drums)
        object["drums"] = drums->toJSON();
    return object;
}

std::string Song::encode() const { return JSONWriter::pretty(toJSON()); }

Song Song::fromJSON(const json& value, std::vector<std::string>* notices)
{
    const FieldReader fields(value, "");
    Song song(fields.text("name"), 1);
    // The constructor makes at least one track whatever count it gets; that one goes before the
    // file's own are added, or it would stand in front of them.
    song.tracks.clear();
    song.version = fields.integer("version");
    song.bpm = fields.number("bpm");
    song.numerator = fields.integer("numerator");
    song.denominator = fields.integer("denominator");
    song.countInBars = fields.integer("countInBars");
    song.sampleRate = fields.integer("sampleRate");
    if (song.sampleRate < 1 || song.sampleRate > 768000) {
        // Every length in samples derives from the rate; a song must play at a rate some device has.
        if (notices)
            notices->push_back("The song's sample rate of " + std::to_string(song.sampleRate)
                               + " Hz cannot be used; the song was set to 48000 Hz.");
        // Only the rate is replaced: sample counts such as trimSamples are read as they stand and
        // not converted. Rates of 1 and 768000 are still accepted.
        song.sampleRate = 48000;
    }
    song.bitDepth = fields.integer("bitDepth");
    song.key = fields.text("key");
    song.notes = fields.text("notes");
    song.deviceUID = fields.text("deviceUID");
    song.bufferFrames = fields.integer("bufferFrames");
    song.compensationSamples = fields.integer("compensationSamples");
    song.trimSamples = fields.integer("trimSamples");
    song.clickOn = fields.boolean("clickOn");
    song.clickLevel = fields.number("clickLevel");
    song.clickOutput = fields.integer("clickOutput");
    if (const auto soundText = fields.optionalText("clickSound")) {
        const auto sound = clickSoundFromId(*soundText);
        // A file without the key keeps the sound a new Song starts with; a name that is present
        // but unknown stops the load instead of falling back to it.
        if (!sound)
            FieldReader::fail("clickSound", "\"" + *soundText + "\" is no click sound");
        song.clickSound = *sound;
    }
    song.musicOutput = fields.integer("musicOutput");

    const json& tracks = FieldReader::array(fields.require("tracks"), "tracks");
    for (std::size_t i = 0; i < tracks.size(); ++i)
        song.tracks.push_back(Track::fromJSON(tracks[i], indexed("tracks", i)));
    // Checked once the whole list is read, so an entry beyond the limit that Track::fromJSON
    // refuses still stops the load. The notice is put together before the erase because it gives
    // the full count: of 20 tracks it says 20, and the first sixteen stay.
    if (song.tracks.size() > static_cast<std::size_t>(trackCount)) {
        // Everything past the song's sixteen rows (the mixer, the engine, the exporter) assumes no more.
        if (notices)
            notices->push_back("The song file lists " + std::to_string(song.tracks.size()) + " tracks; a song holds "
                               + std::to_string(trackCount) + ", so the tracks after \"" + song.tracks[15].name
                               + "\" were left out.");
        song.tracks.erase(song.tracks.begin() + trackCount, song.tracks.end());
    }

    const json& takes = FieldReader::array(fields.require("takes"), "takes");
    // The index counts the file's entries, not the takes kept: with takes[1] left out, an error in
    // the next one still names takes[2].
    for (std::size_t i = 0; i < takes.size(); ++i) {
        Take take = Take::fromJSON(takes[i], indexed("takes", i));
        if (!Take::isBareFileName(take.file)) {
            // A take is played from the song's own audio folder only; a path would let a song file
            // read (and, on removal, delete) files anywhere.
            if (notices)
                notices->push_back("A take on track " + std::to_string(take.track) + " names \"" + take.file
                                   + "\", which is not a file of the song's audio folder; the take was left out.");
            continue;
        }
        song.takes.push_back(std::move(take));
    }

    if (const json* boards = fields.find("boards")) {
        FieldReader::array(*boards, "boards");
        song.boards.emplace();
        for (std::size_t i = 0; i < boards->size(); ++i) {
            try {
                song.boards->push_back((*boards)[i].get<Board>());
            } catch (const SongFileError&) {
                // Passed on as it is; this handler stands before the broader one so that the error
                // is not wrapped a second time.
                throw;
            } catch (const std::exception& error) {
                // What the conversion throws need not say which board it was about, so the entry's
                // place is added here, as in boards[2].
                FieldReader::fail(indexed("boards", i), error.what());
            }
        }
    }
    if (const json* returns = fields.find("returns")) {
        FieldReader::array(*returns, "returns");
        song.returns.emplace();
        for (std::size_t i = 0; i < returns->size(); ++i)
            song.returns->push_back(ReturnBus::fromJSON((*returns)[i], indexed("returns", i)));
    }
    if (const json* master = fields.find("master"))
        song.master = Master::fromJSON(*master, "master");
    // The drum bus has the master's type and is read by the same function; the second argument
    // tells the two apart.
    if (const json* drums = fields.find("drums"))
        song.drums = Master::fromJSON(*drums, "drums");
    // toJSON writes this key for every song, yet a file that lacks it still loads, with rides on.
    song.ridesOn = fields.optionalBoolean("ridesOn").value_or(true);
    return song;
}

Song Song::decode(std::string_view bytes, std::vector<std::string>* notices)
{
    json value;
    try {
        value = json::parse(bytes.begin(), bytes.end());
    } catch (const json::parse_error& error) {
        // parse_error derives from json::exception, so its handler has to come first; the broader
        // one would take it otherwise, and the byte position would be lost.
        throw SongFileError(SongFileError::Kind::damaged,
                            "The song file is damaged: it is not valid JSON (at byte " + std::to_string(error.byte)
                                + ").");
    } catch (const json::exception&) {
        // The parser's other refusal: a number beyond the range of a double (1e999).
        throw SongFileError(SongFileError::Kind::decode,
                            "The song file is damaged: it holds a number too large to read.");
    }
    // Kept outside the try: a json::exception thrown while the fields are read would otherwise be
    // reported as a number too large to read.
    return fromJSON(value, notices);
}

} // namespace RuruvavOzed
