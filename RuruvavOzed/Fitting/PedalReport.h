#pragma once
// One self-contained HTML page for captured pedals: an inline style sheet with light and dark
// colours, a summary table, inline SVG line charts, findings and caveats; and the fitted models
// as a table fragment in the same style. Nothing is written: every operation returns text.

#include <string>
#include <utility>
#include <vector>

namespace RuruvavOzed {

struct PedalAnalysis;
struct PedalProfile;

namespace PedalReport {

struct Series {
    std::string label;
    std::string style;   // s1 … s4 or p1 … p6
    std::vector<std::pair<double, double>> points;
};

using Note = std::pair<std::string, std::string>;   // title (escaped), html (inserted as it is)

inline const std::vector<double> frequencyTicks = {50, 100, 200, 500, 1000, 2000, 5000, 10000};

// Data text made safe for both element content and quoted attributes.
std::string escape(const std::string& text);
// The class of the n-th capture (1-based) of a comparison; the six colours repeat.
std::string captureStyle(std::size_t position);

std::string page(const std::vector<PedalAnalysis>& analyses, const std::vector<Note>& notes);
std::string rows(const std::vector<PedalAnalysis>& analyses);
// Empty when there is nothing to draw.
std::string chart(const std::string& title, const std::vector<Series>& series, bool logX,
                  const std::vector<double>& xTicks, const std::string& xUnit, const std::string& yUnit, double yStep);
std::string voiceChart(const std::vector<PedalAnalysis>& analyses);
std::string levelChart(const std::vector<PedalAnalysis>& analyses);
std::string responseChart(const PedalAnalysis& analysis);
std::string distortionChart(const PedalAnalysis& analysis);
std::string position(const PedalAnalysis& analysis);
std::string profiles(const std::vector<PedalProfile>& profiles);

} // namespace PedalReport

} // namespace RuruvavOzed
