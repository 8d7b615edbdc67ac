/*
 * Runs a sitting as a state machine: handle() checks an event against the phase, updates the
 * pedals and answers the next command, whose outcome comes back as a later event. A good night
 * goes from calibrating through the guitar pass to listening, then for a pedal through running,
 * loopCheck, fitting, writing and done, and back to listening once it is unplugged. The listener
 * is reset on entering listening and done, so time held in an earlier phase does not count. line()
 * words the prompt from the same state.
 */
#include "RuruvavOzed/Sitting/Sitting.h"

#include "RuruvavOzed/Capture/CapturePassage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QDateTime>
#include <QTimeZone>

namespace RuruvavOzed {

using Kind = Sitting::Phase::Kind;
using EventKind = Sitting::Event::Kind;

Sitting::Event Sitting::Event::make(Kind kind, double level)
{
    Event e;
    e.kind = kind;
    e.level = level;
    return e;
}

Sitting::Event Sitting::Event::said(Kind kind, std::string text)
{
    Event e;
    e.kind = kind;
    e.text = std::move(text);
    return e;
}

Sitting::Event Sitting::Event::passRecorded(bool clipped, int dropouts)
{
    Event e = make(Kind::passRecorded, 0);
    e.yes = clipped;
    e.count = dropouts;
    return e;
}

Sitting::Event Sitting::Event::probed(double dbfs, double at)
{
    Event e = make(Kind::probed, dbfs);
    e.at = at;
    return e;
}

// Sets the text directly instead of through said(), so a run without a flag stays nullopt and does
// not become an empty remark.
Sitting::Event Sitting::Event::runRecorded(std::optional<std::string> flag)
{
    Event e = make(Kind::runRecorded, 0);
    e.text = std::move(flag);
    return e;
}

Sitting::Event Sitting::Event::fitted(bool model, std::optional<double> error)
{
    Event e = make(Kind::fitted, 0);
    e.yes = model;
    e.error = error;
    return e;
}

Sitting::Event Sitting::Event::progress(double p, std::optional<int> bar)
{
    Event e = make(Kind::progress, p);
    e.bar = bar;
    return e;
}

// Points into the vector, so the pointer holds only until pedals grows. Null when no pedal has the
// number, which is why callers test it.
SittingPedal* Sitting::pedal(int number)
{
    const auto it = std::find_if(pedals.begin(), pedals.end(), [number](const SittingPedal& p) { return p.number == number; });
    return it == pedals.end() ? nullptr : &*it;
}

// Clears the sound and its times but keeps the calibration level, which later readings are still
// compared with.
void Sitting::resetListener()
{
    if (listener)
        listener->reset();
}

std::vector<Sitting::Command> Sitting::handle(const Event& e)
{
    // Taken before a case replaces the phase; it is 0 outside running to done.
    const int n = phase.number;
    switch (e.kind) {
    case EventKind::calibrated:
        if (phase.kind != Kind::calibrating)
            return {};
        listener = SittingListener(e.level);
        progress = 0;
        phase = Phase::pass(false);
        return {Command::recordPass()};
    case EventKind::calibrationFailed:
        if (phase.kind != Kind::calibrating)
            return {};
        phase = Phase::failed(e.text.value_or(""));
        return {};
    case EventKind::passRecorded: {
        if (phase.kind != Kind::pass)
            return {};
        progress = 0;
        bar.reset();
        // Only a clipped first pass is retaken. A retake that clips again is kept with a remark,
        // so the night cannot loop here.
        if (e.yes && !phase.again) {
            passClippedOnce = true;
            phase = Phase::pass(true);
            return {Command::recordPass()};
        }
        std::vector<std::string> remarks;
        if (e.yes)
            remarks.push_back("the pass clipped");
        if (e.count >= 1)
            remarks.push_back(std::to_string(e.count) + " dropout(s) in the pass");
        // Cleared first, so a pass without remarks leaves no flag. A clipped retake with two
        // dropouts gives "the pass clipped; 2 dropout(s) in the pass".
        passFlag.reset();
        for (const auto& r : remarks)
            passFlag = passFlag ? *passFlag + "; " + r : r;
        phase = Phase::listening();
        progress = 0;
        resetListener();
        return {Command::probe(0)};
    }
    case EventKind::probed:
        if (phase.kind == Kind::listening) {
            // Fed before the question is asked, because pedalHeard() measures from the start of
            // the sound to this reading. A first pedal reading at 10.0 s has held for 0 s; a
            // steady one at 12.5 s has held for 2.5 s and starts the run.
            if (listener)
                listener->feed(e.level, e.at);
            if (!listener || !listener->pedalHeard(e.at))
                return {Command::probe(SittingEar::probeInterval)};
            int number = 1;
            if (redoing) {
                number = *redoing;
                // A redo reuses the pedal's entry and number and wipes the earlier fit and flag;
                // the card name stays until the new card is written.
                if (SittingPedal* p = pedal(number)) {
                    p->heardDBFS = e.level;
                    p->fitted.reset();
                    p->fitError.reset();
                    p->flag.reset();
                }
            } else {
                // One above the highest number so far: the first pedal gets 1, and after pedals 1
                // and 2 comes 3.
                for (const auto& p : pedals)
                    number = std::max(number, p.number + 1);
                pedals.emplace_back(number, e.level);
            }
            // Left set, it would make the next pedal overwrite this one.
            redoing.reset();
            progress = 0;
            phase = Phase::running(number);
            return {Command::recordRun(number)};
        }
        if (phase.kind == Kind::done) {
            if (listener)
                listener->feed(e.level, e.at);
            // Here the same listener waits for the opposite: silence that holds long enough, so a
            // brief gap in the sound does not count as unplugging.
            if (!listener || !listener->unplugged(e.at))
                return {Command::probe(SittingEar::doneProbeInterval)};
            phase = Phase::listening();
            progress = 0;
            resetListener();
            return {Command::probe(0)};
        }
        // A reading that arrives in another phase is dropped and asks for no further probe.
        return {};
    case EventKind::runRecorded:
        if (phase.kind != Kind::running)
            return {};
        if (SittingPedal* p = pedal(n))
            p->flag = e.text;
        phase = Phase::loopCheck(n);
        progress = 0;
        return {Command::loopCheck(n)};
    case EventKind::loopChecked:
        if (phase.kind != Kind::loopCheck)
            return {};
        // Compares the tone after the run with the level at which the pedal was heard, in either
        // direction. Heard at -20.0 and now -18.5 gives a remark of "+1.5 dB"; a change of exactly
        // 1 dB gives none.
        if (SittingPedal* p = pedal(n); p && std::fabs(e.level - p->heardDBFS) > SittingEar::bumpDB) {
            char remark[120];
            std::snprintf(remark, sizeof remark, "the pedal's level moved %+.1f dB during the run \u2014 a knob was bumped",
                          e.level - p->heardDBFS);
            // Appended, so a flag from the run itself is not lost.
            p->flag = p->flag ? *p->flag + "; " + remark : std::string(remark);
        }
        phase = Phase::fitting(n);
        progress = 0;
        return {Command::fit(n)};
    case EventKind::fitted:
        if (phase.kind != Kind::fitting)
            return {};
        if (SittingPedal* p = pedal(n)) {
            p->fitted = e.yes;
            p->fitError = e.error;
        }
        phase = Phase::writing(n);
        return {Command::writeCard(n)};
    case EventKind::fitFailed:
        if (phase.kind != Kind::fitting)
            return {};
        // A failed fit does not stop the night: the card is still written, and the false here
        // makes line() report "captured, no model".
        if (SittingPedal* p = pedal(n))
            p->fitted = false;
        phase = Phase::writing(n);
        return {Command::writeCard(n)};
    case EventKind::cardWritten:
        if (phase.kind != Kind::writing)
            return {};
        if (SittingPedal* p = pedal(n))
            p->cardName = e.text;
        phase = Phase::done(n);
        resetListener();
        return {Command::probe(SittingEar::doneProbeInterval)};
    case EventKind::progress:
        // Taken in any phase. NaN is tested first because std::clamp would let it through; 1.3
        // becomes 1.
        progress = std::isnan(e.level) ? 0 : std::clamp(e.level, 0.0, 1.0);
        bar = e.bar;
        return {};
    case EventKind::failed:
        // A loop check that could not be made only loses its remark.
        if (phase.kind == Kind::loopCheck) {
            phase = Phase::fitting(n);
            return {Command::fit(n)};
        }
        // The message becomes the prompt. From here only the end event leads to another phase, and
        // the pedals captured so far are kept.
        phase = Phase::failed(e.text.value_or(""));
        return {};
    case EventKind::redo:
        // After the end the phase carries no pedal number, so the last pedal in the list is the
        // one redone. With no pedals the event is ignored.
        if (phase.kind == Kind::done)
            redoing = n;
        else if (phase.kind == Kind::ended && !pedals.empty())
            redoing = pedals.back().number;
        else
            return {};
        phase = Phase::listening();
        progress = 0;
        resetListener();
        return {Command::probe(0)};
    case EventKind::end:
        // Accepted in any phase, even in the middle of a run.
        phase = Phase::ended();
        return {Command::showList()};
    }
    return {};
}

std::string Sitting::line() const
{
    const std::string n = std::to_string(phase.number);
    switch (phase.kind) {
    case Kind::calibrating:
        return "Calibrating \u2014 set the ProRMP's level so the marker sits on \u221218, then do not touch it";
    case Kind::pass:
        // The section comes with its first bar, so bar 7 of a section starting at bar 5 reads as
        // "bar 3". A bar outside the sections falls through to the general prompt.
        if (bar)
            if (const auto section = CapturePassage::shortPassage().section(*bar))
                return section->first.title + " \u2014 bar " + std::to_string(*bar - section->second + 1) + " of "
                       + std::to_string(section->first.bars);
        return phase.again ? "That one clipped \u2014 once more, a little softer" : "Pick up the guitar: one pass to the click";
    case Kind::listening:
        // Comes before the sound prompts, so during a redo the request for that pedal stays until
        // the run starts.
        if (redoing)
            return "Plug pedal " + std::to_string(*redoing) + " back in and switch it on";
        if (listener && listener->sound == SittingEar::Sound::cable)
            return "That is a cable \u2014 switch the pedal on";
        if (listener && listener->sound == SittingEar::Sound::pedal)
            return "I hear it \u2014 hold still";
        if (listener && listener->sound == SittingEar::Sound::faint)
            return "I hear something faint \u2014 turn it up, or check the cable";
        return pedals.empty() ? "Plug in a pedal and switch it on" : "Plug in the next pedal and switch it on";
    case Kind::running:
        return "Pedal " + n + " \u2014 recording";
    case Kind::loopCheck:
        return "Pedal " + n + " \u2014 the tone once more";
    case Kind::fitting:
        return "Pedal " + n + " \u2014 listening back and fitting a model";
    case Kind::writing:
        return "Pedal " + n + " \u2014 writing the card";
    case Kind::done: {
        const auto p = current();
        // True only when a fit is known to have given no model; an unset value does not match.
        if (p && p->fitted == false)
            return "Pedal " + n + " is saved (captured, no model) \u2014 unplug it, plug in the next one";
        return "Pedal " + n + " is done \u2014 unplug it, plug in the next one";
    }
    case Kind::failed:
        return phase.message;
    case Kind::ended:
        if (pedals.empty())
            return "No pedals tonight";
        return std::to_string(pedals.size()) + " pedal" + (pedals.size() == 1 ? "" : "s") + " tonight \u2014 name them";
    }
    return {};
}

bool Sitting::showsProgress() const
{
    return phase.kind == Kind::pass || phase.kind == Kind::running || phase.kind == Kind::fitting;
}

// Mirrors the conditions under which handle() takes a redo; the two must change together.
bool Sitting::canRedo() const
{
    return phase.kind == Kind::done || (phase.kind == Kind::ended && !pedals.empty());
}

// Answers a copy, so changing it does not touch the sitting's own list.
std::optional<SittingPedal> Sitting::current() const
{
    switch (phase.kind) {
    case Kind::running:
    case Kind::loopCheck:
    case Kind::fitting:
    case Kind::writing:
    case Kind::done:
        for (const auto& p : pedals)
            if (p.number == phase.number)
                return p;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::string Sitting::cardName(int number, const QDateTime& date, const QTimeZone& zone)
{
    // Format patterns are read in the C locale, whatever the user's.
    return "Pedal " + std::to_string(number) + " \u00b7 "
           + date.toTimeZone(zone).toString(QStringLiteral(u"yyyy-MM-dd \u00b7 HH:mm")).toStdString();
}

std::string Sitting::cardName(int number, const QDateTime& date)
{
    return cardName(number, date, QTimeZone::systemTimeZone());
}

std::string Sitting::nightID(const QDateTime& date)
{
    return nightID(date, QTimeZone::systemTimeZone());
}

std::string Sitting::nightID(const QDateTime& date, const QTimeZone& zone)
{
    // The prefix stays outside the pattern, where Qt would read its "s" and "t" as time fields.
    // Dates within the same minute give the same id.
    return "sitting-" + date.toTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd-HHmm")).toStdString();
}

} // namespace RuruvavOzed
