// The sitting's ear and state machine: classes of readings, how long a sound holds, and a night
// walked through its phases with the prompts the user sees.
#include "RuruvavOzed/Sitting/Sitting.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

using namespace RuruvavOzed;
using Sound = SittingEar::Sound;
using Command = Sitting::Command;
using Event = Sitting::Event;
using Phase = Sitting::Phase;

TEST(SittingEar, ClassifiesReadingsAgainstTheCalibration)
{
    // With the calibration at -18, the edges are these: -71 is silence but -70 is already faint,
    // and -45.1 is faint but -45 is a pedal. The cable band reaches 1 dB to either side and
    // includes its edge, so -17 is a cable and -16.9 a pedal.
    const struct {
        double dbfs;
        Sound sound;
    } cases[] = {{-71, Sound::silence}, {-80, Sound::silence}, {-70, Sound::faint},     {-50, Sound::faint},
                 {-45.1, Sound::faint}, {-45, Sound::pedal},   {-18.9, Sound::cable},   {-17, Sound::cable},
                 {-17.5, Sound::cable}, {-16.9, Sound::pedal}, {-12, Sound::pedal}};
    for (const auto& c : cases)
        EXPECT_EQ(SittingEar::classify(c.dbfs, -18), c.sound) << c.dbfs;
    // The cable test comes before the faint floor.
    EXPECT_EQ(SittingEar::classify(-50.5, -50), Sound::cable);
}

TEST(SittingListener, APedalMustHoldSteadyForTwoSeconds)
{
    SittingListener steady(-18);
    // Steps of 0.5, 0.5 and 0.2 dB are small enough to count as one sound, so the start stays at
    // 0.0 and 2.0 seconds have been held at the end.
    for (auto [x, t] : {std::pair{-12.0, 0.0}, {-12.5, 0.5}, {-13.0, 1.0}, {-12.8, 2.0}})
        steady.feed(x, t);
    EXPECT_EQ(steady.since, 0.0);
    EXPECT_TRUE(steady.pedalHeard(2.0));

    SittingListener jumpy(-18);
    // The step from -12.5 to -15.5 is 3 dB, so the hold starts again at 1.0. The next step, back
    // up by 2.7 dB, starts it again at 2.0, which leaves nothing held at that moment.
    for (auto [x, t] : {std::pair{-12.0, 0.0}, {-12.5, 0.5}, {-15.5, 1.0}})
        jumpy.feed(x, t);
    EXPECT_EQ(jumpy.since, 1.0);
    jumpy.feed(-12.8, 2.0);
    EXPECT_EQ(jumpy.since, 2.0);
    EXPECT_FALSE(jumpy.pedalHeard(2.0));

    // Only pedal readings break on a jump; a change of class always does.
    SittingListener faint(-18);
    // A 5 dB step within the faint class keeps the start at 0. The reading of -30 is above the
    // faint range and far from the cable level, so it is a pedal and starts a new hold.
    faint.feed(-50, 0);
    faint.feed(-55, 1);
    EXPECT_EQ(faint.since, 0.0);
    faint.feed(-30, 2);
    EXPECT_EQ(faint.since, 2.0);
    // Asking about a time before the hold began gives 0, not a negative length.
    EXPECT_EQ(faint.held(1.0), 0.0);

    // A reset forgets the sound and its start but keeps the calibration, so the listener equals a
    // new one made with -18. With nothing heard, no length of time counts as held.
    faint.reset();
    EXPECT_EQ(faint, SittingListener(-18));
    EXPECT_EQ(faint.held(5), 0.0);
    EXPECT_FALSE(faint.pedalHeard(5));
    EXPECT_FALSE(faint.unplugged(5));
}

TEST(SittingListener, SilenceMustHoldThreeSecondsToCountAsUnplugged)
{
    SittingListener l(-18);
    for (double t : {10.0, 11.0, 12.0, 13.0})
        l.feed(-120, t);
    // The silence began at 10.0, so 12.9 is 2.9 seconds and too short, while exactly 3 seconds is
    // enough.
    EXPECT_FALSE(l.unplugged(12.9));
    EXPECT_TRUE(l.unplugged(13.0));
}

namespace {

// A night brought to listening with the listener calibrated at -18 dBFS.
Sitting listening()
{
    // Each step is accepted only in its own phase, so the order is fixed: calibrate, record the
    // pass, then probe for a pedal. The pass is clean, so no flag is set.
    Sitting s;
    EXPECT_EQ(s.begin(), std::vector{Command::calibrate()});
    EXPECT_EQ(s.handle(Event::calibrated(-18)), std::vector{Command::recordPass()});
    EXPECT_EQ(s.handle(Event::passRecorded(false, 0)), std::vector{Command::probe(0)});
    return s;
}

// Pedal-class readings at -12 dBFS until the sitting starts a run.
int hear(Sitting& s, double from)
{
    // The first reading starts the hold and the one 2 seconds later completes it, so from 0 the
    // run starts at t = 2. Until then the sitting must keep asking for probe(2). The loop ends
    // only when a run starts, so the sitting must be listening. Callers pass times that grow
    // through the night, as the listener measures against them.
    for (double t = from;; t += 2) {
        const auto commands = s.handle(Event::probed(-12, t));
        if (commands.size() == 1 && commands[0].kind == Command::Kind::recordRun)
            return commands[0].number;
        EXPECT_EQ(commands, std::vector{Command::probe(2)});
    }
}

// From running to done for pedal n, with the fit's outcome.
void finish(Sitting& s, int n, Event fit)
{
    // The loop check reports the same -12 dBFS that hear fed in, so the level has not moved and
    // adds no flag. A card is written whatever the fit's outcome, which lets callers pass a failed
    // fit too.
    EXPECT_EQ(s.handle(Event::runRecorded(std::nullopt)), std::vector{Command::loopCheck(n)});
    EXPECT_EQ(s.handle(Event::loopChecked(-12)), std::vector{Command::fit(n)});
    EXPECT_EQ(s.handle(fit), std::vector{Command::writeCard(n)});
    EXPECT_EQ(s.handle(Event::cardWritten("Pedal " + std::to_string(n))), std::vector{Command::probe(1)});
    EXPECT_EQ(s.phase, Phase::done(n));
}

} // namespace

TEST(Sitting, EventsOutOfTurnChangeNothing)
{
    Sitting s;
    for (const Event& e : {Event::probed(-12, 1), Event::passRecorded(false, 0), Event::redo(), Event::runRecorded("x"),
                           Event::loopChecked(-12), Event::fitted(true, 0.1), Event::cardWritten("x")}) {
        // Comparing the whole sitting with a copy also catches a change that brings no command.
        // Progress, end and calibrationFailed are not in the list, because a new sitting does act
        // on them.
        const Sitting before = s;
        EXPECT_TRUE(s.handle(e).empty());
        EXPECT_EQ(s, before);
    }
    EXPECT_EQ(s.line(), "Calibrating \u2014 set the ProRMP's level so the marker sits on \u221218, then do not touch it");
}

TEST(Sitting, AClippedFirstPassIsRecordedOnceMore)
{
    Sitting s;
    s.handle(Event::calibrated(-18));
    EXPECT_EQ(s.line(), "Pick up the guitar: one pass to the click");
    // The clipped pass is thrown away, so its 5 dropouts leave no flag; only the fact that it
    // clipped is remembered.
    EXPECT_EQ(s.handle(Event::passRecorded(true, 5)), std::vector{Command::recordPass()});
    EXPECT_TRUE(s.passClippedOnce);
    EXPECT_FALSE(s.passFlag);
    EXPECT_EQ(s.line(), "That one clipped \u2014 once more, a little softer");
    // A reported bar takes the place of the prompt while the pass is recorded.
    s.handle(Event::progress(0.3, 4));
    EXPECT_EQ(s.line(), "The riff \u2014 bar 3 of 4");
    // A second clipped pass is kept and flagged, not recorded a third time. The flag joins both
    // reasons with a semicolon and counts only this pass's 2 dropouts. Leaving the recording also
    // clears the bar.
    EXPECT_EQ(s.handle(Event::passRecorded(true, 2)), std::vector{Command::probe(0)});
    EXPECT_EQ(s.passFlag, "the pass clipped; 2 dropout(s) in the pass");
    EXPECT_EQ(s.phase, Phase::listening());
    EXPECT_FALSE(s.bar);

    EXPECT_FALSE(listening().passFlag);
}

TEST(Sitting, PromptsFollowWhatTheListenerHears)
{
    Sitting s = listening();
    const struct {
        double dbfs;
        const char* line;
    } cases[] = {{-120, "Plug in a pedal and switch it on"},
                 {-18.2, "That is a cable \u2014 switch the pedal on"},
                 {-55, "I hear something faint \u2014 turn it up, or check the cable"},
                 {-10, "I hear it \u2014 hold still"}};
    double t = 0;
    for (const auto& c : cases) {
        // Each reading belongs to another class than the one before, so each starts a new hold.
        // The pedal reading comes last and has held for 0 seconds, so the sitting asks the player
        // to hold still and does not start a run.
        s.handle(Event::probed(c.dbfs, t += 2));
        EXPECT_EQ(s.line(), c.line);
    }
}

TEST(Sitting, APedalHeardSteadyForTwoSecondsStartsItsRun)
{
    Sitting s = listening();
    // The hold begins at 10.0, so at 11.9 it is 1.9 seconds long and still too short; at 12.0 the
    // run starts.
    for (double t : {10.0, 11.0, 11.9}) {
        EXPECT_EQ(s.handle(Event::probed(-12, t)), std::vector{Command::probe(2)});
        EXPECT_EQ(s.phase, Phase::listening());
    }
    EXPECT_EQ(s.handle(Event::probed(-12, 12.0)), std::vector{Command::recordRun(1)});
    // The pedal is added when its run starts, not when it ends, and keeps the level it was heard
    // at. The loop check later compares against that level.
    EXPECT_EQ(s.pedals, std::vector{SittingPedal(1, -12)});
    EXPECT_EQ(s.line(), "Pedal 1 \u2014 recording");
    EXPECT_TRUE(s.showsProgress());

    // A jump of 2.5 dB restarts the count.
    Sitting j = listening();
    j.handle(Event::probed(-12, 10));
    // The hold now counts from 11: at 12.5 it is 1.5 seconds long, at 13 it is 2 and the run
    // starts.
    j.handle(Event::probed(-14.5, 11));
    EXPECT_EQ(j.handle(Event::probed(-14.5, 12.5)), std::vector{Command::probe(2)});
    EXPECT_EQ(j.handle(Event::probed(-14.5, 13)), std::vector{Command::recordRun(1)});
}

TEST(Sitting, AFinishedPedalWaitsToBeUnpluggedThenTheNextOneIsNumbered)
{
    Sitting s = listening();
    hear(s, 0);
    finish(s, 1, Event::fitted(true, 0.02));
    EXPECT_EQ(s.line(), "Pedal 1 is done \u2014 unplug it, plug in the next one");
    EXPECT_TRUE(s.canRedo());
    // Silence starts at 20, so the readings up to 22 have held for at most 2 seconds and the pedal
    // stays done. At 23 the 3 seconds are full and the sitting listens again.
    EXPECT_EQ(s.handle(Event::probed(-120, 20)), std::vector{Command::probe(1)});
    EXPECT_EQ(s.handle(Event::probed(-120, 21)), std::vector{Command::probe(1)});
    EXPECT_EQ(s.handle(Event::probed(-120, 22)), std::vector{Command::probe(1)});
    EXPECT_EQ(s.handle(Event::probed(-120, 23)), std::vector{Command::probe(0)});
    EXPECT_EQ(s.phase, Phase::listening());
    EXPECT_EQ(s.line(), "Plug in the next pedal and switch it on");

    EXPECT_EQ(hear(s, 30), 2);
    // A failed fit does not lose the pedal: it stays in the list, gets its card and keeps its
    // number, so the next one is 3.
    finish(s, 2, Event::fitFailed("no"));
    EXPECT_EQ(s.pedals[1].fitted, false);
    EXPECT_EQ(s.line(), "Pedal 2 is saved (captured, no model) \u2014 unplug it, plug in the next one");
    // Two silent readings 3 seconds apart are enough to count as unplugged.
    for (double t : {40.0, 43.0})
        s.handle(Event::probed(-120, t));
    EXPECT_EQ(hear(s, 50), 3);
}

TEST(Sitting, ARedoRecordsTheSamePedalNumberAgain)
{
    Sitting s = listening();
    hear(s, 0);
    finish(s, 1, Event::fitted(true, 0.02));
    s.handle(Event::probed(-120, 10));
    s.handle(Event::probed(-120, 13));
    hear(s, 20);
    // Pedal 2 gets a flag, a poor fit with its error, and a card name, so that the checks after
    // the redo can tell what is cleared from what is kept.
    s.handle(Event::runRecorded("2 dropout(s) in the pass"));
    s.handle(Event::loopChecked(-12));
    s.handle(Event::fitted(false, 0.7));
    s.handle(Event::cardWritten("Pedal 2 · named"));
    // A redo does not wait for the pedal to be unplugged; it goes straight back to listening.
    EXPECT_EQ(s.handle(Event::redo()), std::vector{Command::probe(0)});
    EXPECT_EQ(s.redoing, 2);
    EXPECT_EQ(s.line(), "Plug pedal 2 back in and switch it on");
    EXPECT_EQ(hear(s, 40), 2);
    // The new run reuses the entry of pedal 2, so the list does not grow. The card name survives,
    // while the flag and the fit results of the first attempt are cleared, and so is the redo mark
    // once the run has started.
    ASSERT_EQ(s.pedals.size(), 2u);
    EXPECT_EQ(s.pedals[1].cardName, "Pedal 2 · named");
    EXPECT_FALSE(s.pedals[1].flag);
    EXPECT_FALSE(s.pedals[1].fitted);
    EXPECT_FALSE(s.pedals[1].fitError);
    EXPECT_FALSE(s.redoing);
}

TEST(Sitting, ALoopCheckOffByMoreThanADecibelFlagsABumpedKnob)
{
    // The pedal was heard at -12, so a tone of -10.5 is a move of +1.5 dB and -14 one of -2.0 dB.
    // A move of exactly 1 dB, to -13, is not flagged. The run's own flag comes first in the text.
    const struct {
        std::optional<std::string> runFlag;
        double tone;
        std::optional<std::string> flag;
    } cases[] = {
        {std::nullopt, -10.5, "the pedal's level moved +1.5 dB during the run \u2014 a knob was bumped"},
        {"1 dropout(s) in the pass", -14, "1 dropout(s) in the pass; the pedal's level moved -2.0 dB during the run \u2014 a knob was bumped"},
        {std::nullopt, -13, std::nullopt},
    };
    for (const auto& c : cases) {
        Sitting s = listening();
        hear(s, 0);
        s.handle(Event::runRecorded(c.runFlag));
        // A moved level only adds a flag; the fit still goes ahead.
        EXPECT_EQ(s.handle(Event::loopChecked(c.tone)), std::vector{Command::fit(1)});
        EXPECT_EQ(s.pedals[0].flag, c.flag);
    }
}

TEST(Sitting, FailuresEndTheNightExceptDuringTheLoopCheck)
{
    Sitting s = listening();
    hear(s, 0);
    s.handle(Event::runRecorded(std::nullopt));
    // The run is already recorded by now, so a failed loop check costs only the check and the fit
    // follows.
    EXPECT_EQ(s.handle(Event::failed("x")), std::vector{Command::fit(1)});
    EXPECT_EQ(s.phase, Phase::fitting(1));

    Sitting r = listening();
    hear(r, 0);
    // During the run a failure stops the night, and its message becomes the line shown.
    EXPECT_TRUE(r.handle(Event::failed("x")).empty());
    EXPECT_EQ(r.line(), "x");
    EXPECT_TRUE(r.isFailed());
    // A failed night can still be ended, and the pedal whose run was cut short still counts in the
    // list.
    EXPECT_EQ(r.handle(Event::end()), std::vector{Command::showList()});
    EXPECT_EQ(r.line(), "1 pedal tonight \u2014 name them");

    Sitting c;
    c.handle(Event::calibrationFailed("Set the level."));
    EXPECT_EQ(c.phase, Phase::failed("Set the level."));
}

TEST(Sitting, ProgressIsKeptWithinZeroAndOne)
{
    Sitting s;
    s.handle(Event::progress(1.7, 5));
    EXPECT_EQ(s.progress, 1.0);
    EXPECT_EQ(s.bar, 5);
    // A report without a bar clears the earlier one.
    s.handle(Event::progress(-0.2, std::nullopt));
    EXPECT_EQ(s.progress, 0.0);
    EXPECT_FALSE(s.bar);
    // Comparisons with NaN are false, so a plain clamp would let it through; it has to come out as
    // 0.
    s.handle(Event::progress(std::nan(""), 1));
    EXPECT_EQ(s.progress, 0.0);
}

TEST(Sitting, EndingAndRedoingAnEndedNight)
{
    Sitting s;
    // With no pedal recorded there is nothing to redo, so the event is ignored.
    s.handle(Event::end());
    EXPECT_EQ(s.line(), "No pedals tonight");
    EXPECT_FALSE(s.canRedo());
    EXPECT_TRUE(s.handle(Event::redo()).empty());

    Sitting t = listening();
    hear(t, 0);
    finish(t, 1, Event::fitted(true, 0.1));
    t.handle(Event::probed(-120, 10));
    t.handle(Event::probed(-120, 13));
    // Pedal 2 is still recording when the night ends. It counts all the same, and as the latest
    // pedal it is the one the redo takes up, which brings the ended night back to listening.
    hear(t, 20);
    EXPECT_EQ(t.handle(Event::end()), std::vector{Command::showList()});
    EXPECT_EQ(t.line(), "2 pedals tonight \u2014 name them");
    EXPECT_TRUE(t.canRedo());
    EXPECT_EQ(t.handle(Event::redo()), std::vector{Command::probe(0)});
    EXPECT_EQ(t.redoing, 2);
}

TEST(Sitting, CardNamesAndNightIDsAreWrittenInTheZoneGiven)
{
    const QTimeZone zone("Europe/Berlin");
    // Berlin is one hour ahead of UTC in February, so 09:05 there is passed in as 08:05 UTC. Both
    // texts must show 09:05 again, whatever zone the date itself carries.
    const QDateTime date(QDate(2025, 2, 1), QTime(9, 5), zone);
    EXPECT_EQ(Sitting::cardName(12, date.toUTC(), zone), "Pedal 12 \u00b7 2025-02-01 \u00b7 09:05");
    EXPECT_EQ(Sitting::nightID(date.toUTC(), zone), "sitting-2025-02-01-0905");
}
