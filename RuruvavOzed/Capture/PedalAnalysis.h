#pragma once
// What the capture analyser learned about one captured pedal from one recorded run, stored as
// analysis/analysis.json in its capture folder, with the queries its report and the fitter use.

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace RuruvavOzed {

struct PedalAnalysis {
    struct Sweep {
        double levelDBFS = 0;
        std::vector<double> fundamentalDBFS;
        std::vector<double> thdPercent;   // -1 where fewer than two harmonics lie in the band
        std::vector<double> secondDB;
        std::vector<double> thirdDB;
        double outRMSDBFS = -240;
        bool operator==(const Sweep&) const = default;
    };
    struct LevelCurve {
        std::vector<double> inDBFS;
        std::vector<double> outDBFS;
        double outRangeOverTop20 = 0;
        bool operator==(const LevelCurve&) const = default;
    };
    struct Noise {
        double rmsDBFS = -240;
        std::vector<double> humDBFS;   // 60, 120 and 180 Hz
        double offset = 0;
        std::optional<double> signalToNoiseDB;
        bool operator==(const Noise&) const = default;
    };
    struct LowEnd {
        double held = 0;
        std::optional<double> cornerHz;
        bool operator==(const LowEnd&) const = default;
    };
    struct Chain {
        double gainDB = 0;
        double correlation = 0;
        double flatnessDB = 0;
        std::optional<double> loopDriftDB;
        bool operator==(const Chain&) const = default;
    };
    struct Truth {
        std::vector<double> bandsHz;
        std::vector<double> differenceDB;
        double rmsDifferenceDB = 0;
        double levelDifferenceDB = 0;
        bool operator==(const Truth&) const = default;
    };
    struct Voice {
        double peakHz = 0;
        double lowHz = 0;
        double highHz = 0;
    };
    struct Grit {
        double thdPercent = 0;
        double secondDB = 0;
        double thirdDB = 0;
    };
    struct Squash {
        double input = 0;
        double output = 0;
    };

    int version = 1;
    std::string pedalID;
    std::string name;
    std::string family;
    std::string mode;
    std::string size;
    std::string run;
    std::map<std::string, int> settings;
    std::vector<std::string> knobOrder;
    int rate = 0;
    std::string analysedAt;
    std::vector<double> frequencies;
    std::vector<Sweep> sweeps;
    std::optional<LevelCurve> levelCurve;
    std::optional<Noise> noise;
    std::optional<LowEnd> low;
    std::optional<Chain> chain;
    std::optional<Truth> truth;
    std::vector<std::string> findings;
    std::vector<std::string> caveats;

    // The sweep whose level is nearest; the earlier one on a tie.
    std::optional<Sweep> sweep(double levelDBFS) const;
    // The grid index nearest the frequency; the lower one on a tie.
    std::size_t index(double hz) const;
    std::optional<double> quietGainDB() const;
    std::optional<Squash> squashDB() const;
    std::optional<Voice> voice() const;
    std::optional<Grit> grit() const;

    bool operator==(const PedalAnalysis&) const = default;
};

// Every key is required but the five optional records and the three optional numbers.
void to_json(nlohmann::json& j, const PedalAnalysis& a);
void from_json(const nlohmann::json& j, PedalAnalysis& a);

} // namespace RuruvavOzed
