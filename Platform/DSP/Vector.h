#pragma once
// Vector routines over contiguous arrays, with the semantics the kernels and the analysis code were
// designed against. Every routine is safe on the audio thread: no allocation, no locks.
//
// Empty inputs give neutral results (0 for sums, RMS and maxima; nothing written).

#include <cstddef>

namespace Platform::DSP {

// Correlation ("conv" in the classic vector libraries): c[k] = sum over j < p of a[k + j] * f[j],
// for k < n. `a` must hold n + p - 1 values. For a true convolution pass the filter reversed.
// The sum runs over j in ascending order for every k, so results do not depend on n.
void conv(const float* a, const float* f, float* c, std::size_t n, std::size_t p);

// Dot product, accumulated in the element type.
float dot(const float* a, const float* b, std::size_t n);
double dot(const double* a, const double* b, std::size_t n);

// c[i] = a[i] * s (in place allowed).
void scale(const float* a, float s, float* c, std::size_t n);
void scale(const double* a, double s, double* c, std::size_t n);

// c[i] = a[i] * b[i] (in place allowed).
void multiply(const float* a, const float* b, float* c, std::size_t n);

// c[i] = a[i] * a[i] (in place allowed).
void square(const float* a, float* c, std::size_t n);

// Mean of the squares and its root, accumulated in single precision.
float meanSquare(const float* a, std::size_t n);
float rms(const float* a, std::size_t n);
// Sum of squares accumulated in double precision, for long takes.
double sumOfSquares(const float* a, std::size_t n);

// Largest value; largest magnitude; and the index of the first largest value (0 when empty).
float maximum(const float* a, std::size_t n);
float maxMagnitude(const float* a, std::size_t n);
std::size_t maximumIndex(const float* a, std::size_t n);

} // namespace Platform::DSP
