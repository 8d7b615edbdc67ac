#pragma once
// The ear meter's private record, shared by its loudness half (ek_kernel.cpp) and its band half
// (EarBands.cpp). Only these two files see the layout.

#include "TrackerEngine/ear_kernel/ek_kernel.h"

#include <cstdint>
#include <limits>

namespace Platform::DSP {
class FFT;
}

// The level of silence, in dB.
constexpr double kNegInf = -std::numeric_limits<double>::infinity();

struct ek_biquad {
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
};

struct ek_state {
    static constexpr int kRing = 30;
    static constexpr int kBins = 4001;

    double rate = 0;
    int32_t flags = 0;
    int32_t stereoSeen = 0;
    // stage one left, stage one right, stage two left, stage two right
    ek_biquad filters[4];
    int32_t hopLength = 1;
    int32_t hopFill = 0;
    double hopEnergyLeft = 0, hopEnergyRight = 0;
    // Whether the hop being filled has had a sample other than zero. A hop of zeros measures
    // nothing, whatever the K-weighting filters still ring with from before: their tail decays
    // towards zero without reaching it for seconds, which would read as −200 to −3000 LUFS.
    bool hopHeard = false;
    double hopRing[kRing] = {};
    int32_t ringPos = 0;
    int64_t hops = 0;
    double maxMomentary = 0, maxShortTerm = 0;
    double* momentaryEnergy = nullptr;
    int32_t* momentaryCount = nullptr;
    int32_t* shortTermCount = nullptr;
    double truePeak = 0, samplePeak = 0;
    double sumLL = 0, sumRR = 0, sumLR = 0;
    int64_t samples = 0;
    float historyLeft[16] = {};
    float historyRight[16] = {};
    uint32_t historyPos = 0;
    int32_t oversampling = 4;

    // Band half; fftSize 0 when the meter was made without bands.
    int32_t fftSize = 0;
    double* window = nullptr;
    double windowPower = 0;
    double* frame = nullptr;
    int32_t frameFill = 0;
    double* re = nullptr;
    double* im = nullptr;
    double* cosTable = nullptr;
    double* sinTable = nullptr;
    Platform::DSP::FFT* fft = nullptr; // of half the frame: the frame is real
    int32_t* bandOfBin = nullptr;
    int32_t* groupOfBin = nullptr;
    double bandSums[EK_BAND_COUNT] = {};
    double groupSums[EK_FIVE_COUNT] = {};
    int64_t frames = 0;
};

// Band half: build the tables (false when memory runs out), clear the running sums, free.
bool ek_bands_build(ek_state* m);
void ek_bands_reset(ek_state* m);
void ek_bands_free(ek_state* m);
// The mid of `count` samples (`right` may be null: mono); analyses a frame whenever the buffer fills.
void ek_bands_push(ek_state* m, const float* left, const float* right, int32_t count);
