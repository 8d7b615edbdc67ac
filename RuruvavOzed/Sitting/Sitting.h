#pragma once
// The logic of a sitting: several hardware pedals captured in one night against one recorded
// guitar pass. A plain value with no input, output or clock of its own: its owner feeds it one
// event at a time and carries out the commands it answers with (at most one per event).

#include "RuruvavOzed/Sitting/SittingEar.h"

#include <optional>
#include <string>
#include <vector>

class QDateTime;
class QTimeZone;

namespace RuruvavOzed {

struct Sitting {
    struct Phase {
        enum class Kind { calibrating, pass, listening, running, loopCheck, fitting, writing, done, failed, ended };
        Kind kind = Kind::calibrating;
        bool again = false;       // pass: the retake after a clipped first pass
        int number = 0;           // running … done: the pedal
        std::string message;      // failed

        static Phase calibrating() { return {}; }
        static Phase pass(bool again) { return {Kind::pass, again, 0, {}}; }
        static Phase listening() { return {Kind::listening, false, 0, {}}; }
        static Phase running(int n) { return {Kind::running, false, n, {}}; }
        static Phase loopCheck(int n) { return {Kind::loopCheck, false, n, {}}; }
        static Phase fitting(int n) { return {Kind::fitting, false, n, {}}; }
        static Phase writing(int n) { return {Kind::writing, false, n, {}}; }
        static Phase done(int n) { return {Kind::done, false, n, {}}; }
        static Phase failed(std::string message) { return {Kind::failed, false, 0, std::move(message)}; }
        static Phase ended() { return {Kind::ended, false, 0, {}}; }

        bool operator==(const Phase&) const = default;
    };

    // Sent by the owner: the outcome of a command, or the user's wish.
    struct Event {
        enum class Kind {
            calibrated, calibrationFailed, passRecorded, probed, runRecorded, loopChecked, fitted, fitFailed,
            cardWritten, progress, failed, redo, end
        };
        Kind kind = Kind::end;
        double level = 0;                 // calibrated, loopChecked: the tone; probed: the reading; progress: 0 … 1
        double at = 0;                    // probed: monotonic seconds
        bool yes = false;                 // passRecorded: clipped; fitted: a model was kept
        int count = 0;                    // passRecorded: dropouts
        std::optional<std::string> text;  // messages, the run's flag, the card's name
        std::optional<double> error;      // fitted
        std::optional<int> bar;           // progress

        static Event calibrated(double toneDBFS) { return make(Kind::calibrated, toneDBFS); }
        static Event calibrationFailed(std::string m) { return said(Kind::calibrationFailed, std::move(m)); }
        static Event passRecorded(bool clipped, int dropouts);
        static Event probed(double dbfs, double at);
        static Event runRecorded(std::optional<std::string> flag);
        static Event loopChecked(double toneDBFS) { return make(Kind::loopChecked, toneDBFS); }
        static Event fitted(bool model, std::optional<double> error);
        static Event fitFailed(std::string m) { return said(Kind::fitFailed, std::move(m)); }
        static Event cardWritten(std::string name) { return said(Kind::cardWritten, std::move(name)); }
        static Event progress(double p, std::optional<int> bar);
        static Event failed(std::string m) { return said(Kind::failed, std::move(m)); }
        static Event redo() { return make(Kind::redo, 0); }
        static Event end() { return make(Kind::end, 0); }

        bool operator==(const Event&) const = default;

    private:
        static Event make(Kind kind, double level);
        static Event said(Kind kind, std::string text);
    };

    // Carried out by the owner.
    struct Command {
        enum class Kind { calibrate, recordPass, probe, recordRun, loopCheck, fit, writeCard, showList };
        Kind kind = Kind::calibrate;
        double after = 0;   // probe: seconds to wait first
        int number = 0;     // recordRun … writeCard: the pedal

        static Command calibrate() { return {}; }
        static Command recordPass() { return {Kind::recordPass, 0, 0}; }
        static Command probe(double after) { return {Kind::probe, after, 0}; }
        static Command recordRun(int n) { return {Kind::recordRun, 0, n}; }
        static Command loopCheck(int n) { return {Kind::loopCheck, 0, n}; }
        static Command fit(int n) { return {Kind::fit, 0, n}; }
        static Command writeCard(int n) { return {Kind::writeCard, 0, n}; }
        static Command showList() { return {Kind::showList, 0, 0}; }

        bool operator==(const Command&) const = default;
    };

    Phase phase;
    std::vector<SittingPedal> pedals;          // every pedal heard tonight, numbered from 1
    std::optional<SittingListener> listener;   // from a good calibration on
    double progress = 0;
    std::optional<int> bar;
    bool passClippedOnce = false;
    std::optional<std::string> passFlag;
    std::optional<int> redoing;

    // The first commands of a night: calibrate. Changes nothing.
    std::vector<Command> begin() const { return {Command::calibrate()}; }
    // Applies one event and answers the commands to carry out. An event the phase does not take
    // changes nothing and answers none.
    std::vector<Command> handle(const Event& event);

    // The prompt for the current state.
    std::string line() const;
    bool showsProgress() const;
    bool isEnded() const { return phase.kind == Phase::Kind::ended; }
    bool isFailed() const { return phase.kind == Phase::Kind::failed; }
    bool canRedo() const;
    // The pedal the phase is about, from running to done.
    std::optional<SittingPedal> current() const;

    // "Pedal 2 · 2025-03-14 · 21:15" and "sitting-2025-03-14-2115", written in the zone given
    // (the user's own without one).
    static std::string cardName(int number, const QDateTime& date);
    static std::string cardName(int number, const QDateTime& date, const QTimeZone& zone);
    static std::string nightID(const QDateTime& date);
    static std::string nightID(const QDateTime& date, const QTimeZone& zone);

    bool operator==(const Sitting&) const = default;

private:
    SittingPedal* pedal(int number);
    void resetListener();
};

} // namespace RuruvavOzed
