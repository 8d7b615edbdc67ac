#pragma once
// Level, statistics, frequency-grid and spectrum-smoothing rules shared by the capture analysis
// and the pedal fitter; their numbers depend on these exact floors, roundings and band edges.

#include <cstddef>
#include <span>
#include <vector>

namespace RuruvavOzed::PedalDSP {

// Floors: anything at or below 1e-12 in amplitude or 1e-24 in power reads as -240 dB.
inline constexpr double silenceDB = -240;

double db(double amplitude);
double dbPower(double power);
// Squares summed in double precision; 0 for no samples.
double rms(std::span<const float> samples);
// dbPower of each window's mean square, windows starting every `hop` samples.
std::vector<double> levels(std::span<const float> samples, std::ptrdiff_t window, std::ptrdiff_t hop);
// The element at round(p × (count − 1)) of the sorted values; 0 for none.
double percentile(std::vector<double> values, double p);
double median(std::vector<double> values);
// Points from `from` upwards, `perOctave` to an octave, up to at most `to`.
std::vector<double> logGrid(double from, double to, int perOctave);
// The mean power of an `octaves`-wide band around each frequency; the nearest bin when the band
// holds none.
std::vector<double> smooth(std::span<const double> power, double binHz, std::span<const double> at, double octaves);
// Piecewise-linear value at x, holding the end values outside the points; 0 for bad input.
double interpolate(std::span<const double> xs, std::span<const double> ys, double x);

} // namespace RuruvavOzed::PedalDSP
