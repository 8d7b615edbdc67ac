#pragma once
// A whole sitting run from stored audio instead of the interface: a folder with the guitar pass
// and, per pedal, its return of the pass drives the sitting's state machine, every command
// carried out with files. Synchronous on the caller's thread; the fits inside are long.

#include "RuruvavOzed/Fitting/PedalFitter.h"
#include "RuruvavOzed/Sitting/Sitting.h"
#include "RuruvavOzed/Sitting/SittingNight.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QDateTime;
class QTimeZone;

namespace RuruvavOzed {

struct SittingReplay {
    struct Step {
        Sitting::Command command;
        Sitting::Phase phase;   // when the command was taken
        std::string line;
        bool operator==(const Step&) const = default;
    };

    std::filesystem::path folder;
    std::filesystem::path library;   // folder + "cards" unless given
    int evaluations = 220;
    // What every probe reads while a pedal is plugged in; must be a level the ear hears as a pedal.
    double pedalLevelDBFS = -12.0;
    PedalFitter::Progress progress;

    SittingReplay(std::filesystem::path folder, std::optional<std::filesystem::path> library, int evaluations,
                  PedalFitter::Progress progress = {});

    // The entries named "pedal-" + a number, by that number (a rest that is no number counts 0).
    static std::vector<std::filesystem::path> pedalFolders(const std::filesystem::path& folder);

    // Throws SittingError, the WAV readers' and the file system's errors, and std::invalid_argument
    // up front for a pedal level the ear would never hear as a pedal (the probes would go on forever).
    std::pair<SittingNight, std::vector<Step>> run(const QDateTime& date) const;
    // The card names and the night's id written in that zone instead of the user's own.
    std::pair<SittingNight, std::vector<Step>> run(const QDateTime& date, const QTimeZone& zone) const;
};

} // namespace RuruvavOzed
