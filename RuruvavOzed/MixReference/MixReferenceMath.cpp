/*
 * Solves small linear systems, turns band levels into shares of the total power, and reads
 * interpolated percentiles. The functions keep no state and work on their arguments or local
 * copies. Empty input gives an empty or zero result, while an unsolvable system gives none.
 */
#include "RuruvavOzed/MixReference/MixReferenceMath.h"

#include "RuruvavOzed/MixAnalysis/Hearing.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace RuruvavOzed::MixReferenceMath {

std::optional<std::vector<double>> solve(const std::vector<double>& matrix, const std::vector<double>& rhs, int n)
{
    if (n <= 0) return std::vector<double>{};
    if (matrix.size() < size_t(n) * size_t(n) || rhs.size() < size_t(n)) return std::nullopt;
    // Elimination overwrites its operands, so it works on copies cut to n x n and n entries;
    // surplus input is ignored.
    std::vector<double> a(matrix.begin(), matrix.begin() + long(n) * n);
    std::vector<double> b(rhs.begin(), rhs.begin() + n);
    const auto at = [&](int r, int c) -> double& { return a[size_t(r) * size_t(n) + size_t(c)]; };
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(at(r, c)) > std::fabs(at(p, c))) p = r;
        // Written as a negated comparison so that a NaN pivot is rejected too.
        if (!(std::fabs(at(p, c)) > 1e-18)) return std::nullopt;
        if (p != c) {
            for (int k = 0; k < n; ++k) std::swap(at(p, k), at(c, k));
            std::swap(b[size_t(p)], b[size_t(c)]);
        }
        for (int r = c + 1; r < n; ++r) {
            const double f = at(r, c) / at(c, c);
            if (f == 0) continue;
            for (int k = c; k < n; ++k) at(r, k) -= f * at(c, k);
            b[size_t(r)] -= f * b[size_t(c)];
        }
    }
    std::vector<double> x(size_t(n), 0.0);
    // Back substitution runs from the last row up, because each unknown needs those to its right
    // already solved.
    for (int c = n - 1; c >= 0; --c) {
        double sum = b[size_t(c)];
        for (int k = c + 1; k < n; ++k) sum -= at(c, k) * x[size_t(k)];
        x[size_t(c)] = sum / at(c, c);
    }
    return x;
}

std::vector<std::optional<double>> curve(const Hearing& hearing)
{
    std::vector<double> power;
    double total = 0;
    for (const auto& level : hearing.bands) {
        // Levels in dB must become power before they can be summed: two bands at 0 dB give 1 + 1,
        // so each one's share is 0.5, about -3 dB.
        power.push_back(level ? std::pow(10.0, *level / 10.0) : 0.0);
        total += power.back();
    }
    std::vector<std::optional<double>> result;
    for (double p : power)
        result.push_back(total > 0 && p > 0 ? std::optional<double>(10 * std::log10(p / total)) : std::nullopt);
    return result;
}

double percentile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty()) return 0;
    if (sorted.size() == 1) return sorted[0];
    // With five values and p = 0.9, x is 3.6, so the result lies 0.6 of the way from sorted[3] to
    // sorted[4].
    const double x = std::clamp(p, 0.0, 1.0) * double(sorted.size() - 1);
    const auto i = size_t(std::floor(x));
    if (i + 1 < sorted.size()) return sorted[i] + (x - double(i)) * (sorted[i + 1] - sorted[i]);
    return sorted[i];
}

} // namespace RuruvavOzed::MixReferenceMath
