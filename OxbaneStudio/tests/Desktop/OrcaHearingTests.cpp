// What Orca itself says of the studio as a blind guitarist drives it by the keyboard alone: the screen
// reader of the machine (OrcaEar) on the test's desktop, beside the built executable under a window
// manager with real X input, a song of three tracks (the second named Guitar) on a JACK server of the
// test's own. Each case presses keys where a person would and checks Orca's own words as it says
// them: a toggle's new state, a value in words as it changes, a choice and where the keyboard stands
// after it, a text field by its name, Tab stops while a song plays. Each prints what Orca said, and the
// Tab walks print what it says at every stop.

#include "DesktopInput.h"
#include "OrcaEar.h"
#include "ReaderWalk.h"

#include "RuruvavOzed/Song/Rides.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <thread>

using namespace OxbaneStudioDesktop;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// How long a paced readout waits to hold still before it is told (AccessibleControl::settleTime).
constexpr int AccessibleControlSettle = 1000;

// The longest Orca is waited for after a key: it reads the studio over the bus, which a loaded
// machine slows, and each of its lines wakes the wait at once.
constexpr auto orcaLimit = 30s;

using SongShape = std::function<void(RuruvavOzed::SongDocument&)>;

// The song grown to `tracks` tracks, each playing a 20-second tone and riding its level between 0 and
// −6 dB a beat: while it plays every strip's level readout, the meters, the loudness and the playhead
// move, as in a song being mixed.
SongShape playing(int tracks)
{
    return [tracks](RuruvavOzed::SongDocument& document) {
        while (int(document.song.tracks.size()) < tracks)
            document.song.addTrack();
        constexpr int rate = 48000;
        std::vector<float> tone(size_t(20 * rate));
        for (size_t n = 0; n < tone.size(); ++n)
            tone[n] = 0.3f * std::sin(2 * 3.14159265f * 220.0f * float(n) / rate);
        RuruvavOzed::WAVFile::write(document.audioURL() / "Tone.wav", {tone}, rate);
        document.song.ridesOn = true;
        for (RuruvavOzed::Track& track : document.song.tracks) {
            document.song.takes.emplace_back(track.id, "Tone.wav", 0, std::int64_t(tone.size()));
            RuruvavOzed::RidePoints ride;
            for (int beat = 0; beat < 40; ++beat)
                ride.push_back({std::int64_t(beat) * rate / 2, beat % 2 ? -6.0 : 0.0});
            track.setRide(RuruvavOzed::RideParam::level, ride);
        }
    };
}

// The utterances that are a number and nothing else ("1", "-2", "0.6"): the bridge's value of a slider,
// which says nothing of what the number is.
std::vector<std::string> bareNumbers(const std::vector<std::string>& said)
{
    static const std::regex number("\\s*(-|\u2212)?[0-9]+([.,][0-9]+)?\\s*");
    std::vector<std::string> found;
    for (const std::string& words : said)
        if (std::regex_match(words, number))
            found.push_back(words);
    return found;
}

class OrcaHearing : public ReaderWalk {
protected:
    void TearDown() override
    {
        studio.reset();
        orca.reset();
    }

    // Orca first, as a blind user's desktop has it, then the studio on the song, shaped by `shape`
    // when given.
    void startHeard(const std::string& test, const SongShape& shape = {})
    {
        orca = std::make_unique<OrcaEar>(fs::path(OXB_TEST_TMP) / (test + "-orca"));
        ASSERT_TRUE(orca->ready(60s)) << orca->complaint();
        const size_t before = orca->mark();
        song = makeThreeTrackSong(test, std::string("jack:") + readerJackServer, "Guitar");
        if (shape) {
            auto document = RuruvavOzed::SongDocument::open(song);
            shape(document);
            document.save();
        }
        std::vector<std::string> environment = sessionEnvironment();
        environment.push_back(std::string("JACK_DEFAULT_SERVER=") + readerJackServer);
        environment.push_back("OXB_AUDIO_BACKENDS=jack");
        studio = std::make_unique<StudioProcess>(fs::path(OXB_TEST_TMP) / test, std::vector<std::string>{song.string()},
                                                 environment, modelServerSettings(server));
        ASSERT_TRUE(watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio->pidfd()))
            << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n" << studio->standardError();
        // The window taking the keyboard is where Orca starts speaking of the studio.
        ASSERT_TRUE(orca->waitForFocus(before, orcaLimit)) << "Orca never heard the studio's window take the keyboard";
    }

    // Presses `key` until Orca's locus of focus is named `name` (or starts with it, when it ends in
    // "*"), at most `most` times; what Orca said as it got there.
    FocusStop tabTo(const std::string& name, int most, const std::string& key = "Tab")
    {
        const bool prefix = !name.empty() && name.back() == '*';
        const std::string wanted = prefix ? name.substr(0, name.size() - 1) : name;
        for (int i = 0; i < most; ++i) {
            const size_t before = orca->mark();
            EXPECT_TRUE(pressKey(key));
            const std::optional<FocusStop> stop = orca->waitForFocus(before, orcaLimit);
            if (!stop) {
                ADD_FAILURE() << key << " moved Orca's focus nowhere; it said " << orca->quotedSince(before);
                return {};
            }
            if (prefix ? stop->name.rfind(wanted, 0) == 0 : stop->name == name)
                return *stop;
        }
        ADD_FAILURE() << key << " never brought Orca to \"" << name << "\" in " << most << " presses";
        return {};
    }

    // Presses `key` and waits until Orca says `wanted`; what it said meanwhile.
    std::string hearAfter(const std::string& key, const std::string& wanted)
    {
        const size_t before = orca->mark();
        EXPECT_TRUE(pressKey(key));
        const bool said = orca->waitForWords(before, wanted, orcaLimit);
        const std::string words = orca->quotedSince(before);
        EXPECT_TRUE(said) << "after " << key << " Orca never said \"" << wanted << "\"; it said " << words;
        // A slider's number told beside its words comes first, so it is in by the time the words are.
        for (const std::string& number : bareNumbers(orca->saidSince(before)))
            ADD_FAILURE() << "after " << key << " Orca said the bare number \"" << number << "\": " << words;
        return words;
    }

    // The events the studio sends on the accessibility bus in `seconds`, counted as a reader gets them;
    // with `tabAt`, Tab pressed that many seconds in (count_events.py's "pressed").
    nlohmann::json countEvents(double seconds, std::optional<double> tabAt = {})
    {
        std::vector<std::string> argv = {OXB_SYSTEM_PYTHON, OXB_COUNT_EVENTS, std::to_string(studio->pid()),
                                         std::to_string(seconds)};
        if (tabAt)
            argv.insert(argv.end(), {"--press", OXB_XDOTOOL, "Tab", std::to_string(*tabAt)});
        const Ran ran = run(argv, std::chrono::milliseconds(int(seconds * 1000)) + 60s);
        const auto counted = nlohmann::json::parse(ran.output, nullptr, false);
        EXPECT_TRUE(ran.status == 0 && counted.is_object()) << "the count said: " << ran.output;
        return counted.is_object() ? counted : nlohmann::json::object();
    }

    // Mix on screen and the song playing, by Space, as a person starts it.
    void playOnMix()
    {
        ScreenBox shown;
        ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Mix"));
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, "Rides", shown));
        ASSERT_TRUE(pressKey("space"));
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, "Stop", shown)) << "the song never played";
    }

    // `tabs` presses of Tab while the song plays, each stop said by Orca; what it said at each, how long
    // after the key and how many events it worked through meanwhile, a line each.
    std::string tabsSpoken(int tabs)
    {
        std::string walked;
        for (int i = 0; i < tabs; ++i) {
            const size_t before = orca->mark();
            const auto pressed = std::chrono::steady_clock::now();
            EXPECT_TRUE(pressKey("Tab"));
            const std::optional<FocusStop> stop = orca->waitForFocus(before, orcaLimit);
            const auto took =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
            if (!stop) {
                ADD_FAILURE() << "Orca said nothing of Tab " << i + 1 << " while the song played; it said "
                              << orca->quotedSince(before);
                break;
            }
            const size_t handled = orca->eventsHandledBetween(before, orca->mark());
            walked += "  " + std::to_string(i + 1) + ". " + stop->said() + "  (" + std::to_string(took.count()) + " ms, " +
                      std::to_string(handled) + " events)\n";
            EXPECT_FALSE(stop->said().empty()) << "Orca moved to \"" << stop->name << "\" without a word";
            // Orca takes the events in turn: what it worked through before the Tab's own is what kept it
            // late, whatever the machine.
            EXPECT_LE(handled, 30u) << "Orca had " << handled << " events to get through before Tab " << i + 1;
        }
        return walked;
    }

    // Tab round from where the keyboard stands until Orca is back at the first stop (by its place in
    // the tree), at most `most` presses.
    std::vector<FocusStop> walk(int most)
    {
        std::vector<FocusStop> stops;
        for (int i = 0; i < most; ++i) {
            const size_t before = orca->mark();
            EXPECT_TRUE(pressKey("Tab"));
            const std::optional<FocusStop> stop = orca->waitForFocus(before, orcaLimit);
            if (!stop) {
                ADD_FAILURE() << "Tab moved Orca's focus nowhere after stop " << stops.size();
                break;
            }
            if (!stops.empty() && stop->path == stops.front().path && stop->name == stops.front().name)
                break;
            stops.push_back(*stop);
        }
        return stops;
    }
    static std::string walkText(const std::vector<FocusStop>& stops)
    {
        std::string text;
        for (size_t i = 0; i < stops.size(); ++i)
            text += "  " + std::to_string(i + 1) + ". " + stops[i].role + " \"" + stops[i].name + "\": " + stops[i].said() + "\n";
        return text;
    }
    // The walk printed, and each of `fields` said by its name where Tab brought Orca to it.
    static void expectFieldsSaid(const char* where, const std::vector<FocusStop>& stops, const std::vector<std::string>& fields)
    {
        print(std::string("The Tab walk of ") + where + " with what Orca says at each stop:", walkText(stops));
        for (const std::string& field : fields) {
            const auto stop = std::find_if(stops.begin(), stops.end(), [&](const FocusStop& s) { return s.name == field; });
            if (stop == stops.end()) {
                ADD_FAILURE() << where << ": Tab never brought Orca to \"" << field << "\"";
                continue;
            }
            EXPECT_NE(stop->said().find(field), std::string::npos)
                << where << ": Orca said " << (stop->said().empty() ? "nothing" : "\"" + stop->said() + "\"")
                << " as the keyboard came to the field \"" << field << "\"";
        }
    }
    static bool anyStopSaid(const std::vector<FocusStop>& stops, const std::string& words)
    {
        return std::any_of(stops.begin(), stops.end(),
                           [&](const FocusStop& stop) { return stop.said().find(words) != std::string::npos; });
    }

    std::unique_ptr<OrcaEar> orca;
};

// Track 2's Arm by Tab and Space on Tracks; on Mix the first track's fader and pan knob, the Room
// return's Decay and the master's Ceiling, each moved by an arrow: Orca says the toggle's new state and
// each value in words as it changes, and no number beside them; the Tab walk of Mix says each strip by
// its name as the keyboard enters it.
TEST_F(OrcaHearing, TheMixersTogglesAndValuesAreSpokenAsTheyChange)
{
    ASSERT_NO_FATAL_FAILURE(startHeard("orca-mix"));
    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Tracks"));
    ScreenBox shown;
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "2", shown));

    struct Moved {
        const char* control; // where Tab goes
        const char* key;
        const char* words; // what Orca says after the key
    };
    const auto hearEach = [&](const std::vector<Moved>& rows) {
        for (const Moved& row : rows) {
            SCOPED_TRACE(row.control);
            const FocusStop stop = tabTo(row.control, 120);
            print(std::string("Orca on ") + row.control + ":", "  " + stop.said() + "\n");
            ASSERT_FALSE(stop.name.empty());
            print(std::string("Orca after ") + row.key + " on it:", "  " + hearAfter(row.key, row.words) + "\n");
        }
    };
    // Tracks: the toggle, then the pan knob, whose value reads "Pan: " and the side.
    ASSERT_NO_FATAL_FAILURE(hearEach({{"Arm, track 2 Guitar", "space", "checked"},
                                      {"Pan, track 3*", "Up", "Pan, track 3, Pan: R 10"}}));

    // Mix: the fader, the strip's pan dial and the Room return's first knob, in their own words.
    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Mix"));
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "Rides", shown));
    ASSERT_NO_FATAL_FAILURE(hearEach({{"Pan, track 1*", "Left", "Pan, track 1, L 20"},
                                      {"Level, track 1*", "Up", "Level, track 1, +0.4 dB"},
                                      {"Decay*", "Up", "Decay, 6"},
                                      {"Ceiling*", "Up", "Ceiling, 0.0 dBTP"}}));

    const std::vector<FocusStop> stops = walk(250);
    print("The Tab walk of Mix with what Orca says at each stop:", walkText(stops));
    for (const char* strip : {"Room return strip panel.", "Plate return strip panel.", "Drum bus strip panel.",
                              "Master strip panel."})
        EXPECT_TRUE(anyStopSaid(stops, strip)) << "Orca never said \"" << strip << "\" as the keyboard entered it";
    // The transport's pickers say what they pick, then the value shown.
    for (const char* picker : {"Key, \u2014 push button", "Click sound, Drums push button", "Click output, Out 1\u20132 push button"})
        EXPECT_TRUE(anyStopSaid(stops, picker)) << "Orca never said \"" << picker << "\"";
    // The sidebar's link opens Settings: a button, not a toggle left off.
    EXPECT_TRUE(anyStopSaid(stops, "Settings push button")) << "Orca never said the Settings link as a button";
    ASSERT_NO_FATAL_FAILURE(quit());
}

// The first track's EQ popover: Bell 2's frequency, gain and width, each moved by an arrow, are said
// in words, and the Tab walk of the popover says what each stop is.
TEST_F(OrcaHearing, TheEQsPointsAreSpokenInWordsAsTheyMove)
{
    ASSERT_NO_FATAL_FAILURE(startHeard("orca-eq"));
    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Tracks"));
    ScreenBox curve;
    ASSERT_NO_FATAL_FAILURE(clickControlFor(*studio, "EQ, track 1", "EQ curve", curve));
    const std::vector<FocusStop> stops = walk(80);
    print("The Tab walk of the EQ popover with what Orca says at each stop:", walkText(stops));

    // Bell 2's three sliders one after the other: its frequency, its gain, its width.
    struct Moved {
        const char* slider;
        const char* key;
        const char* words;
    };
    for (const Moved& row : {Moved{"Bell 2 frequency*", "Right", "Bell 2 frequency, Bell 2, 897.6 hertz, plus 0 decibels"},
                             Moved{"Bell 2 gain*", "Up", "Bell 2 gain, Bell 2, 897.6 hertz, plus 0.5 decibels"},
                             Moved{"Width, Bell 2*", "Up", "Width, Bell 2, 1.1 oct"}}) {
        SCOPED_TRACE(row.slider);
        const FocusStop stop = tabTo(row.slider, 80);
        print(std::string("Orca on ") + row.slider + ":", "  " + stop.said() + "\n");
        ASSERT_FALSE(stop.name.empty());
        print(std::string("Orca after ") + row.key + " on it:", "  " + hearAfter(row.key, row.words) + "\n");
    }
    ASSERT_TRUE(pressKey("Escape"));
    ASSERT_NO_FATAL_FAILURE(expectGone(*studio, "EQ curve"));
    ASSERT_NO_FATAL_FAILURE(quit());
}

// Landing on a slider whose value has words, Orca says the words, then the slider's number: the one
// the words say (the fader's decibels, a send's percent, the pan's amount, a frequency's hertz, a
// width's octaves), never the control's place along its range.
TEST_F(OrcaHearing, ASlidersNumberIsTheOneItsWordsSay)
{
    ASSERT_NO_FATAL_FAILURE(startHeard("orca-numbers", [](RuruvavOzed::SongDocument& document) {
        document.song.tracks[0].level = 0.5;
        document.song.tracks[0].pan = -0.5;
        document.song.tracks[1].room = 0.2;
    }));
    struct Landing {
        const char* stop; // where Tab goes
        const char* words; // what Orca says of it
        double number;     // the number it says after "slider"
    };
    const auto landEach = [&](const std::vector<Landing>& rows) {
        for (const Landing& row : rows) {
            SCOPED_TRACE(row.stop);
            const FocusStop stop = tabTo(row.stop, 120);
            ASSERT_FALSE(stop.name.empty());
            const std::string said = stop.said();
            print(std::string("Orca landing on ") + row.stop + ":", "  " + said + "\n");
            EXPECT_NE(said.find(row.words), std::string::npos) << "Orca said " << said;
            static const std::regex number("slider (-|\u2212)?([0-9]+(\\.[0-9]+)?)");
            std::smatch found;
            ASSERT_TRUE(std::regex_search(said, found, number)) << "Orca said no number after the role: " << said;
            const double heard = std::stod(found[2].str()) * (found[1].matched ? -1 : 1);
            EXPECT_EQ(heard, row.number) << "Orca's number contradicts its words: " << said;
        }
    };
    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Mix"));
    ScreenBox shown;
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "Rides", shown));
    ASSERT_NO_FATAL_FAILURE(landEach({{"Pan, track 1*", "Pan, track 1, L 50", -50},
                                      {"Level, track 1*", "Level, track 1, \u22126 dB", -6},
                                      {"Room, track 2*", "Room, track 2 Guitar, 20%", 20}}));
    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Tracks"));
    ASSERT_NO_FATAL_FAILURE(clickControlFor(*studio, "EQ, track 1", "EQ curve", shown));
    ASSERT_NO_FATAL_FAILURE(landEach({{"Bell 3 frequency*", "Bell 3 frequency, Bell 3, 2.5 kilohertz, plus 0 decibels", 2500},
                                      {"Width, Bell 3*", "Width, Bell 3, 1.0 oct", 1}}));
    ASSERT_TRUE(pressKey("Escape"));
    ASSERT_NO_FATAL_FAILURE(quit());
}

// Settings › Buffer picked by the keyboard (Space, Down, Return): Orca says the picker again with the
// size picked, the keyboard back on it.
TEST_F(OrcaHearing, ABufferSizePickedByKeysIsSpokenOnThePicker)
{
    ASSERT_NO_FATAL_FAILURE(startHeard("orca-buffer"));
    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Settings"));
    ASSERT_TRUE(watch.waitForMappedWindow("Settings \u2014 Oxbane Studio", windowLimit, studio->pidfd()));
    const FocusStop picker = tabTo("Buffer*", 80);
    print("Orca on the buffer picker:", "  " + picker.said() + "\n");
    ASSERT_FALSE(picker.name.empty());
    const size_t before = orca->mark();
    ASSERT_TRUE(pressKey("space"));
    ASSERT_TRUE(orca->waitForFocus(before, orcaLimit)) << "the list never took the keyboard; Orca said "
                                                       << orca->quotedSince(before);
    ASSERT_TRUE(pressKey("Down"));
    print("Orca after Space, Down and Return on it:", "  " + hearAfter("Return", "Buffer, 512 frames push button.") + "\n");
    // The keyboard stays there: Tab goes on to the next control of the panel, not back to the window's
    // first chip.
    const FocusStop next = tabTo("*", 1);
    print("Orca after Tab from it:", "  " + next.said() + "\n");
    EXPECT_NE(next.name, "System") << "the keyboard had left the picker";

    // A stepper of the defaults says what it sets, and its new value as it steps.
    const FocusStop more = tabTo("More, Count-in*", 80);
    print("Orca on the count-in's More:", "  " + more.said() + "\n");
    print("Orca after Space on it:", "  " + hearAfter("space", "More, Count-in, 3 bars") + "\n");
    ASSERT_NO_FATAL_FAILURE(quit());
}

// A lane's menu opened by the keyboard (Shift+F10) and closed by Escape: Orca is back on the lane and
// says so, not the window's frame.
TEST_F(OrcaHearing, ALanesMenuClosedByEscapeGivesOrcaTheLaneBack)
{
    ASSERT_NO_FATAL_FAILURE(startHeard("orca-lane-menu", [](RuruvavOzed::SongDocument& document) {
        document.song.takes.emplace_back(document.song.tracks[0].id, "Riff.wav", 0, 48000);
    }));
    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Tracks"));
    ScreenBox shown;
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "2", shown));
    const FocusStop lane = tabTo("Timeline, track 1", 120);
    print("Orca on the first lane:", "  " + lane.said() + "\n");
    ASSERT_FALSE(lane.name.empty());
    // The lane holds a take: the menu opens on its first row, Split at Playhead.
    const size_t before = orca->mark();
    ASSERT_TRUE(pressKey("shift+F10"));
    ASSERT_TRUE(orca->waitForWords(before, "Split at Playhead", orcaLimit, true))
        << "the menu never took the keyboard; Orca said " << orca->quotedSince(before);
    print("Orca as the lane's menu opened:", "  " + orca->quotedSince(before) + "\n");
    print("Orca after Escape:", "  " + hearAfter("Escape", "Timeline, track 1 panel.") + "\n");
    ASSERT_NO_FATAL_FAILURE(quit());
}

// Create pedal's naming step: Orca says each field by its name as the keyboard comes to it, empty as
// they all are, and the chosen grid size chosen.
TEST_F(OrcaHearing, CreatePedalsNamingStepIsSpokenFieldByField)
{
    ASSERT_NO_FATAL_FAILURE(startHeard("orca-grid"));
    ScreenBox newPedal;
    ASSERT_NO_FATAL_FAILURE(clickControlFor(*studio, "FX", "New pedal", newPedal));
    ScreenBox create;
    ASSERT_NO_FATAL_FAILURE(clickControlFor(*studio, "New pedal", "Create Pedal\u2026", create));
    ASSERT_TRUE(clickAt(create.centreX(), create.centreY()));
    ASSERT_TRUE(watch.waitForMappedWindow("Create pedal \u2014 Oxbane Studio", windowLimit, studio->pidfd()));
    tabTo("*", 1);
    expectFieldsSaid("Create pedal's naming step", walk(80),
                     {"Name", "Your name", "Knob 1", "Knob 2", "Knob 3", "Knob 4", "Knob 5", "Knob 6"});
    const FocusStop standard = tabTo("Standard*", 80);
    print("Orca on the grid size Standard:", "  " + standard.said() + "\n");
    EXPECT_NE(standard.said().find("Standard. selected radio button"), std::string::npos)
        << "Orca did not say the chosen grid size chosen";
    ASSERT_NO_FATAL_FAILURE(quit());
}

} // namespace

namespace {

// Sixteen tracks playing on Mix, each strip's readout riding, the meters and the loudness moving: the
// studio tells a reader a handful of things a second, and Orca says each Tab stop as the keyboard gets
// there rather than working through a backlog of readouts first.
TEST_F(OrcaHearing, MixWhileTheSongPlaysIsSpokenAtEachTab)
{
    ASSERT_NO_FATAL_FAILURE(startHeard("orca-playing", playing(16)));
    ASSERT_NO_FATAL_FAILURE(playOnMix());

    const nlohmann::json counted = countEvents(3);
    const double perSecond = counted.value("events", 0) / std::max(counted.value("seconds", 1.0), 0.001);
    print("The studio's accessibility events while 16 tracks play on Mix:", "  " + counted.dump() + "\n");
    // What a person can take in: the settled readouts and the transport, not each meter frame.
    EXPECT_LE(perSecond, 10.0) << counted.dump();
    print("Orca at each Tab stop while the song plays (how long after the key, events it handled meanwhile):",
          tabsSpoken(10));
    ASSERT_NO_FATAL_FAILURE(quit());
}

// Sixteen tracks playing on each screen with what it opens beside its strips or lanes: Mix with its ride
// lanes closed and open, Tracks with its lanes and with the first track's EQ popover, FX. Each renews
// its readouts, lanes and playhead at every frame, and tells a reader a handful of things a second:
// what changed and held still, the playhead's bar once a second, never a name set again to what it
// was. The count is proved able to see: a Tab pressed inside it is counted. Orca then says each Tab
// stop, each soon after the key.
TEST_F(OrcaHearing, EveryScreenWhileSixteenTracksPlayIsToldAHandfulAndSpokenAtEachTab)
{
    ASSERT_NO_FATAL_FAILURE(startHeard("orca-playing-screens", playing(16)));
    ASSERT_NO_FATAL_FAILURE(playOnMix());
    ScreenBox shown;

    struct Screen {
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Screen> screens = {
        {"Mix, ride lanes closed", [] {}},
        {"Mix, ride lanes open", [&] { clickControl(*studio, "Rides"); }},
        {"Tracks with its lanes", [&] {
             clickControl(*studio, "Tracks");
             findControl(*studio, "Timeline, track 1", shown);
         }},
        {"Tracks with track 1's EQ popover", [&] { clickControlFor(*studio, "EQ, track 1", "EQ curve", shown); }},
        {"FX", [&] {
             pressKey("Escape");
             clickControlFor(*studio, "FX", "New pedal", shown);
         }},
    };
    std::string table;
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        ASSERT_NO_FATAL_FAILURE(screen.open());
        // What opening it told is over once it held still.
        std::this_thread::sleep_for(std::chrono::milliseconds(AccessibleControlSettle + 500));
        const nlohmann::json counted = countEvents(4, 3);
        // The Tab's own focus, which is no readout's: the count hears what the studio tells.
        EXPECT_GE(counted.value("pressed", nlohmann::json::object()).value("focused", 0), 1) << "the count never heard the Tab pressed inside it: "
                                                              << counted.dump();
        const double perSecond = counted.value("events", 0) / std::max(counted.value("seconds", 1.0), 0.001);
        EXPECT_LE(perSecond, 10.0) << counted.dump();

        const std::string spoken = tabsSpoken(5);
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.1f", perSecond);
        table += "  " + std::string(screen.name) + ": " + rate + " events a second " + counted.value("sources", nlohmann::json::object()).dump() + "\n" + spoken;
    }
    print("Events a second while 16 tracks play, and Orca at each of five Tabs after (what it said, how long after "
          "the key, events it handled meanwhile):",
          table);
    ASSERT_NO_FATAL_FAILURE(quit());
}

// While the song plays, a reader's review of the scrubber through the accessibility library's cache,
// which keeps what it was last told, gives the bar and beat the song is at now, within a second.
TEST_F(OrcaHearing, TheScrubberReviewedFromTheCacheIsWhereTheSongIs)
{
    ASSERT_NO_FATAL_FAILURE(startHeard("orca-scrubber", playing(3)));
    ASSERT_NO_FATAL_FAILURE(playOnMix());
    const Ran ran = run({OXB_SYSTEM_PYTHON, OXB_REVIEW_CACHED, std::to_string(studio->pid()), "6", "Scrubber"}, 66s);
    const auto reviewed = nlohmann::json::parse(ran.output, nullptr, false);
    ASSERT_TRUE(ran.status == 0 && reviewed.is_object()) << "the review said: " << ran.output;
    ASSERT_FALSE(reviewed["samples"].empty()) << "no scrubber was found: " << ran.output;
    std::string review;
    std::set<std::string> cachedNames;
    const auto& samples = reviewed["samples"];
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = samples[i].value("t", 0.0);
        const std::string cached = samples[i].value("cached", ""), now = samples[i].value("now", "");
        review += "  " + std::to_string(t).substr(0, 4) + " s: cached \"" + cached + "\", now \"" + now + "\"\n";
        cachedNames.insert(cached);
        // The name the studio answered at some read within the last second and a bit (a renewal a
        // second, and the quarter second between reads). Before the reads span that much, what the
        // cache holds may be what the studio said before the first of them.
        if (t < 1.3)
            continue;
        bool recent = false;
        for (size_t j = 0; j <= i; ++j)
            recent = recent || (samples[j].value("t", 0.0) >= t - 1.3 && samples[j].value("now", "") == cached);
        EXPECT_TRUE(recent) << "at " << t << " s the cache read \"" << cached << "\", which the studio had not said for over a second";
    }
    print("The scrubber reviewed through the accessibility cache while the song plays, beside what it reads now:", review);
    EXPECT_GE(cachedNames.size(), 4u) << "the cached scrubber hardly moved in six seconds of playing";
    ASSERT_NO_FATAL_FAILURE(quit());
}

// Every text field says its name, what it is and what it holds as the keyboard comes to it, empty or
// not: the status bar's notes on Tracks and Settings' Zorlo fields (Create pedal's below).
TEST_F(OrcaHearing, EveryTextFieldIsSpokenAsTheKeyboardComesToIt)
{
    ASSERT_NO_FATAL_FAILURE(startHeard("orca-fields"));
    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Tracks"));
    ScreenBox shown;
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "2", shown));
    expectFieldsSaid("Tracks", walk(120), {"Notes"});

    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Settings"));
    ASSERT_TRUE(watch.waitForMappedWindow("Settings \u2014 Oxbane Studio", windowLimit, studio->pidfd()));
    // The walk from the window's first control round to it again.
    tabTo("*", 1);
    expectFieldsSaid("Settings", walk(80), {"Harbex host", "Harbex workspace key", "Model server on the LAN"});
    ASSERT_NO_FATAL_FAILURE(quit());
}

// The transport's Play pressed through its accessible action, as voice control and switch access press
// it: the song plays, as a click plays it.
TEST_F(OrcaHearing, PlayPressedByItsAccessibleActionPlaysTheSong)
{
    ASSERT_NO_FATAL_FAILURE(startHeard("orca-press", playing(1)));
    ASSERT_TRUE(accessiblePress(studio->pid(), "Play", controlLimit)) << "the studio refused Play's Press";
    ScreenBox stop;
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "Stop", stop)) << "Press on Play played nothing";
    ASSERT_NO_FATAL_FAILURE(quit());
}

} // namespace
