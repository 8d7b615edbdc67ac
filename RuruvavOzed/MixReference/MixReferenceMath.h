#pragma once
// The numeric routines of the reference set: a small linear solver, the tonal curve of a hearing
// and the interpolated percentile.

#include <optional>
#include <vector>

namespace RuruvavOzed {

struct Hearing;

namespace MixReferenceMath {

// Gaussian elimination with partial pivoting on an n x n row-major matrix; none when a pivot is
// not above 1e-18 in magnitude.
std::optional<std::vector<double>> solve(const std::vector<double>& matrix, const std::vector<double>& rhs, int n);

// Each band's share of the summed band power in dB; absent for a band without a level or when no
// band has power.
std::vector<std::optional<double>> curve(const Hearing& hearing);

// Linear interpolation between closest ranks of an ascending, non-empty list; p in 0...1.
double percentile(const std::vector<double>& sorted, double p);

} // namespace MixReferenceMath
} // namespace RuruvavOzed
