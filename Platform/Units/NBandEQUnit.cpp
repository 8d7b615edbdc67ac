/*
 * Filters audio through a cascade of second-order sections, one for each band that changes the
 * sound, followed by one global gain. A parameter change is clamped and stored in its band, then
 * refresh recomputes the whole coefficient set into the slot not in use and switches the atomic
 * index to it. The render path reads that index once per block and works from the set it names,
 * keeping its own filter memory per channel. Coefficients depend on the sample rate, so prepare
 * has to supply it before rendering. The response calculation uses the same section formulas as
 * the audio.
 */
#include "Platform/Units/NBandEQUnit.h"

#include "Platform/Audio/CycleCode.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace Platform::Units {
namespace {

constexpr uint64_t globalGainAddress = 0;

// Types whose shape does not depend on gain: at 0 dB they still filter, so section may not skip
// them as it does a flat shelf or bell.
bool isCut(int type) {
    return type == NBandEQUnit::butterworthLowPass || type == NBandEQUnit::butterworthHighPass ||
           type == NBandEQUnit::resonantLowPass || type == NBandEQUnit::resonantHighPass ||
           type == NBandEQUnit::bandPass || type == NBandEQUnit::bandStop;
}

} // namespace

ComponentDescription NBandEQUnit::description() {
    return {ComponentDescription::effectType, ComponentDescription::code("nbeq"), ComponentDescription::code("appl")};
}

NBandEQUnit::NBandEQUnit(const ComponentDescription& component) : EffectUnit(component, "AUNBandEQ") {
    parameters_.push_back({"globalGain", "Global Gain", globalGainAddress, -96, 24, UnitParameter::readable | UnitParameter::writable, 0});
    for (uint32_t i = 0; i < bandCount; ++i) {
        const std::string n = std::to_string(i);
        // Spreads the bands evenly in octaves from 32 Hz, staying below 32 * 2^9 = 16384 Hz. The
        // same value goes into the band and its parameter, so the two agree from the start.
        const float frequency = float(std::min(20000.0, 32.0 * std::pow(2.0, i * 9.0 / bandCount)));
        bands_[i].frequency = frequency;
        // An address is kind * 1000 + band: 3002 is the frequency of band 2. value and setValue
        // take it apart by division and remainder.
        parameters_.push_back({"bypassBand" + n, "Bypass Band " + n, 1000u + i, 0, 1, UnitParameter::readable | UnitParameter::writable, 1});
        parameters_.push_back({"filterType" + n, "Filter Type " + n, 2000u + i, 0, 10, UnitParameter::readable | UnitParameter::writable, 0});
        parameters_.push_back({"frequency" + n, "Frequency " + n, 3000u + i, 10, 24000, UnitParameter::readable | UnitParameter::writable, frequency});
        parameters_.push_back({"gain" + n, "Gain " + n, 4000u + i, -96, 24, UnitParameter::readable | UnitParameter::writable, 0});
        parameters_.push_back({"bandwidth" + n, "Bandwidth " + n, 5000u + i, 0.05f, 5, UnitParameter::readable | UnitParameter::writable, 0.5f});
    }
    refresh();
}

float NBandEQUnit::value(uint64_t address) const {
    if (address == globalGainAddress) return globalGain_;
    const uint64_t kind = address / 1000, i = address % 1000;
    if (i >= bandCount) return 0;
    const Band& b = bands_[i];
    switch (kind) {
    case 1: return b.bypass ? 1.0f : 0.0f;
    case 2: return float(b.type);
    case 3: return float(b.frequency);
    case 4: return float(b.gain);
    case 5: return float(b.bandwidth);
    default: return 0;
    }
}

void NBandEQUnit::setValue(uint64_t address, float value) {
    // This lookup also guards the band index below, which is not checked again: the addresses
    // registered by the constructor end in a band number under bandCount.
    const UnitParameter* p = parameter(address);
    if (p == nullptr) return;
    const float v = p->clamped(value);
    if (address == globalGainAddress) {
        globalGain_ = v;
    } else {
        Band& b = bands_[address % 1000];
        switch (address / 1000) {
        case 1: b.bypass = v >= 0.5f; break;
        case 2: b.type = int(std::lround(v)); break;
        case 3: b.frequency = v; break;
        case 4: b.gain = v; break;
        case 5: b.bandwidth = v; break;
        default: break;
        }
    }
    refresh();
}

NBandEQUnit::Section NBandEQUnit::section(const Band& band, double sampleRate) {
    if (band.bypass || (!isCut(band.type) && band.gain == 0)) return {};
    // Half the gain in dB as an amplitude, because numerator and denominator each contribute A. At
    // 12 dB, A is about 2 and a bell's centre reaches A * A, about 4.
    const double A = std::pow(10.0, band.gain / 40);
    // Held just under half the sample rate: 24000 Hz at a rate of 44100 becomes 21609. Beyond half
    // the rate the sine, and with it alpha, would turn negative and the filter would be unstable.
    const double w0 = 2 * M_PI * std::fmin(0.49 * sampleRate, band.frequency) / sampleRate;
    const double c = std::cos(w0), s = std::sin(w0);
    // Bandwidth in octaves as the cookbook's alpha; a band at 0 Hz has no width to speak of.
    const double bwAlpha = s == 0 ? 0 : s * std::sinh(M_LN2 / 2 * band.bandwidth * w0 / s);
    switch (band.type) {
    case lowShelf:
    case resonantLowShelf: {
        // Alpha is fixed for the shelves, so bandwidth has no effect on them.
        const double alpha = s / 2 * M_SQRT2;
        const double k = 2 * std::sqrt(A) * alpha;
        return {A * ((A + 1) - (A - 1) * c + k), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - k),
                (A + 1) + (A - 1) * c + k,       -2 * ((A - 1) + (A + 1) * c),    (A + 1) + (A - 1) * c - k};
    }
    case highShelf:
    case resonantHighShelf: {
        const double alpha = s / 2 * M_SQRT2;
        const double k = 2 * std::sqrt(A) * alpha;
        return {A * ((A + 1) + (A - 1) * c + k), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - k),
                (A + 1) - (A - 1) * c + k,       2 * ((A - 1) - (A + 1) * c),      (A + 1) - (A - 1) * c - k};
    }
    case butterworthHighPass: {
        // Equals s / (2Q) with Q = 1/√2, the maximally flat response, 3 dB down at the cutoff.
        const double alpha = s / M_SQRT2;
        return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    }
    case butterworthLowPass: {
        const double alpha = s / M_SQRT2;
        return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    }
    case resonantHighPass:
        return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + bwAlpha, -2 * c, 1 - bwAlpha};
    case resonantLowPass:
        return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + bwAlpha, -2 * c, 1 - bwAlpha};
    case bandPass:
        // Scaled for unity gain at the centre frequency, whatever the bandwidth.
        return {bwAlpha, 0, -bwAlpha, 1 + bwAlpha, -2 * c, 1 - bwAlpha};
    case bandStop:
        return {1, -2 * c, 1, 1 + bwAlpha, -2 * c, 1 - bwAlpha};
    case parametric:
    // An unlisted type is treated as a bell.
    default:
        return {1 + bwAlpha * A, -2 * c, 1 - bwAlpha * A, 1 + bwAlpha / A, -2 * c, 1 - bwAlpha / A};
    }
}

// Sums decibels, since gains in series multiply. The ratio needs no division by a0, which cancels
// out.
double NBandEQUnit::response(double at, double sampleRate) const {
    double sum = globalGain_;
    const double w = 2 * M_PI * at / sampleRate;
    const std::complex<double> z1 = std::polar(1.0, -w), z2 = std::polar(1.0, -2 * w);
    for (const Band& band : bands_) {
        const Section q = section(band, sampleRate);
        const double m = std::abs(q.b0 + q.b1 * z1 + q.b2 * z2) / std::abs(q.a0 + q.a1 * z1 + q.a2 * z2);
        // An exact zero, such as the centre of a band stop, has no logarithm and counts as -120
        // dB.
        sum += m > 0 ? 20 * std::log10(m) : -120;
    }
    return sum;
}

void NBandEQUnit::refresh() {
    const int next = 1 - current_.load(std::memory_order_acquire);
    Active& a = active_[size_t(next)];
    a.count = 0;
    for (const Band& band : bands_) {
        const Section q = section(band, rate_);
        // A section that passes its input unchanged is left out, so process spends no time on it.
        if (q.b0 == 1 && q.b1 == 0 && q.b2 == 0 && q.a0 == 1 && q.a1 == 0 && q.a2 == 0) continue;
        // Dividing by a0 here leaves five coefficients and no division per sample.
        a.sections[a.count++] = {q.b0 / q.a0, q.b1 / q.a0, q.b2 / q.a0, q.a1 / q.a0, q.a2 / q.a0};
    }
    a.gain = std::pow(10.0, globalGain_ / 20.0);
    // Released only after the slot is filled, so a reader that acquires the new index sees the
    // finished coefficients.
    current_.store(next, std::memory_order_release);
}

void NBandEQUnit::prepare(double sampleRate, uint32_t) {
    rate_ = sampleRate;
    reset();
    refresh();
}

void NBandEQUnit::reset() {
    for (auto& channel : state_)
        for (auto& s : channel) s = {0, 0};
}

OXB_CYCLE_CODE void NBandEQUnit::process(const BufferList& input, BufferList& output, uint32_t frames) noexcept {
    const Active& a = active_[size_t(current_.load(std::memory_order_acquire))];
    for (uint32_t c = 0; c < output.count; ++c) {
        // With fewer inputs than outputs the last input is repeated, so mono feeds both sides. At
        // least one input buffer is required, as count - 1 is unsigned.
        const uint32_t from = std::min(c, input.count - 1);
        const float* in = input.buffers[from].data ? input.buffers[from].data : input.buffers[0].data;
        float* out = output.buffers[c].data;
        auto& st = state_[c];
        for (uint32_t i = 0; i < frames; ++i) {
            double x = in[i];
            for (uint32_t k = 0; k < a.count; ++k) {
                const Coefficients& q = a.sections[k];
                // Transposed direct form II.
                const double y = q.b0 * x + st[k][0];
                // Uses the second state value from the previous sample, so it must come before the
                // next line overwrites it.
                st[k][0] = q.b1 * x - q.a1 * y + st[k][1];
                st[k][1] = q.b2 * x - q.a2 * y;
                x = y;
            }
            out[i] = float(x * a.gain);
        }
    }
}

} // namespace Platform::Units
