/*
 * Turns pedal measurements and fitted profiles into HTML text held in strings, with no state kept
 * between calls. For a set of captures, page assembles the heading, the summary from rows, the
 * charts, the findings and the caller's notes. The chart builders reduce analyses to Series and
 * hand them to chart, which scales the points and draws the SVG. The summary and the profile
 * fragment both go through table, each with its own list of labels and cell functions. Labels,
 * names and cell values stay plain text until they are joined to markup, where they are escaped
 * once.
 */
#include "RuruvavOzed/Fitting/PedalReport.h"

#include "RuruvavOzed/Capture/PedalAnalysis.h"
#include "RuruvavOzed/Fitting/PedalProfile.h"
#include "RuruvavOzed/Song/MarkupText.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace RuruvavOzed::PedalReport {

namespace {

const char* const dash = "\u2014";

// Formats printf-style into a string. The compiler does not convert arguments to suit the pattern,
// so each must already have the type it names: a double for %f, with optionals dereferenced first.
// The pattern is a plain pointer because va_start may not be given a reference.
std::string f(const char* pattern, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, pattern);
    // Writes at most 255 characters and a terminator; longer results are cut. This suits numbers
    // with short fixed wording, so names and other text of open length are joined outside f.
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

// Short form shared by axis ticks and table cells: 500 gives "500", 2000 gives "2k" and 2500 gives
// "2.5k".
std::string frequencyNumber(double hz)
{
    if (hz < 1000)
        return f("%.0f", hz);
    // Whole thousands lose the decimal; other values are rounded to one, so 12345 becomes "12.3k".
    return std::fmod(hz, 1000) == 0 ? f("%.0fk", hz / 1000) : f("%.1fk", hz / 1000);
}

// The unit follows the shortened number, so 2500 reads "2.5k Hz".
std::string frequencyText(double hz) { return frequencyNumber(hz) + " Hz"; }

// The class names are a contract with the code below: chart writes t, a, g, l and k, captureStyle
// yields p1 to p6, and the sweep charts use s1 and up. The s and p classes set both stroke and
// color, because a curve is painted by its stroke while the legend key k fills itself with
// currentColor. Dark mode redefines just the variables, so a new colour needs a value in both
// sets.
const char* const styleSheet =
    ":root{--bg:#f6f4ef;--fg:#1c1b19;--mut:#6b675f;--line:#d9d5cb;--card:#fffdf8;"
    "--s1:#b8c9a3;--s2:#8aa86a;--s3:#5a7d3a;--s4:#2f4a1c;"
    "--p1:#5a7d3a;--p2:#c2571a;--p3:#2c6e9b;--p4:#8a4b9c;--p5:#9a7b12;--p6:#555}\n"
    "@media (prefers-color-scheme:dark){:root{--bg:#141412;--fg:#ece9e1;--mut:#9c978c;--line:#34322d;--card:#1c1b18;"
    "--s1:#3f5a2c;--s2:#638a45;--s3:#8fbb68;--s4:#c6e6a6;"
    "--p1:#8fbb68;--p2:#f08a4b;--p3:#6bb3e0;--p4:#c58ad6;--p5:#d9b84a;--p6:#aaa}}\n"
    "*{box-sizing:border-box}\n"
    "body{margin:0;background:var(--bg);color:var(--fg);font:14px/1.5 -apple-system,BlinkMacSystemFont,"
    "\"Helvetica Neue\",sans-serif}\n"
    "main{max-width:1120px;margin:0 auto;padding:28px 16px 48px}\n"
    "h1{font-size:24px;margin:0 0 4px}\n"
    "h2{font-size:16px;margin:28px 0 10px}\n"
    "p.sub{color:var(--mut);margin:0 0 18px}\n"
    ".grid{display:grid;grid-template-columns:repeat(auto-fit,minmax(320px,1fr));gap:14px}\n"
    "figure{margin:0;background:var(--card);border:1px solid var(--line);border-radius:8px;padding:10px}\n"
    "svg{width:100%;height:auto;display:block}\n"
    "figcaption{color:var(--mut);font-size:12px;padding-top:4px}\n"
    ".k{display:inline-block;width:14px;height:3px;vertical-align:middle;margin-right:5px;background:currentColor}\n"
    ".t{fill:var(--fg);font-size:12px;font-weight:600}\n"
    ".a{fill:var(--mut);font-size:10px}\n"
    ".g{stroke:var(--line);stroke-width:1}\n"
    ".l{fill:none;stroke-width:2;stroke-linejoin:round}\n"
    ".s1{stroke:var(--s1);color:var(--s1)}.s2{stroke:var(--s2);color:var(--s2)}"
    ".s3{stroke:var(--s3);color:var(--s3)}.s4{stroke:var(--s4);color:var(--s4)}\n"
    ".p1{stroke:var(--p1);color:var(--p1)}.p2{stroke:var(--p2);color:var(--p2)}"
    ".p3{stroke:var(--p3);color:var(--p3)}.p4{stroke:var(--p4);color:var(--p4)}"
    ".p5{stroke:var(--p5);color:var(--p5)}.p6{stroke:var(--p6);color:var(--p6)}\n"
    ".scroll{overflow-x:auto}\n"
    "table{border-collapse:collapse;width:100%;background:var(--card);border:1px solid var(--line);border-radius:8px}\n"
    "th,td{text-align:left;padding:7px 10px;border-bottom:1px solid var(--line);vertical-align:top}\n"
    "tbody th{font-weight:500;color:var(--mut);white-space:nowrap}\n"
    "td{font-variant-numeric:tabular-nums}\n"
    "li{margin:4px 0}\n"
    ".caveat{color:var(--mut)}\n";

// Builds one column for each item and one row for each label and cell function. Both loops walk
// items in the same order, which keeps values under their headings. Cells must return plain text,
// since any markup in them would be escaped and shown literally.
template <typename T, typename Cell>
std::string table(const std::vector<T>& items, const std::vector<std::pair<std::string, Cell>>& rowCells,
                  std::string (*name)(const T&))
{
    // The empty first heading sits above the row labels; without it the names would shift one
    // column to the left.
    std::string out = "<table><thead><tr><th></th>";
    for (const T& item : items)
        out += "<th>" + escape(name(item)) + "</th>";
    out += "</tr></thead><tbody>";
    for (const auto& [label, cell] : rowCells) {
        out += "<tr><th>" + escape(label) + "</th>";
        for (const T& item : items)
            out += "<td>" + escape(cell(item)) + "</td>";
        out += "</tr>";
    }
    return out + "</tbody></table>";
}

using AnalysisCell = std::string (*)(const PedalAnalysis&);
using ProfileCell = std::string (*)(const PedalProfile&);

std::string analysisName(const PedalAnalysis& a) { return a.name; }
std::string profileName(const PedalProfile& p) { return p.name; }

} // namespace

std::string escape(const std::string& text)
{
    return escapeMarkup(text);
}

// Counts from one, hence the subtraction before the modulo: 6 gives p6 and 7 wraps round to p1.
// The six has to match the number of p classes in styleSheet.
std::string captureStyle(std::size_t position) { return "p" + std::to_string((position - 1) % 6 + 1); }

// Lists the knobs in knobOrder, not in the order of the settings container. A knob without a
// stored setting is shown as 0: the order Drive, Tone with just Drive set to 5 gives "Drive 5 ·
// Tone 0".
std::string position(const PedalAnalysis& a)
{
    std::string out;
    for (std::size_t k = 0; k < a.knobOrder.size(); ++k) {
        if (k)
            out += " \u00b7 ";
        const auto it = a.settings.find(a.knobOrder[k]);
        out += a.knobOrder[k] + " " + std::to_string(it == a.settings.end() ? 0 : it->second);
    }
    return out;
}

std::string rows(const std::vector<PedalAnalysis>& analyses)
{
    // Each lambda is stored as a plain function pointer, so it may not capture and must return
    // std::string exactly. That is why branches with their own return statement wrap dash in
    // std::string: a bare pointer would clash with the other branches' type.
    const std::vector<std::pair<std::string, AnalysisCell>> cells = {
        {"Recorded at", [](const PedalAnalysis& a) { return position(a); }},
        {"Capture",
         [](const PedalAnalysis& a) { return a.size + " \u00b7 " + (a.mode == "direct" ? "direct" : "reamp box"); }},
        {"Loudest around",
         [](const PedalAnalysis& a) { const auto v = a.voice(); return v ? frequencyText(v->peakHz) : dash; }},
        {"6 dB down at",
         [](const PedalAnalysis& a) {
             const auto v = a.voice();
             // Reads, for example, "300 Hz and 2.5k Hz".
             return v ? frequencyNumber(v->lowHz) + " Hz and " + frequencyText(v->highHz) : dash;
         }},
        {"A quiet 1 kHz note comes out",
         [](const PedalAnalysis& a) { const auto g = a.quietGainDB(); return g ? f("%+.0f dB", *g) : dash; }},
        {"Input up 24 dB, 400 Hz note up",
         [](const PedalAnalysis& a) { const auto s = a.squashDB(); return s ? f("%.1f dB", s->output) : dash; }},
        {"Output over the loudest 20 dB of playing",
         [](const PedalAnalysis& a) {
             return a.levelCurve ? f("%.1f dB", a.levelCurve->outRangeOverTop20) : std::string(dash);
         }},
        {"Harmonics at 220 Hz, \u221220 dBFS",
         [](const PedalAnalysis& a) { const auto g = a.grit(); return g ? f("%.0f%%", g->thdPercent) : dash; }},
        {"Second / third harmonic",
         [](const PedalAnalysis& a) {
             const auto g = a.grit();
             return g ? f("%.0f dB / %.0f dB", g->secondDB, g->thirdDB) : dash;
         }},
        {"Noise, nothing played",
         [](const PedalAnalysis& a) { return a.noise ? f("%.0f dBFS", a.noise->rmsDBFS) : std::string(dash); }},
        {"Loud playing over the noise",
         [](const PedalAnalysis& a) {
             // Two optionals are tested in turn: noise may be present without a signal-to-noise
             // figure, and either gap gives a dash.
             return a.noise && a.noise->signalToNoiseDB ? f("%.0f dB", *a.noise->signalToNoiseDB) : std::string(dash);
         }},
        {"Lets go below",
         [](const PedalAnalysis& a) {
             // Three outcomes, tested in this order: no low-end measurement gives a dash, a known
             // corner is printed in Hz, and without a corner the held value decides, with 0.95 or
             // more counting as passing 10 Hz.
             if (!a.low)
                 return std::string(dash);
             if (a.low->cornerHz)
                 return f("%.0f Hz", *a.low->cornerHz);
             return std::string(a.low->held >= 0.95 ? "passes 10 Hz" : "blocks 10 Hz");
         }},
        {"Loop, pedal off",
         [](const PedalAnalysis& a) {
             if (!a.chain)
                 return std::string(dash);
             // The gain is shown with its sign, followed by the drift when there is one, as in
             // "+1.5 dB (check +0.02 dB)"; without it the cell says so.
             return f("%+.1f dB", a.chain->gainDB) +
                    (a.chain->loopDriftDB ? f(" (check %+.2f dB)", *a.chain->loopDriftDB) : " (no check)");
         }},
        {"Reamped against guitar-direct",
         [](const PedalAnalysis& a) {
             return a.truth ? f("%.1f dB apart", a.truth->rmsDifferenceDB) : std::string("no truth set");
         }},
    };
    return table(analyses, cells, analysisName);
}

// Draws all series on shared axes in a 520 by 260 view box, with the plot area from 46 to 508
// across and 26 to 226 down. With logX set, x values must be above zero, because positions come
// from logarithms of ratios.
std::string chart(const std::string& title, const std::vector<Series>& series, bool logX,
                  const std::vector<double>& xTicks, const std::string& xUnit, const std::string& yUnit, double yStep)
{
    // The bounds start inverted so that the first point replaces them all.
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (const Series& s : series)
        for (const auto& [x, y] : s.points) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    // Catches both an absence of points, where the bounds are still inverted, and a single x
    // value, which would make X divide by zero. Callers can append the empty result as it is.
    if (!(x0 < x1))
        return "";
    // Widens the range outwards to whole steps so grid lines fall on round values: data from -37
    // to -3 with a step of 6 gives an axis from -42 to 0.
    const double lo = yStep * std::floor(y0 / yStep);
    double hi = yStep * std::ceil(y1 / yStep);
    // A flat curve lying exactly on a step gives equal limits; one more step keeps Y from dividing
    // by zero.
    if (lo >= hi)
        hi = lo + yStep;
    auto X = [&](double x) {
        // On the log axis equal ratios take equal widths: with data from 20 to 20000, 100 lies at
        // log 5 / log 1000, about 0.233, and so at x 153.6.
        const double u = logX ? std::log(x / x0) / std::log(x1 / x0) : (x - x0) / (x1 - x0);
        return 46 + 462 * u;
    };
    // SVG y grows downwards, so the fraction is flipped: hi lands at 26 and lo at 226.
    auto Y = [&](double y) { return 26 + 200 * (1 - (y - lo) / (hi - lo)); };

    std::string out = "<figure><svg viewBox=\"0 0 520 260\" role=\"img\" aria-label=\"" + escape(title) + "\">";
    out += "<text class=\"t\" x=\"46.0\" y=\"14\">" + escape(title) + "</text>";
    // The small margin keeps the top grid line when repeated addition of a fractional step lands
    // just above hi.
    for (double v = lo; v <= hi + 1e-9; v += yStep) {
        out += f("<line class=\"g\" x1=\"46.0\" x2=\"508.0\" y1=\"%.1f\" y2=\"%.1f\"/>", Y(v), Y(v));
        out += f("<text class=\"a\" x=\"40.0\" y=\"%.1f\" text-anchor=\"end\">%.0f</text>", Y(v) + 3.5, v);
    }
    for (double t : xTicks) {
        // The axis spans just the data, so a tick beyond it would be drawn outside the plot area.
        // Callers can therefore pass a generous fixed list.
        if (t < x0 || t > x1)
            continue;
        const std::string label = logX && t >= 1000 ? frequencyNumber(t) : f("%.0f", t);
        out += f("<line class=\"g\" x1=\"%.1f\" x2=\"%.1f\" y1=\"26.0\" y2=\"226.0\"/>", X(t), X(t));
        out += f("<text class=\"a\" x=\"%.1f\" y=\"240.0\" text-anchor=\"middle\">", X(t)) + label + "</text>";
    }
    out += "<text class=\"a\" x=\"508.0\" y=\"256.0\" text-anchor=\"end\">" + escape(xUnit) + "</text>";
    out += "<text class=\"a\" x=\"4\" y=\"26.0\">" + escape(yUnit) + "</text>";
    for (const Series& s : series) {
        if (s.points.empty())
            continue;
        out += "<path class=\"l " + escape(s.style) + "\" d=\"";
        // The first point moves the pen and the later ones draw lines to it, giving one continuous
        // path.
        for (std::size_t i = 0; i < s.points.size(); ++i)
            out += f(i ? " L%.1f %.1f" : "M%.1f %.1f", X(s.points[i].first), Y(s.points[i].second));
        out += "\"/>";
    }
    out += "</svg><figcaption>";
    // The legend covers the whole list, so a series without points keeps its label although it has
    // no path.
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (i)
            out += " &nbsp; ";
        out += "<span class=\"k " + escape(series[i].style) + "\"></span>" + escape(series[i].label);
    }
    return out + "</figcaption></figure>";
}

std::string voiceChart(const std::vector<PedalAnalysis>& analyses)
{
    std::vector<Series> series;
    for (std::size_t n = 0; n < analyses.size(); ++n) {
        const PedalAnalysis& a = analyses[n];
        // Captures without this sweep, or with an empty curve, are skipped; max_element below
        // needs at least one value to dereference. Since n still counts them, a capture keeps the
        // same colour here and in levelChart.
        const auto s = a.sweep(-20);
        if (!s || s->fundamentalDBFS.empty())
            continue;
        const double top = *std::max_element(s->fundamentalDBFS.begin(), s->fundamentalDBFS.end());
        Series line{a.name, captureStyle(n + 1), {}};
        // Subtracting the peak puts each curve's maximum at 0 dB, so tone can be compared whatever
        // the loudness: with a peak of -14, a point at -20 is drawn at -6. The shorter list sets
        // the length, so neither is read past its end.
        for (std::size_t i = 0; i < std::min(a.frequencies.size(), s->fundamentalDBFS.size()); ++i)
            line.points.emplace_back(a.frequencies[i], s->fundamentalDBFS[i] - top);
        series.push_back(std::move(line));
    }
    return chart("Tone at \u221220 dBFS in, each against its own peak", series, true, frequencyTicks, "Hz", "dB", 6);
}

std::string levelChart(const std::vector<PedalAnalysis>& analyses)
{
    std::vector<Series> series;
    for (std::size_t n = 0; n < analyses.size(); ++n) {
        const PedalAnalysis& a = analyses[n];
        if (!a.levelCurve)
            continue;
        // A lone capture takes a sweep colour, as it is drawn beside that capture's sweep charts;
        // in a comparison the colour identifies the capture.
        Series line{a.name, analyses.size() == 1 ? "s3" : captureStyle(n + 1), {}};
        const auto& c = *a.levelCurve;
        for (std::size_t i = 0; i < std::min(c.inDBFS.size(), c.outDBFS.size()); ++i)
            line.points.emplace_back(c.inDBFS[i], c.outDBFS[i]);
        series.push_back(std::move(line));
    }
    std::vector<double> ticks;
    for (int t = -72; t <= 0; t += 6)
        ticks.push_back(t);
    return chart("Playing level in against level out", series, false, ticks, "dBFS in", "dBFS out", 6);
}

std::string responseChart(const PedalAnalysis& a)
{
    std::vector<Series> series;
    for (std::size_t n = 0; n < a.sweeps.size(); ++n) {
        const auto& s = a.sweeps[n];
        // Colour follows the sweep's place in the list, so the same sweep matches between this
        // chart and distortionChart. The style sheet defines s1 to s4.
        Series line{f("%.0f dBFS in", s.levelDBFS), std::string("s").append(std::to_string(n + 1)), {}};
        for (std::size_t i = 0; i < std::min(a.frequencies.size(), s.fundamentalDBFS.size()); ++i)
            line.points.emplace_back(a.frequencies[i], s.fundamentalDBFS[i]);
        series.push_back(std::move(line));
    }
    return chart("What comes back at four input levels", series, true, frequencyTicks, "Hz", "dBFS", 6);
}

std::string distortionChart(const PedalAnalysis& a)
{
    std::vector<Series> series;
    for (std::size_t n = 0; n < a.sweeps.size(); ++n) {
        const auto& s = a.sweeps[n];
        Series line{f("%.0f dBFS in", s.levelDBFS), std::string("s").append(std::to_string(n + 1)), {}};
        for (std::size_t i = 0; i < std::min(a.frequencies.size(), s.thdPercent.size()); ++i)
            if (a.frequencies[i] <= 3000 && s.thdPercent[i] >= 0)
                line.points.emplace_back(a.frequencies[i], std::min(s.thdPercent[i], 200.0));
        series.push_back(std::move(line));
    }
    return chart("Harmonics against the note", series, true, frequencyTicks, "Hz", "%", 20);
}

std::string page(const std::vector<PedalAnalysis>& analyses, const std::vector<Note>& notes)
{
    // One capture gets a page of its own; any other count, zero included, takes the comparison
    // wording and section.
    const std::size_t n = analyses.size();
    std::string heading;
    for (std::size_t i = 0; i < n; ++i)
        heading += (i ? " \u00b7 " : "") + analyses[i].name;
    heading += n == 1 ? " \u2014 what the pedal does" : " \u2014 side by side";

    // The style sheet goes in unescaped, because its quotes must reach the browser as CSS. The
    // heading is joined from plain names and escaped at each of its two uses.
    std::string out = "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                      "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>" +
                      escape(heading) + "</title><style>" + styleSheet + "</style></head><body><main>";
    out += "<h1>" + escape(heading) + "</h1>";
    out += std::string("<p class=\"sub\">Measured from the capture") + (n != 1 ? "s" : "") +
           " by Oxbane Studio. Every figure belongs to the knob position that was recorded.</p>";
    out += "<div class=\"scroll\">" + rows(analyses) + "</div>";
    if (n != 1)
        out += "<h2>Against each other</h2><div class=\"grid\">" + voiceChart(analyses) + levelChart(analyses) + "</div>";
    for (const PedalAnalysis& a : analyses) {
        out += "<h2>" + escape(n == 1 ? std::string("The curves") : a.name) + "</h2>";
        // With one capture the comparison section is absent, so its level chart joins this grid
        // instead.
        out += "<div class=\"grid\">" + responseChart(a) + distortionChart(a) + (n == 1 ? levelChart({a}) : "") + "</div>";
        out += "<ul>";
        for (const auto& finding : a.findings)
            out += "<li>" + escape(finding) + "</li>";
        for (const auto& caveat : a.caveats)
            out += "<li class=\"caveat\">" + escape(caveat) + "</li>";
        out += "</ul>";
    }
    // The body of a note is trusted to be finished markup, so whoever builds it has to escape the
    // data inside.
    for (const auto& [title, html] : notes)
        out += "<h2>" + escape(title) + "</h2>" + html;
    return out + "</main></body></html>";
}

std::string profiles(const std::vector<PedalProfile>& list)
{
    // Fit errors are stored as fractions and shown as percentages, so 0.12 reads "12%". Rows that
    // depend on the fit show a dash for a profile without one.
    const std::vector<std::pair<std::string, ProfileCell>> cells = {
        {"Error on bars it never saw",
         [](const PedalProfile& p) { return p.fit ? f("%.0f%%", p.fit->error * 100) : std::string(dash); }},
        {"Error on the bars it was fitted to",
         [](const PedalProfile& p) { return p.fit ? f("%.0f%%", p.fit->fittedError * 100) : std::string(dash); }},
        {"Tone against the hardware",
         [](const PedalProfile& p) { return p.fit ? f("within %.1f dB", p.fit->bandErrorDB) : std::string(dash); }},
        {"Level against the hardware",
         [](const PedalProfile& p) { return p.fit ? f("%+.1f dB", p.fit->levelErrorDB) : std::string(dash); }},
        {"On the test sweeps (\u221230 \u00b7 \u221220 \u00b7 \u221212 \u00b7 \u22126)",
         [](const PedalProfile& p) {
             // The fit, its optional list and the list's length are checked in that order; an
             // empty list would otherwise leave a bare " dB".
             if (!p.fit || !p.fit->sweepErrorDB || p.fit->sweepErrorDB->empty())
                 return std::string(dash);
             std::string out;
             // Values keep their stored order, which the row label relies on, and the unit is
             // added once at the end: "1.2 · 2.0 · 0.8 · 3.1 dB".
             for (std::size_t i = 0; i < p.fit->sweepErrorDB->size(); ++i)
                 out += (i ? " \u00b7 " : "") + f("%.1f", (*p.fit->sweepErrorDB)[i]);
             return out + " dB";
         }},
        {"Before the curve",
         [](const PedalProfile& p) { return f("high-pass %.0f Hz \u00b7 low-pass %.0f Hz", p.preHighPassHz, p.preLowPassHz); }},
        {"The curve",
         [](const PedalProfile& p) {
             return f("drive %.0f dB \u00b7 bias %.2f \u00b7 lopsided %.2f \u00b7 hard %.2f", p.driveDB, p.bias,
                      p.asymmetry, p.hardness);
         }},
        {"A second stage",
         [](const PedalProfile& p) {
             if (!p.second)
                 return std::string("none needed");
             return f("high-pass %.0f Hz \u00b7 low-pass %.0f Hz \u00b7 drive %.0f dB \u00b7 hard %.2f",
                      p.second->highPassHz, p.second->lowPassHz, p.second->driveDB, p.second->hardness);
         }},
        {"Loud playing in \u00b7 out",
         [](const PedalProfile& p) {
             // Both levels are needed; with just one of them the cell shows a dash.
             return p.dryLevelDBFS && p.wetLevelDBFS ? f("%.0f dBFS \u00b7 %.0f dBFS", *p.dryLevelDBFS, *p.wetLevelDBFS)
                                                     : std::string(dash);
         }},
    };
    // The result is finished markup using classes from styleSheet, so it can serve as the html
    // half of a Note; escaping it again would display its tags as text.
    return "<div class=\"scroll\">" + table(list, cells, profileName) +
           "</div><p class=\"sub\">The model is a filter, a level-dependent curve and a filter, fitted to the riff, "
           "the chords and the single notes of the dry take. The error is the power of the difference between the "
           "model's output and the hardware's, sample against sample, over the hardware's \u2014 0% is identical, "
           "100% is as wrong as silence. The sweeps are far louder than a guitar and were not fitted: that row is how "
           "the model holds outside what it was shown.</p>";
}

} // namespace RuruvavOzed::PedalReport
