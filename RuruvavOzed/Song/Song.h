#pragma once
// The whole song as one plain value: name, tempo and meter, recording and device settings, the
// click, the tracks and takes, the song's own copies of its boards, the reverb returns, the master and
// drum-bus settings and the switch for fader rides. Screens and services edit a copy and hand it
// back; nothing in it refers to live objects. Saved as song.json in the song folder.

#include "RuruvavOzed/Boards/Board.h"
#include "RuruvavOzed/Boards/EQShape.h"
#include "RuruvavOzed/Song/ClickSound.h"
#include "RuruvavOzed/Song/Master.h"
#include "RuruvavOzed/Song/ReturnBus.h"
#include "RuruvavOzed/Song/Segment.h"
#include "RuruvavOzed/Song/SongFileError.h"
#include "RuruvavOzed/Song/Take.h"
#include "RuruvavOzed/Song/Track.h"

#include <QUuid>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RuruvavOzed {

struct TempoGrid;

struct Song {
    std::int64_t version = 1;
    std::string name;
    double bpm = 120;               // quarter notes per minute, 40 to 300 in steps of 0.01
    std::int64_t numerator = 4;     // beats per bar, 1 to 12
    std::int64_t denominator = 4;   // 4 or 8
    std::int64_t countInBars = 2;   // 0 to 8
    std::int64_t sampleRate = 48000;
    std::int64_t bitDepth = 24;
    std::string key;                // one of majorKeys or minorKeys, or empty
    std::string notes;
    std::string deviceUID;          // empty when none is set
    std::int64_t bufferFrames = 256;
    std::int64_t compensationSamples = 0;
    std::int64_t trimSamples = 0;
    bool clickOn = true;
    double clickLevel = 0.5;        // linear, 0 to 1
    std::int64_t clickOutput = 0;   // output channel pair, 0 = first
    ClickSound clickSound = ClickSound::drums;
    std::int64_t musicOutput = 0;
    std::vector<Track> tracks;      // at most 16
    std::vector<Take> takes;        // a later take covers earlier ones where they overlap
    std::optional<std::vector<Board>> boards; // copies of the boards the tracks use
    std::optional<std::vector<ReturnBus>> returns;
    std::optional<Master> master;
    std::optional<Master> drums;
    bool ridesOn = true;

    static constexpr std::int64_t trackCount = 16;
    static const std::array<std::string_view, 12> majorKeys;
    static const std::array<std::string_view, 12> minorKeys;

    // A new song; the track count is clamped to 1...16, track k named "Track k".
    Song(std::string name, std::int64_t tracks);

    void normalize();
    std::string signature() const; // "4/4", "6/8"
    TempoGrid grid() const;
    bool canAddTrack() const { return static_cast<std::int64_t>(tracks.size()) < trackCount; }

    // ----- takes and segments
    std::vector<Take> takesOnTrack(std::int64_t track) const;
    std::vector<Segment> segments(std::int64_t forTrack) const;
    std::optional<Take> take(std::int64_t onTrack, std::int64_t at) const;
    std::optional<Take> splitTake(std::int64_t onTrack, std::int64_t at);
    // Returns the take's file when no remaining take uses it (the caller may delete it).
    std::optional<std::string> removeTake(const QUuid& id);
    bool references(std::string_view file) const;
    std::vector<Take> removeTakes(std::int64_t onTrack);
    std::optional<Take> deleteLastTake();
    std::int64_t contentEnd() const;
    std::int64_t exportLength() const;
    // `taken` names files that are not free although no take names them (an audio file kept for undo).
    using NameTaken = std::function<bool(const std::string&)>;
    std::string nextTakeFile(std::int64_t track, const NameTaken& taken = {}) const;
    std::string printFile(std::int64_t track, const Board& board, const NameTaken& taken = {}) const;
    static std::string slug(std::string_view text);
    static std::string fileSafe(std::string_view text);

    // ----- track list, arming and board copies
    struct ArmChoice {
        enum class Kind { track, addTrack, full };
        Kind kind;
        std::int64_t track = 0; // for Kind::track

        static ArmChoice arm(std::int64_t id) { return {Kind::track, id}; }
        static ArmChoice add() { return {Kind::addTrack, 0}; }
        static ArmChoice isFull() { return {Kind::full, 0}; }
        bool operator==(const ArmChoice& other) const
        {
            return kind == other.kind && (kind != Kind::track || track == other.track);
        }
    };
    struct RememberedInput {
        std::string name;
        std::optional<std::string> icon;
    };

    const Track* track(std::int64_t id) const; // the first track with the id
    Track* track(std::int64_t id);
    std::optional<Track> addTrack();
    std::optional<Track> addTrack(std::int64_t input);
    bool canRemoveTrack(std::int64_t id) const;
    bool removeTrack(std::int64_t id);
    bool setRows(const std::vector<std::int64_t>& forInputs,
                 const std::function<std::optional<RememberedInput>(std::int64_t)>& remembered);
    std::string uniqueTrackName(const std::string& name, std::int64_t forTrack) const;
    ArmChoice trackToArm(std::optional<std::int64_t> lastTouched) const;
    std::vector<std::int64_t> liveEmptyTracks(const std::set<std::int64_t>& live) const;
    std::vector<std::int64_t> vocalTracks() const;
    std::vector<std::int64_t> drumTracks() const;
    std::optional<Board> board(std::int64_t forTrack) const;
    void attach(const std::optional<Board>& board, std::int64_t toTrack);
    std::vector<std::int64_t> followBoards(const std::vector<Board>& registry);

    // ----- buses and sends
    Master masterBus() const;
    Master drumBus() const;
    void setMaster(Master settings);
    void setDrumBus(Master settings);
    bool drumBusInUse() const;
    ReturnBus returnBus(ReturnKind kind) const;
    void setReturn(ReturnBus bus);
    std::vector<ReturnKind> busesInUse() const;
    static std::pair<float, float> panGains(double pan); // (left, right) of the engine's pan law

    // ----- rides
    std::vector<Track> riddenTracks() const;

    // ----- track EQ on the track's board
    std::optional<std::pair<EQShape, bool>> eq(std::int64_t forTrack) const;
    std::optional<Board> setEQ(const std::optional<EQShape>& shape, bool on, std::int64_t forTrack,
                               const QUuid& pedal);

    // ----- song.json
    // Throws JSONWriter::Error when a number is not finite.
    nlohmann::json toJSON() const;
    std::string encode() const;
    // Throws SongFileError (decode). Takes whose file is not a bare name inside the audio folder are
    // left out, and a sentence for each goes to `notices` when given.
    static Song fromJSON(const nlohmann::json& value, std::vector<std::string>* notices = nullptr);
    // The same of a file's bytes; bytes that are not JSON at all throw SongFileError (damaged).
    static Song decode(std::string_view bytes, std::vector<std::string>* notices = nullptr);

    bool operator==(const Song&) const = default;
};

} // namespace RuruvavOzed
