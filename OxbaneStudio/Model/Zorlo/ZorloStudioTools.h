#pragma once

#include "OxbaneStudio/Model/Zorlo/VornDeviceToolResult.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioSurface.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTool.h"

#include "RuruvavOzed/Export/LoudnessTarget.h"
#include "RuruvavOzed/Mastering/MasterModel.h"
#include "RuruvavOzed/MixAnalysis/Hearing.h"
#include "RuruvavOzed/MixAnalysis/MixSection.h"
#include "RuruvavOzed/MixReference/StemRole.h"
#include "RuruvavOzed/Song/Rides.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "RuruvavOzed/Song/TrackRole.h"

#include <QCoroTask>
#include <QString>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <variant>

namespace OxbaneStudio {

// The song as the studio last rendered it: the song, every track's rendered mono audio by id and
// the export length in samples.
struct ZorloRenderedSong {
    RuruvavOzed::Song song;
    std::shared_ptr<const ZorloTrackAudio> audio; // never null
    std::int64_t length = 0;
    ZorloNotNumbers notNumbers;

    // Samples of one track's takes, or of all when none is named, that were not numbers and were
    // rendered as silence; a hearing of them says so.
    std::int64_t notNumbersOf(std::optional<std::int64_t> track = std::nullopt) const;
};

// The bands of a track's EQ as the model names them, in band order.
enum class EQBandRef { lowCut, lowShelf, bell1, bell2, bell3, bell4, highShelf, highCut };
inline constexpr std::array<const char *, 8> eqBandRefNames = {"low_cut", "low_shelf", "bell_1", "bell_2",
                                                               "bell_3",  "bell_4",    "high_shelf", "high_cut"};
// Exactly one of the eight names, case and all; nothing for anything else.
std::optional<EQBandRef> eqBandRef(const QString &name);

// One rendered track as the mixing tools see it.
struct MixPart {
    RuruvavOzed::Track track;
    RuruvavOzed::TrackRole trackRole; // the track's own role, else the one its name suggests
    RuruvavOzed::StemRole role;
    bool backing = false;
    std::optional<int> side; // -1 for a name saying L or LEFT, +1 for R or RIGHT
    std::vector<std::string> tokens; // the name's upper-case words

    static MixPart of(const RuruvavOzed::Track &track);
    bool has(std::initializer_list<const char *> words) const;
};

// The family balance a mix aims at: levels in LU over the drums.
struct MixBalances {
    QString source;
    std::map<RuruvavOzed::StemRole::Value, double> overDrumsLU;
    bool fromReference = false;
};

// One family's level move as the level planner decided it.
struct FamilyMove {
    RuruvavOzed::StemRole family;
    int count = 0;
    double hadLU = 0;
    double wantLU = 0;
    double movedDB = 0;
};

struct LevelPlan {
    std::map<std::int64_t, double> levels; // dB, by track id
    std::optional<RuruvavOzed::StemRole> anchor;
    std::vector<FamilyMove> moves;
    QStringList notes;
};

struct SendPlan {
    std::int64_t track = 0;
    QString bus; // "room" or "plate"
    double percent = 0;
};

struct RidePlan {
    std::int64_t id = 0;
    QString name;
    RuruvavOzed::RidePoints points;
    QString line;
};

// Ride offsets in dB and where they come from.
struct RideAmounts {
    double vocalChorus = 1.5, vocalLastChorus = 2, guitarVerse = -1.5, solo = 2, lastSection = 1;
    QString source;
};

struct SectionGrade {
    int within = 0;
    int of = 0;
    VornAPIKit::JSONValue::Array rows;
};

// Whether a call asks the user before it runs, and what it would do.
struct VornDeviceToolApproval {
    std::optional<QString> reason; // none: the call runs at once

    static VornDeviceToolApproval none() { return {}; }
    static VornDeviceToolApproval ask(QString reason) { return {std::move(reason)}; }
    bool asks() const { return reason.has_value(); }
    bool operator==(const VornDeviceToolApproval &) const = default;
};

// The assistant's studio tools: each handler reads and edits the studio through the surface and
// hands back one result for the model. Main thread only; hearing runs on the global thread pool.
class ZorloStudioTools {
public:
    explicit ZorloStudioTools(std::shared_ptr<ZorloStudioSurface> surface) : surface(std::move(surface)) {}

    std::shared_ptr<ZorloStudioSurface> surface;

    static inline const QString songClosed = QStringLiteral("The song closed under the move.");

    // ----- running one call
    // Checks the arguments, then runs the tool's handler; never throws: a refusal or a failure
    // is a result with `ok` false. Main thread.
    QCoro::Task<VornDeviceToolResult> execute(ZorloStudioTool tool, VornAPIKit::JSONValue::Object arguments) const;
    // The sentence of the first argument check that fails; nothing when the call may run.
    static std::optional<QString> refusal(ZorloStudioTool tool, const VornAPIKit::JSONValue::Object &arguments);
    // Whether the user is asked first, and why.
    static VornDeviceToolApproval approval(ZorloStudioTool tool, const VornAPIKit::JSONValue::Object &arguments);
    // The call's step title: its name, two blanks and its main arguments ("set_pan  Bass · L 30").
    static QString stepTitle(const VornDeviceToolCall &call);
    // The one argument an approval card shows: pedal, track or action, else board.
    static std::optional<QString> detail(const VornDeviceToolCall &call);

    // ----- names as the model gives them
    // The first of `names` equal to the trimmed, lower-cased `given`, else the first holding it.
    static std::optional<size_t> nameMatch(const QString &given, const std::vector<std::string> &names);

    // ----- the board being edited and the pedals
    VornDeviceToolResult listBoard() const;
    VornDeviceToolResult swapBoard(const QString &board) const;
    VornDeviceToolResult setKnob(const QString &pedal, const QString &knob, float value) const;
    // action: "add", "remove", else the footswitch ("on" turns it on).
    VornDeviceToolResult setPedal(const QString &pedal, const QString &action) const;
    VornDeviceToolResult listPedals() const;
    // A registry pedal by name; `onBoard` keeps only the pedals on (true) or off (false) the board.
    std::optional<RuruvavOzed::Pedal> pedal(const QString &name, std::optional<bool> onBoard) const;
    VornAPIKit::JSONValue::Object boardJSON(const RuruvavOzed::Board &board, bool withKnobs) const;

    // ----- tracks, transport, reports and export
    VornDeviceToolResult listTracks() const;
    VornDeviceToolResult armTrack(const QString &track, bool additive) const;
    VornDeviceToolResult transport(const QString &action) const;
    QCoro::Task<VornDeviceToolResult> record() const;
    VornDeviceToolResult bounce(const QString &track) const;
    VornDeviceToolResult exportPackage() const;
    VornDeviceToolResult listExports() const;
    VornDeviceToolResult openReport(const QString &pedal) const;
    VornDeviceToolResult makePlayable(const QString &pedal) const;

    // ----- finding a track and the shapes of results
    // By number (an id, then a 1-based position), else an equal name, else the first name holding the text.
    static std::optional<RuruvavOzed::Track> track(const QString &text, const RuruvavOzed::Song &song);
    struct Edited {
        RuruvavOzed::Song song;
        RuruvavOzed::Track track;
    };
    std::optional<Edited> edited(const QString &name) const;
    VornDeviceToolResult noTrack(const QString &name) const;
    static VornDeviceToolResult moved(const RuruvavOzed::Track &track, const QString &field, const QString &before, const QString &after,
                                      const VornAPIKit::JSONValue::Object &extra);
    // A fader gain as text: dB with one decimal, "−∞" at 0.
    static QString levelText(double gain);
    static VornAPIKit::JSONValue::Object stripJSON(const RuruvavOzed::Track &track, const RuruvavOzed::Song &song);
    static VornAPIKit::JSONValue smallHearingJSON(const RuruvavOzed::Hearing &hearing);
    static VornAPIKit::JSONValue drumBusJSON(const RuruvavOzed::Master &bus, const RuruvavOzed::Song &song);
    static VornAPIKit::JSONValue::Object hearingJSON(const RuruvavOzed::Hearing &hearing, bool bars);
    static VornAPIKit::JSONValue masterJSON(const RuruvavOzed::Master &master);
    static VornAPIKit::JSONValue sectionJSON(const RuruvavOzed::MixSection &section);
    // The bands where `by` covers `hearing` over at least half its bars, at most five.
    static VornAPIKit::JSONValue::Array maskingJSON(const RuruvavOzed::Hearing &hearing, const RuruvavOzed::Hearing &by);
    // "low cut 80 Hz · bell 2 3.2 kHz −3 dB"; "flat" when every band is.
    static QString eqText(const RuruvavOzed::EQShape &shape);
    static QString bandText(const RuruvavOzed::EQBand &band);
    // A word for the model when a track goes on a board that is not its role's house board.
    static std::optional<QString> roleNote(const RuruvavOzed::Board &board, const RuruvavOzed::Track &track);

    // ----- hearing
    QCoro::Task<std::optional<ZorloRenderedSong>> heardSong() const;
    // The opening the tools that hear the song share: the open song (else "No song is open."), the
    // caller's own check of it, then the song rendered as the ear hears it (else nothing is
    // recorded). `failure` holds the answer that stops the tool.
    struct HeardSong {
        std::optional<RuruvavOzed::Song> song;
        std::optional<ZorloRenderedSong> rendered;
        std::optional<VornDeviceToolResult> failure;
    };
    using SongCheck = std::function<std::optional<VornDeviceToolResult>(const RuruvavOzed::Song &)>;
    QCoro::Task<HeardSong> hearOpenSong(SongCheck check = nullptr) const;
    QCoro::Task<std::optional<RuruvavOzed::Hearing>> trackHearing(std::int64_t id) const;
    // The rendered song summed, through the master when it is on, and heard on the song's grid.
    static QCoro::Task<RuruvavOzed::Hearing> mixHearing(ZorloRenderedSong rendered);
    // The open song rendered and heard as a mix; nothing when there is no audio.
    QCoro::Task<std::optional<RuruvavOzed::Hearing>> heardMix() const;

    struct WholeMix {
        RuruvavOzed::Hearing mix;
        std::vector<std::pair<RuruvavOzed::Track, std::optional<double>>> tracks; // each heard track's loudness in the mix
    };
    static QCoro::Task<WholeMix> hearWholeMix(ZorloRenderedSong rendered);
    // `master` matched to `target` over the rendered song's mix, as the Mix screen's Match does:
    // the mix waits on disk in `folder` (the song's) between its sum and the master's passes, so
    // a long song's mix is never held whole. On the thread pool; the text of the failure when the
    // scratch file cannot be made or written.
    static QCoro::Task<std::variant<RuruvavOzed::MasterModel::Match, QString>>
    matchedMaster(ZorloRenderedSong rendered, RuruvavOzed::Master master, RuruvavOzed::LoudnessTarget target,
                  std::optional<std::filesystem::path> folder);
    struct Sections {
        std::vector<RuruvavOzed::MixSection> sections;
        std::optional<std::int64_t> lead;
        std::optional<std::int64_t> solo;
        std::map<std::int64_t, RuruvavOzed::Hearing> heard;
        RuruvavOzed::Hearing sum;
    };
    static QCoro::Task<Sections> sectionsOf(ZorloRenderedSong rendered);
    // The whole mix and its sections in one pass: the sum heard once, a track heard once when its
    // rides make no difference to it.
    static QCoro::Task<std::pair<WholeMix, Sections>> wholeAndSections(ZorloRenderedSong rendered);
    static std::optional<std::int64_t> leadVocal(const std::vector<MixPart> &parts, const std::map<std::int64_t, RuruvavOzed::Hearing> &heard);
    // ----- planners of the whole-song mix: pure, on values
    static MixBalances balances(const std::optional<RuruvavOzed::MixReferenceDocument> &reference);
    static LevelPlan planLevels(const std::vector<MixPart> &parts, const std::map<std::int64_t, RuruvavOzed::Hearing> &heard,
                                const MixBalances &balances);
    static std::map<std::int64_t, double> planPans(const std::vector<MixPart> &parts, std::optional<std::int64_t> lead);
    static std::vector<std::pair<std::int64_t, std::string>> planBoards(const std::vector<MixPart> &parts, const RuruvavOzed::Song &song,
                                                                      std::optional<std::int64_t> lead);
    static std::vector<SendPlan> planSends(const std::vector<MixPart> &parts, std::optional<std::int64_t> lead);
    static RideAmounts rideAmounts(const std::optional<RuruvavOzed::HouseRides> &rides);
    static std::pair<std::vector<RidePlan>, QString> planRides(const std::vector<MixPart> &parts, std::optional<std::int64_t> solo,
                                                               const std::vector<RuruvavOzed::MixSection> &sections,
                                                               const std::map<std::int64_t, RuruvavOzed::Hearing> &heard,
                                                               const RuruvavOzed::TempoGrid &grid, const std::optional<RuruvavOzed::HouseRides> &rides);
    static SectionGrade sectionGrade(const std::vector<RuruvavOzed::MixSection> &sections, const RuruvavOzed::Hearing &ours,
                                     const RuruvavOzed::Hearing &reference, const RuruvavOzed::TempoGrid &grid);
    static int sectionsNeeded(int count);
    // "The house" as a loudness target and its ceiling in dBTP, from the reference set's limited prints.
    static std::optional<std::pair<RuruvavOzed::LoudnessTarget, double>> houseTarget(const RuruvavOzed::MixReferenceDocument &reference);
    static QString targetTitle(const QString &name, const std::optional<RuruvavOzed::MixReferenceDocument> &reference);

    static std::optional<std::int64_t> soloPart(const std::vector<MixPart> &parts, const std::map<std::int64_t, RuruvavOzed::Hearing> &heard);

    // One measure against the house: "axis", "value", "median", "low", "high" and "delta".
    static VornAPIKit::JSONValue::Object comparisonJSON(const RuruvavOzed::AxisComparison &comparison);
    // A track's hearing graded against the house's stems of its role; nothing without the
    // reference set or house targets for the role.
    static std::optional<VornAPIKit::JSONValue> roleGradeJSON(const RuruvavOzed::Hearing &hearing, RuruvavOzed::TrackRole role,
                                                              const std::optional<RuruvavOzed::MixReferenceDocument> &reference);

    // ----- hearing tools
    QCoro::Task<VornDeviceToolResult> hearMix();
    // One track as it sits in the mix, the tracks covering it (or only `against`) and its role grade.
    QCoro::Task<VornDeviceToolResult> hearTrack(QString name, std::optional<QString> against);
    // The mix against the reference set's leg ("mix" when none), paired with the same song when it is in the set.
    QCoro::Task<VornDeviceToolResult> compareToReference(std::optional<QString> leg);
    QCoro::Task<VornDeviceToolResult> compareTrackToReference(QString name);
    // The master's switch, knobs and delivery target, its gain matched by listening when asked;
    // the mix heard before and after.
    QCoro::Task<VornDeviceToolResult> setMaster(VornAPIKit::JSONValue::Object arguments);
    // The song printed in memory through the master, checked against its target and the house.
    QCoro::Task<VornDeviceToolResult> printAndGrade();
    // The whole song mixed the house's way as one undo step "Zorlo: mix" (or only planned with
    // apply false), the master matched to the target, the print graded against the bar. Stops
    // when the song it mixes is no longer the open one.
    QCoro::Task<VornDeviceToolResult> mixSong(VornAPIKit::JSONValue::Object arguments);
    // Runs a one-track edit and hands back its result with the track's strip and its hearing
    // before and after, so the model reports measured numbers.
    QCoro::Task<VornDeviceToolResult> withTrackTruth(QString name, std::function<QCoro::Task<VornDeviceToolResult>()> step);

    // ----- one-field edits; `remember` records the tool's own undo step
    VornDeviceToolResult setLevel(const QString &name, double db, bool remember);
    VornDeviceToolResult setPan(const QString &name, double percent, bool remember);
    VornDeviceToolResult setSend(const QString &name, const QString &bus, double percent, bool remember);
    VornDeviceToolResult setDrumBus(const VornAPIKit::JSONValue::Object &arguments, bool remember);
    // One band, the role's house shape or a flat EQ, on the track's board (scope "board") or on
    // a copy of it forked for the song (scope "song"); a busy bell is re-aimed only when asked.
    VornDeviceToolResult setEQ(const VornAPIKit::JSONValue::Object &arguments);
    // Replaces the track's level ride with points at bars or seconds, eased over the beat before
    // each move unless the shape is "hold".
    VornDeviceToolResult rideLevel(const QString &name, const VornAPIKit::JSONValue::Array &points, const QString &shape);
    // Every ride of one track, or of every track when no name is given.
    VornDeviceToolResult clearRides(const std::optional<QString> &name);
    // A registry board by name (equal, then containing), else a shop board made into one; "none",
    // "no board" or "off" take the board away.
    VornDeviceToolResult setBoard(const QString &name, const QString &board, bool remember);

    // ----- set_level past the fader's top: the others come down by what is missing
    struct RoomPlan {
        double overflow = 0;
        std::int64_t raised = 0;
        std::map<std::int64_t, double> levels; // dB, by track id
    };
    static std::optional<RoomPlan> roomPlan(const RuruvavOzed::Song &song, std::int64_t raised, double db);
    QCoro::Task<VornDeviceToolResult> setLevelMakingRoom(QString name, double db);
};

} // namespace OxbaneStudio
