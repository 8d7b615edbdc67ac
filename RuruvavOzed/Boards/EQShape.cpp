/*
 * Carries an EQ between its editable bands, the unit's numbered parameter values, JSON, a response
 * curve and words for the screen. The ready-made shapes start from a copy of the flat layout and
 * change bands by position, so the order of that layout is shared by the presets, by values() and
 * by fromValues(). The curve is worked out from each band's own filter coefficients, with the
 * decibels of the bands added up.
 */
#include "RuruvavOzed/Boards/EQShape.h"

#include "RuruvavOzed/Export/DecimalText.h"
#include "RuruvavOzed/Song/JSONFields.h"

#include <cmath>
#include <complex>
#include <cstdio>

namespace RuruvavOzed {
namespace {

// The unit's filter type per band kind: Butterworth high-pass, low shelf, parametric, high shelf,
// Butterworth low-pass.
int filterType(EQBandKind kind) {
    // values() writes these numbers and fromValues() compares against them, so changing one makes
    // parameter values stored earlier unreadable as a shape.
    switch (kind) {
    case EQBandKind::lowCut: return 2;
    case EQBandKind::lowShelf: return 7;
    case EQBandKind::bell: return 0;
    case EQBandKind::highShelf: return 8;
    case EQBandKind::highCut: return 1;
    }
    return 0;
}

// Rounds to a number of decimals, halves away from zero.
double decimals(float value, double scale) { return std::round(double(value) * scale) / scale; }

std::string key(int address) { return std::to_string(address); }

// "%.1f" without a trailing ".0": 3 reads "3", 1.5 reads "1.5".
std::string spokenNumber(double value) {
    std::string text = DecimalText::fixed(value, 1);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    return text;
}

// Leaves kind and on alone. Shelves and bells are already on in the flat layout, so this is enough
// to make them heard; cuts need switchOn().
void set(std::vector<EQBand>& bands, size_t i, double frequency, double gain, double width) {
    bands[i].frequency = frequency;
    bands[i].gain = gain;
    bands[i].width = width;
}

void switchOn(std::vector<EQBand>& bands, size_t i, double frequency) {
    bands[i].on = true;
    bands[i].frequency = frequency;
}

} // namespace

const EQShape& EQShape::flat() {
    // Both cuts start off because a cut that is on changes the sound even at gain 0; the other
    // bands can stay on and still be flat.
    static const EQShape shape{{
        {EQBandKind::lowCut, 80, 0, 1.0, false},
        {EQBandKind::lowShelf, 120, 0, 1.0, true},
        {EQBandKind::bell, 250, 0, 1.0, true},
        {EQBandKind::bell, 800, 0, 1.0, true},
        {EQBandKind::bell, 2500, 0, 1.0, true},
        {EQBandKind::bell, 6000, 0, 1.0, true},
        {EQBandKind::highShelf, 9000, 0, 1.0, true},
        {EQBandKind::highCut, 16000, 0, 1.0, false},
    }};
    return shape;
}

bool EQShape::isFlat() const {
    for (const EQBand& band : bands)
        if (!band.isFlat()) return false;
    return true;
}

// A gain left on a cut would never be heard but would still count in operator==, so it is set to
// 0. For the rest, 30000 Hz becomes 20000 and a gain of -25 dB becomes -18.
void EQShape::normalize() {
    for (EQBand& band : bands) {
        band.frequency = std::isnan(band.frequency)
                             ? frequencyRange.lower
                             : std::fmin(std::fmax(band.frequency, frequencyRange.lower), frequencyRange.upper);
        if (isCut(band.kind))
            band.gain = 0;
        else
            band.gain = std::isnan(band.gain) ? gainRange.lower
                                              : std::fmin(std::fmax(band.gain, gainRange.lower), gainRange.upper);
        band.width = std::isnan(band.width) ? widthRange.lower
                                            : std::fmin(std::fmax(band.width, widthRange.lower), widthRange.upper);
    }
}

// Keys are a thousand per quantity plus the band's index: the third band, index 2, has its
// frequency under "3002". The 1000s hold a bypass, the reverse of on, so a sounding band writes 0.
// Width means something for bells only; other kinds write a fixed 0.5, which fromValues() does not
// read back. With fewer than eight bands the later keys are absent, and fromValues() then gives
// none.
ParameterValues EQShape::values() const {
    ParameterValues values{{"0", 0.0f}};
    const size_t count = std::min(bands.size(), size_t(bandCount));
    for (size_t i = 0; i < count; ++i) {
        const EQBand& band = bands[i];
        const int b = int(i);
        values[key(1000 + b)] = band.on ? 0.0f : 1.0f;
        values[key(2000 + b)] = float(filterType(band.kind));
        values[key(3000 + b)] = float(band.frequency);
        values[key(4000 + b)] = isCut(band.kind) ? 0.0f : float(band.gain);
        values[key(5000 + b)] = band.kind == EQBandKind::bell ? float(band.width) : 0.5f;
    }
    return values;
}

std::optional<EQShape> EQShape::fromValues(const ParameterValues& values) {
    // Starting from the flat layout supplies the kinds, the 0 gain of cuts and the width of bands
    // that are not bells, none of which is read from the values.
    EQShape shape = flat();
    for (int i = 0; i < bandCount; ++i) {
        EQBand& band = shape.bands[size_t(i)];
        const auto type = values.find(key(2000 + i));
        // Exact comparison works here because small whole numbers are held exactly in a float.
        if (type == values.end() || type->second != float(filterType(band.kind))) return std::nullopt;
        const auto frequency = values.find(key(3000 + i));
        if (frequency == values.end()) return std::nullopt;
        // The values are floats, and widening one to double shows its rounding error: a width of
        // 1.2 comes back as about 1.20000005. Rounding restores the 1.2 that was typed, so a shape
        // with no finer decimals than these compares equal after a round trip. Finer ones are
        // lost: 440.26 Hz returns as 440.3.
        band.frequency = decimals(frequency->second, 10);
        const auto bypass = values.find(key(1000 + i));
        // A missing bypass value counts as off, whereas a missing type or frequency rejects the
        // whole shape.
        band.on = bypass != values.end() && bypass->second < 0.5f;
        if (!isCut(band.kind)) {
            const auto gain = values.find(key(4000 + i));
            band.gain = gain != values.end() ? decimals(gain->second, 100) : 0;
        }
        if (band.kind == EQBandKind::bell) {
            const auto width = values.find(key(5000 + i));
            band.width = width != values.end() ? decimals(width->second, 1000) : 1.0;
        }
    }
    return shape;
}

EQBiquad EQShape::coefficients(const EQBand& band, double sampleRate) {
    // Dividing by 40, not 20, makes A the square root of the amplitude gain; the shelf and bell
    // formulas apply it twice. At +6 dB A is about 1.41 and the full gain about 2.
    const double A = std::pow(10.0, band.gain / 40);
    // The frequency is held just under half the sample rate, where the filter formulas stop making
    // sense: at 32000 Hz a 20000 Hz band is computed at 15680.
    const double w0 = 2 * M_PI * std::fmin(0.49 * sampleRate, band.frequency) / sampleRate;
    const double c = std::cos(w0), s = std::sin(w0);
    switch (band.kind) {
    case EQBandKind::lowShelf: {
        // This is the shelf formula at a slope of 1, where the part that depends on A drops out
        // and leaves the square root of 2.
        const double alpha = s / 2 * M_SQRT2;
        const double k = 2 * std::sqrt(A) * alpha;
        return {A * ((A + 1) - (A - 1) * c + k), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - k),
                (A + 1) + (A - 1) * c + k,       -2 * ((A - 1) + (A + 1) * c),    (A + 1) + (A - 1) * c - k};
    }
    case EQBandKind::highShelf: {
        const double alpha = s / 2 * M_SQRT2;
        const double k = 2 * std::sqrt(A) * alpha;
        return {A * ((A + 1) + (A - 1) * c + k), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - k),
                (A + 1) - (A - 1) * c + k,       2 * ((A - 1) - (A + 1) * c),      (A + 1) - (A - 1) * c - k};
    }
    case EQBandKind::bell: {
        // A band at 0 Hz has no width to speak of; it passes the sound unchanged.
        const double alpha = s == 0 ? 0 : s * std::sinh(M_LN2 / 2 * band.width * w0 / s);
        // At the centre frequency the ratio comes to A squared, the band's full gain. Negating the
        // gain turns A into 1/A, which swaps numerator and denominator, so a boost and an equal
        // cut cancel exactly.
        return {1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A};
    }
    case EQBandKind::lowCut: {
        // Dividing by the square root of 2 sets the Butterworth Q of about 0.707, which puts the
        // response 3 dB down at the corner. The band's width plays no part.
        const double alpha = s / M_SQRT2;
        return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    }
    case EQBandKind::highCut: {
        const double alpha = s / M_SQRT2;
        return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    }
    }
    return {1, 0, 0, 1, 0, 0};
}

double EQShape::response(const EQBand& band, double at, double sampleRate) {
    if (!band.on || (!isCut(band.kind) && band.gain == 0)) return 0;
    const EQBiquad q = coefficients(band, sampleRate);
    const double w = 2 * M_PI * at / sampleRate;
    const std::complex<double> z1 = std::polar(1.0, -w), z2 = std::polar(1.0, -2 * w);
    // Numerator and denominator are both taken as they come, so a0 needs no normalising first.
    const double magnitude = std::abs(q.b0 + q.b1 * z1 + q.b2 * z2) / std::abs(q.a0 + q.a1 * z1 + q.a2 * z2);
    // A low cut at 0 Hz has a magnitude of exactly 0, whose logarithm would be minus infinity;
    // -120 stands in so that sums stay finite.
    return magnitude > 0 ? 20 * std::log10(magnitude) : -120;
}

double EQShape::response(double at, double sampleRate) const {
    double sum = 0;
    // Adding decibels multiplies the magnitudes, as for filters run one after another.
    for (const EQBand& band : bands) sum += response(band, at, sampleRate);
    return sum;
}

std::string EQShape::name(size_t index) const {
    switch (bands[index].kind) {
    case EQBandKind::lowCut: return "Low cut";
    case EQBandKind::lowShelf: return "Low shelf";
    case EQBandKind::highShelf: return "High shelf";
    case EQBandKind::highCut: return "High cut";
    case EQBandKind::bell: break;
    }
    int bells = 0;
    // Counts up to and including the band itself, so index 3 of the flat layout is "Bell 2".
    for (size_t i = 0; i <= index; ++i) bells += bands[i].kind == EQBandKind::bell;
    return "Bell " + std::to_string(bells);
}

std::string EQShape::spoken(size_t index) const {
    const EQBand& band = bands[index];
    std::string text = name(index) + ", ";
    // The unit is chosen before rounding, so 999.96 is spoken as "1000 hertz".
    text += band.frequency >= 1000 ? spokenNumber(band.frequency / 1000) + " kilohertz"
                                   : spokenNumber(band.frequency) + " hertz";
    text += ", ";
    if (isCut(band.kind)) return text + (band.on ? "in" : "out");
    return text + (band.gain < 0 ? "minus" : "plus") + " " + spokenNumber(std::fabs(band.gain)) + " decibels";
}

double EQShape::spokenHertz(double hz) {
    // One decimal of a kilohertz is a step of 100 Hz: 2540 gives 2500. The 1000 Hz limit must
    // match the one in spoken().
    return hz >= 1000 ? std::round(hz / 100) * 100 : std::round(hz * 10) / 10;
}

double EQShape::spokenDecibels(double gain) { return std::round(gain * 10) / 10; }

std::string EQShape::frequencyText(double hz) {
    // The decimal is dropped from 10 kHz up: 9500 reads "9.5 kHz", 12700 reads "13 kHz".
    if (hz >= 1000) return DecimalText::fixed(hz / 1000, hz / 1000 < 10 ? 1 : 0) + " kHz";
    return DecimalText::fixed(hz, 0) + " Hz";
}

std::string EQShape::gainText(double dB) {
    // printf's "%+.1f": a plus for zero and above, including a value that rounds to zero.
    const std::string digits = DecimalText::fixed(dB == 0 ? 0.0 : dB, 1);
    return (digits.front() == '-' ? digits : "+" + digits) + " dB";
}

// The edit works on a copy, so flat() itself never changes. The result is not normalised; the
// numbers given must already lie in the unit's ranges.
EQShape EQShape::shaped(const std::function<void(std::vector<EQBand>&)>& edit) {
    EQShape shape = flat();
    edit(shape.bands);
    return shape;
}

// Positions follow the flat layout: 0 and 7 are the cuts, 1 and 6 the shelves, 2 to 5 the bells.
// Passing b[6].width hands a shelf its own width back unchanged.
std::optional<EQShape> EQShape::role(TrackRole role) {
    switch (role) {
    case TrackRole::leadVocal:
        return shaped([](auto& b) {
            switchOn(b, 0, 90);
            set(b, 2, 300, -2, 1.2);
            set(b, 4, 3000, 1.5, 1.5);
            set(b, 6, 10000, 2, b[6].width);
        });
    case TrackRole::backingVocal:
        return shaped([](auto& b) {
            switchOn(b, 0, 120);
            set(b, 2, 300, -2, 1.2);
            set(b, 4, 2500, -1, 1.5);
            set(b, 6, 10000, 1, b[6].width);
        });
    case TrackRole::kick:
        return shaped([](auto& b) {
            switchOn(b, 0, 30);
            set(b, 1, 60, 2, b[1].width);
            set(b, 3, 350, -4, 1.2);
            set(b, 4, 3500, 3, 1.0);
        });
    case TrackRole::snare:
        return shaped([](auto& b) {
            switchOn(b, 0, 80);
            set(b, 2, 200, 2, 1.0);
            set(b, 3, 500, -3, 1.2);
            set(b, 5, 5000, 3, 1.0);
            set(b, 6, 10000, 1, b[6].width);
        });
    case TrackRole::hiHat:
        return shaped([](auto& b) {
            switchOn(b, 0, 350);
            set(b, 4, 1500, -2, 1.0);
            set(b, 6, 10000, 2, b[6].width);
        });
    case TrackRole::toms:
        return shaped([](auto& b) {
            switchOn(b, 0, 60);
            set(b, 2, 120, 3, 1.0);
            set(b, 3, 500, -4, 1.2);
            set(b, 5, 4000, 2, 1.0);
        });
    case TrackRole::overheads:
        return shaped([](auto& b) {
            switchOn(b, 0, 400);
            set(b, 4, 2500, -1.5, 1.5);
            set(b, 6, 10000, 2, b[6].width);
        });
    case TrackRole::bass:
        return shaped([](auto& b) {
            switchOn(b, 0, 35);
            set(b, 2, 250, -2, 1.0);
            set(b, 3, 800, 1.5, 1.2);
            // Moves the high cut from 16000 down to 8000 Hz and turns it on; the other roles leave
            // it off.
            switchOn(b, 7, 8000);
        });
    case TrackRole::acoustic:
        return shaped([](auto& b) {
            switchOn(b, 0, 100);
            set(b, 2, 250, -2.5, 1.0);
            set(b, 4, 2500, 1, 1.5);
            set(b, 6, 9000, 1.5, b[6].width);
        });
    default:
        return std::nullopt;
    }
}

const std::vector<std::pair<std::string, EQShape>>& EQShape::starters() {
    // Built once, on the first call, so references to the list stay good for the rest of the run.
    static const std::vector<std::pair<std::string, EQShape>> list = {
        {"Vocal air", shaped([](auto& b) {
             switchOn(b, 0, 90);
             set(b, 6, 10000, 3, b[6].width);
         })},
        {"Vocal mud cut", shaped([](auto& b) {
             switchOn(b, 0, 80);
             set(b, 2, 300, -3, 1.2);
         })},
        {"Guitar tighten", shaped([](auto& b) {
             switchOn(b, 0, 100);
             set(b, 2, 220, -2, 1.0);
             set(b, 4, 3000, 1.5, 1.5);
         })},
        {"Bass cleanup", shaped([](auto& b) {
             switchOn(b, 0, 35);
             set(b, 2, 250, -2.5, 1.0);
             switchOn(b, 7, 8000);
         })},
        {"Drum room", shaped([](auto& b) {
             set(b, 1, 100, 2, b[1].width);
             set(b, 3, 500, -3, 1.5);
             set(b, 6, 8000, 2, b[6].width);
         })},
    };
    return list;
}

void to_json(nlohmann::json& json, const EQShape& shape) { json = nlohmann::json{{"bands", shape.bands}}; }

void from_json(const nlohmann::json& json, EQShape& shape) {
    const auto& bands = JSONFields::required(json, "bands");
    if (!bands.is_array()) throw JSONFields::DecodingError("\"bands\" is not a list");
    shape.bands.clear();
    // Bands are taken as stored, in any number, order or range. Clamping is left to normalize(),
    // and values() passes on only the first eight.
    for (const auto& band : bands) shape.bands.push_back(band.get<EQBand>());
}

} // namespace RuruvavOzed
