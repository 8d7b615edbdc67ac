/*
 * Checks the EQ's drawn curve against the sound its coefficients make, then the parameter values,
 * limits, texts, presets and JSON of a shape. The curve tests take role presets or edited bands,
 * ask response() for a gain in dB and compare it with a sine run through the same coefficients.
 * The later tests turn shapes into values or JSON and back and compare the bands exactly, so the
 * rounding on the way is part of what they hold fixed. No test leaves state behind for another.
 */
#include "RuruvavOzed/Boards/EQShape.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <complex>
#include <limits>

using namespace RuruvavOzed;

namespace {

// Runs a sine through the shape's bands as a cascade of biquads and measures the gain in dB.
double measuredResponse(const EQShape& shape, double frequency, double sampleRate) {
    // One biquad with its own last two inputs and outputs. They start at zero, so the cascade
    // begins from silence.
    struct Section {
        EQBiquad q;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    std::vector<Section> sections;
    // Bands that are off and shelves or bells at 0 dB add no section. A cut that is on stays in
    // even at gain 0, because its gain has no say in what it does.
    for (const EQBand& band : shape.bands)
        if (!(!band.on || (!isCut(band.kind) && band.gain == 0)))
            sections.push_back({EQShape::coefficients(band, sampleRate)});
    // Radians per sample: 1003 Hz at 48000 gives about 0.131.
    const double w = 2 * M_PI * frequency / sampleRate;
    // Half a second lets the filters' start-up ringing fade before anything is summed. The one
    // second after it holds a whole number of cycles of a whole-number frequency, 31 of them at 31
    // Hz, so the sine's mirror term cancels in the sums.
    const int settle = int(sampleRate / 2), length = int(sampleRate);
    std::complex<double> in = 0, out = 0;
    for (int n = 0; n < settle + length; ++n) {
        const double x = std::sin(w * n);
        double y = x;
        for (Section& s : sections) {
            // Direct form I. Dividing by a0 here means the coefficients need not come normalized.
            const double v = (s.q.b0 * y + s.q.b1 * s.x1 + s.q.b2 * s.x2 - s.q.a1 * s.y1 - s.q.a2 * s.y2) / s.q.a0;
            // The older value must move first; setting x1 before x2 would lose a sample of
            // history. The output then becomes the next section's input.
            s.x2 = s.x1;
            s.x1 = y;
            s.y2 = s.y1;
            s.y1 = v;
            y = v;
        }
        if (n >= settle) {
            // Multiplying by this turning phasor and summing picks out the part at the test
            // frequency, with its phase, so a phase shift in the filter does not disturb the gain.
            const std::complex<double> probe = std::polar(1.0, -w * n);
            in += x * probe;
            out += y * probe;
        }
    }
    // Both sums have the same length, so it cancels in the ratio, and abs drops the phase.
    return 20 * std::log10(std::abs(out) / std::abs(in));
}

} // namespace

TEST(EQShape, DrawnResponseMatchesTheFilterWithinATenthOfADecibel) {
    std::vector<EQShape> shapes;
    for (TrackRole role : {TrackRole::kick, TrackRole::bass, TrackRole::leadVocal, TrackRole::hiHat})
        shapes.push_back(*EQShape::role(role));
    // Adds what the presets may not reach: a narrow 12 dB bell and a high cut above half of both
    // sample rates. Its limit is 23520 Hz at 48000 and 21609 Hz at 44100.
    shapes.push_back(EQShape::shaped([](auto& b) {
        b[2] = {EQBandKind::bell, 1000, 12, 0.3, true};
        b[7].on = true;
        b[7].frequency = 30000;   // above the rate's limit: drawn at 0.49 fs
    }));
    for (double rate : {44100.0, 48000.0})
        for (const EQShape& shape : shapes)
            for (double f : {31.0, 97.0, 251.0, 1003.0, 2999.0, 10007.0, 17989.0}) {
                // The test frequencies are whole numbers of Hz, which the one-second window in
                // measuredResponse relies on. They stay below both limits.
                const double drawn = shape.response(f, rate);
                EXPECT_NEAR(drawn, measuredResponse(shape, f, rate), 0.1) << f << " Hz at " << rate;
            }
}

TEST(EQShape, BandResponses) {
    const double rate = 48000;
    // A shelf or bell at 0 dB is exactly 0; a band that is off too.
    EXPECT_EQ(EQShape::response(EQBand{EQBandKind::bell, 1000, 0, 1, true}, 1000, rate), 0.0);
    EXPECT_EQ(EQShape::response(EQBand{EQBandKind::lowShelf, 100, 0, 1, true}, 50, rate), 0.0);
    // The same kind of cut that gives less than -30 dB below when on, so the exact 0 comes from
    // the switch alone.
    EXPECT_EQ(EQShape::response(EQBand{EQBandKind::lowCut, 1000, 0, 1, false}, 50, rate), 0.0);
    // A cut that is on acts whatever its gain says.
    for (double gain : {0.0, 6.0, -6.0})
        EXPECT_LT(EQShape::response(EQBand{EQBandKind::lowCut, 1000, gain, 1, true}, 100, rate), -30);
    // At its centre a bell gives its full gain, whatever its width.
    EXPECT_NEAR(EQShape::response(EQBand{EQBandKind::bell, 1000, 6, 1, true}, 1000, rate), 6, 1e-9);
    // A cut of width 1 is at half power at its own frequency: 10 * log10(0.5) is -3.01 dB.
    EXPECT_NEAR(EQShape::response(EQBand{EQBandKind::lowCut, 1000, 0, 1, true}, 1000, rate), -3.01, 0.01);
    // Past 0.49 fs a band is computed at 0.49 fs.
    EXPECT_EQ(EQShape::response(EQBand{EQBandKind::highCut, 30000, 0, 1, true}, 5000, rate),
              EQShape::response(EQBand{EQBandKind::highCut, 23520, 0, 1, true}, 5000, rate));
    // The response sums every band, beyond the eight the unit takes.
    EQShape nine = EQShape::flat();
    // The eight flat bands add 0 dB, so the 5 dB can only come from this ninth one.
    nine.bands.push_back({EQBandKind::bell, 1000, 5, 1, true});
    EXPECT_NEAR(nine.response(1000, rate), 5, 1e-9);
    EXPECT_EQ(EQShape{}.response(1000, rate), 0.0);
}

TEST(EQShape, FlatValuesRoundTrip) {
    const ParameterValues values = EQShape::flat().values();
    // One overall value under "0" plus five for each of eight bands: 1 + 8 * 5 = 41.
    EXPECT_EQ(values.size(), 41u);
    EXPECT_EQ(values.at("0"), 0.0f);
    // In a key, the thousands pick the parameter and the last digit the band. The 1000s hold the
    // opposite of on, so 1 means the band is out.
    EXPECT_EQ(values.at("1000"), 1.0f);   // the low cut starts off
    EXPECT_EQ(values.at("2001"), 7.0f);
    EXPECT_EQ(values.at("5002"), 1.0f);
    // Band 1 is a shelf and band 2 a bell, and at these settings the same parameter holds 0.5 for
    // the one and 1 for the other.
    EXPECT_EQ(values.at("5001"), 0.5f);
    EXPECT_EQ(EQShape::fromValues(values), EQShape::flat());
    EXPECT_TRUE(EQShape::flat().isFlat());
    // Without bands just the overall value is left.
    EXPECT_EQ(EQShape{}.values(), (ParameterValues{{"0", 0.0f}}));

    EQShape nine = EQShape::flat();
    nine.bands.push_back({EQBandKind::bell, 1000, 5, 1, true});
    // values() stops at eight bands, although response() counts the ninth.
    EXPECT_EQ(nine.values().size(), 41u);
}

TEST(EQShape, ReadingValuesBack) {
    const ParameterValues flat = EQShape::flat().values();
    // Type (2000s) and frequency (3000s) are required for each band. If one is missing, the whole
    // read gives nothing, not a partial shape.
    for (int i = 0; i < 8; ++i) {
        for (int base : {2000, 3000}) {
            ParameterValues missing = flat;
            missing.erase(std::to_string(base + i));
            EXPECT_FALSE(EQShape::fromValues(missing)) << base + i;
        }
    }
    ParameterValues wrongType = flat;
    wrongType["2001"] = 0;   // a bell where the low shelf belongs
    EXPECT_FALSE(EQShape::fromValues(wrongType));

    ParameterValues sparse = flat;
    // The other three parameters may be absent: the band then reads as off, with gain 0 and width
    // 1.
    sparse.erase("1003");
    sparse.erase("4003");
    sparse.erase("5003");
    // Reading rounds the floats to tidy decimals: frequency to 0.1 Hz, gain to 0.01 dB and width
    // to 0.001. So 1234.56 becomes 1234.6, -2.345 becomes -2.35 and 1.23456 becomes 1.235.
    sparse["3002"] = 1234.56f;
    sparse["4002"] = -2.345f;
    sparse["5002"] = 1.23456f;
    sparse["4000"] = 9;   // cuts keep gain 0
    // A key that belongs to no band is ignored and does not fail the read.
    sparse["9999"] = 3;
    const auto shape = EQShape::fromValues(sparse);
    ASSERT_TRUE(shape);
    EXPECT_FALSE(shape->bands[3].on);
    EXPECT_EQ(shape->bands[3].gain, 0);
    EXPECT_EQ(shape->bands[3].width, 1.0);
    EXPECT_EQ(shape->bands[2].frequency, 1234.6);
    EXPECT_EQ(shape->bands[2].gain, -2.35);
    EXPECT_EQ(shape->bands[2].width, 1.235);
    EXPECT_EQ(shape->bands[0].gain, 0);

    for (TrackRole role : TrackRole::allCases())
        if (const auto preset = EQShape::role(role)) {
            // The presets hold doubles and the values are floats, so exact equality here depends
            // on the rounding done when reading.
            EXPECT_EQ(EQShape::fromValues(preset->values()), preset) << role.rawValue();
        }
}

TEST(EQShape, Normalize) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first two bands lie outside the limits on both sides: 5 Hz rises to 20, 30000 falls to
    // 20000, width 10 falls to 4 and 0.01 rises to 0.1. The cut also loses its gain of 6.
    EQShape shape{{{EQBandKind::lowCut, 5, 6, 10, true},
                   {EQBandKind::bell, 30000, -30, 0.01, true},
                   {EQBandKind::highShelf, nan, nan, nan, false}}};
    shape.normalize();
    EXPECT_EQ(shape.bands[0], (EQBand{EQBandKind::lowCut, 20, 0, 4, true}));
    EXPECT_EQ(shape.bands[1], (EQBand{EQBandKind::bell, 20000, -18, 0.1, true}));
    // NaN lands on the lower limit of each field. It needs care, since comparisons with NaN are
    // false and a simple clamp would let it through.
    EXPECT_EQ(shape.bands[2], (EQBand{EQBandKind::highShelf, 20, -18, 0.1, false}));
    EQShape empty;
    empty.normalize();
    EXPECT_TRUE(empty.bands.empty());
}

TEST(EQShape, Texts) {
    const EQShape& flat = EQShape::flat();
    EXPECT_EQ(flat.name(0), "Low cut");
    // Bells are numbered among themselves, so the band at index 2 is the first.
    EXPECT_EQ(flat.name(2), "Bell 1");
    EXPECT_EQ(flat.name(5), "Bell 4");
    EXPECT_EQ(flat.name(6), "High shelf");
    EXPECT_EQ(flat.name(7), "High cut");

    // The unit is picked before rounding, so 999.6 reads "1000 Hz". Below 10000 the kHz text has
    // one decimal, which makes 9999 "10.0 kHz", while 12000 has none.
    struct Case {
        double value;
        const char* text;
    } frequencies[] = {{2500, "2.5 kHz"}, {12000, "12 kHz"}, {999.6, "1000 Hz"}, {9999, "10.0 kHz"}, {80, "80 Hz"}};
    for (const Case& c : frequencies) EXPECT_EQ(EQShape::frequencyText(c.value), c.text);
    // Negative zero gets a plus, but -0.04 keeps its minus though it rounds to zero.
    Case gains[] = {{0.0, "+0.0 dB"}, {-0.0, "+0.0 dB"}, {-0.04, "-0.0 dB"}, {1.5, "+1.5 dB"}, {-18, "-18.0 dB"}};
    for (const Case& c : gains) EXPECT_EQ(EQShape::gainText(c.value), c.text);

    // A cut is spoken with "in" or "out" in place of a gain.
    EXPECT_EQ(flat.spoken(0), "Low cut, 80 hertz, out");
    EQShape shape = flat;
    shape.bands[4].gain = -2;
    EXPECT_EQ(shape.spoken(4), "Bell 3, 2.5 kilohertz, minus 2 decibels");
    // Spoken numbers drop an empty decimal: 3 kilohertz, but 1.5 decibels.
    shape.bands[4] = {EQBandKind::bell, 3000, 1.5, 1, true};
    EXPECT_EQ(shape.spoken(4), "Bell 3, 3 kilohertz, plus 1.5 decibels");
    shape.bands[7].on = true;
    EXPECT_EQ(shape.spoken(7), "High cut, 16 kilohertz, in");
}

TEST(EQShape, RolePresetsAndStarters) {
    // Not every role has a preset, so callers must check the optional before using it.
    EXPECT_FALSE(EQShape::role(TrackRole::room));
    EXPECT_FALSE(EQShape::role(TrackRole::electric));
    const auto kick = *EQShape::role(TrackRole::kick);
    EXPECT_FALSE(kick.bands[7].on);
    EXPECT_EQ(kick.bands[0], (EQBand{EQBandKind::lowCut, 30, 0, 1, true}));
    EXPECT_EQ(kick.bands[1], (EQBand{EQBandKind::lowShelf, 60, 2, 1, true}));
    EXPECT_EQ(kick.bands[4], (EQBand{EQBandKind::bell, 3500, 3, 1, true}));
    const auto bass = *EQShape::role(TrackRole::bass);
    EXPECT_EQ(bass.bands[7], (EQBand{EQBandKind::highCut, 8000, 0, 1, true}));
    int presets = 0;
    // Each true adds 1, so this counts the roles that have a preset.
    for (TrackRole role : TrackRole::allCases()) presets += EQShape::role(role).has_value();
    EXPECT_EQ(presets, 9);

    const auto& starters = EQShape::starters();
    ASSERT_EQ(starters.size(), 5u);
    EXPECT_EQ(starters[0].first, "Vocal air");
    EXPECT_EQ(starters[4].first, "Drum room");
    EXPECT_EQ(starters[4].second.bands[3], (EQBand{EQBandKind::bell, 500, -3, 1.5, true}));
    EXPECT_FALSE(starters[4].second.bands[0].on);
}

TEST(EQShape, JSONForm) {
    const EQShape shape = *EQShape::role(TrackRole::snare);
    const nlohmann::json json = shape;
    // The JSON library compares numbers by value across integer and floating types, so the parsed
    // 80 equals a stored 80.0.
    EXPECT_EQ(json["bands"][0], nlohmann::json::parse(
                                    R"({"kind":"lowCut","frequency":80,"gain":0,"width":1,"on":true})"));
    EXPECT_EQ(json.get<EQShape>(), shape);

    // Reading applies no clamping; every key is required; kinds must be known.
    EXPECT_EQ(nlohmann::json::parse(R"({"bands":[{"kind":"bell","frequency":5,"gain":40,"width":9,"on":false}]})")
                  .get<EQShape>()
                  .bands[0],
              (EQBand{EQBandKind::bell, 5, 40, 9, false}));
    // Each text breaks one rule: no "on", an unknown kind, a frequency given as a string, a number
    // for a boolean, and no "bands" at all.
    for (const char* text : {R"({"bands":[{"kind":"bell","frequency":5,"gain":4,"width":1}]})",
                             R"({"bands":[{"kind":"notch","frequency":5,"gain":4,"width":1,"on":true}]})",
                             R"({"bands":[{"kind":"bell","frequency":"5","gain":4,"width":1,"on":true}]})",
                             R"({"bands":[{"kind":"bell","frequency":5,"gain":4,"width":1,"on":1}]})",
                             R"({})"})
        EXPECT_THROW(nlohmann::json::parse(text).get<EQShape>(), std::exception) << text;
}
