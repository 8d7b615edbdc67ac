// What a blind user of the studio hears: the Orca screen reader itself on the test's desktop, speaking
// through a speech server of the test's own (speech-dispatcher with its dummy output module, which
// makes no sound), and what it says read off its debug output (orca_speaks.py), one "SPEECH OUTPUT"
// line per utterance, as it says it. Nothing of it reaches the machine's own desktop: Orca and the
// speech server run with a home, a runtime folder and a socket of the test's, on the test's session
// and accessibility buses.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace OxbaneStudioDesktop {

// One thing Orca said.
struct Utterance {
    std::string words;
    size_t line = 0; // of Orca's output
};

// Where Orca's locus of focus moved to, and what it said as it got there.
struct FocusStop {
    std::string role, name;
    // The element's place in the application's tree ("[0, 0, 2, 1]"): two stops alike in role and
    // name are told apart by it.
    std::string path;
    std::vector<std::string> words;
    // What Orca said there, its utterances one after the other.
    std::string said() const;
};

class OrcaEar {
public:
    // Starts the speech server, then Orca, with their files in `folder` (made anew).
    explicit OrcaEar(const std::filesystem::path& folder);
    ~OrcaEar();
    OrcaEar(const OrcaEar&) = delete;
    OrcaEar& operator=(const OrcaEar&) = delete;

    // Waits until Orca has started and said so ("Screen reader on."); false with the reason in
    // complaint() when it did not within `limit`, or ended first (its Python package missing). Every
    // wait here ends too once Orca or its speech server has ended.
    bool ready(std::chrono::milliseconds limit);
    const std::string& complaint() const { return complaint_; }

    // How far Orca's output has been read: what it says after a key is what follows a mark taken
    // before the key.
    size_t mark();
    // What Orca said since `mark`, as read so far.
    std::vector<std::string> saidSince(size_t mark);
    // All of it in one line, each utterance quoted.
    std::string quotedSince(size_t mark);
    // Waits until something Orca said since `mark` is `wanted` (or, when `holding`, holds it): each
    // new line of its output wakes the wait, within `limit`.
    bool waitForWords(size_t mark, const std::string& wanted, std::chrono::milliseconds limit, bool holding = false);
    // Waits until Orca's locus of focus has moved since `mark` and Orca is done with the event that
    // moved it, so that all it said of the new place is in the stop.
    std::optional<FocusStop> waitForFocus(size_t mark, std::chrono::milliseconds limit);
    // Waits until Orca is done with an event of `kind` ("window:activate") since `mark`.
    bool waitForEvent(size_t mark, const std::string& kind, std::chrono::milliseconds limit);
    // How many events Orca was done with between `mark` and `until` (both lines of its output, as
    // mark() gives them): what it had to get through before it came to the one wanted.
    size_t eventsHandledBetween(size_t mark, size_t until);

private:
    // Reads what Orca wrote since the last read.
    void readMore();
    void take(const std::string& line);
    bool waitUntil(const std::function<bool()>& holds, std::chrono::milliseconds limit);

    std::filesystem::path folder_, log_, runtime_;
    pid_t speechServer_ = -1, orca_ = -1;
    // Readable once that process has ended (pidfds).
    int speechServerEnded_ = -1, orcaEnded_ = -1;
    int inotify_ = -1, logFd_ = -1;
    std::string pending_;
    size_t lines_ = 0;
    std::vector<Utterance> said_;
    struct Move {
        size_t line;
        FocusStop stop;
        bool done = false;
    };
    std::vector<Move> moves_;
    // The events Orca is done with: their kind and the line that ends them.
    std::vector<std::pair<std::string, size_t>> handled_;
    // Orca is handling an event (between its "vvvvv PROCESS" and "^^^^^ PROCESS" lines), and the
    // place of the element the event came from.
    bool inEvent_ = false;
    std::string eventPath_;
    std::string complaint_;
};

} // namespace OxbaneStudioDesktop
