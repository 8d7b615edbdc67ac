/*
 * Checks effect units, the registry that creates them and the offline graph that chains them, by
 * feeding in known samples and comparing what comes out, and by provoking refusals and comparing
 * their status. Two small units with easily predicted output, one scaling and delaying, one
 * exchanging channels, make a wrong order, a lost block boundary or mixed channels show in the
 * numbers. The graph tests set parameters, start the graph with a chain, schedule the input, then
 * render in blocks until as many frames came out as went in. The equalizer is measured through the
 * same path and held against the curve it reports.
 */
#include "Platform/Units/NBandEQUnit.h"
#include "Platform/Units/OfflineRenderGraph.h"
#include "Platform/Units/UnitRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using namespace Platform::Units;

namespace {

// Multiplies by the value of parameter 0 and delays by parameter 1 frames (reported as latency).
class ScaleUnit final : public EffectUnit {
public:
    explicit ScaleUnit(const ComponentDescription& d, bool inPlace = false) : EffectUnit(d, "Scale"), inPlace_(inPlace) {
        parameters_.push_back({"gain", "Gain", 0, 0, 4, UnitParameter::readable | UnitParameter::writable, 1});
        // The upper bound of 64 is also the number of slots a channel has in line_: raising one
        // without the other lets line[delay_ - 1] reach into the next channel or past the end.
        parameters_.push_back({"delay", "Delay", 1, 0, 64, UnitParameter::readable | UnitParameter::writable, 0});
    }
    float value(uint64_t a) const override { return a == 0 ? gain_ : a == 1 ? float(delay_) : 0; }
    void setValue(uint64_t a, float v) override {
        // An address without a parameter is ignored. Others are clamped first, which keeps delay_
        // within its line; the delay then loses its fraction, so 3.7 becomes 3.
        if (const UnitParameter* p = parameter(a)) (a == 0 ? gain_ = p->clamped(v) : delay_ = int(p->clamped(v)));
    }
    // In seconds, not frames: a delay of 3 at 48000 gives 3 / 48000.
    double latency() const override { return delay_ / rate_; }
    void reset() override { std::fill(line_.begin(), line_.end(), 0.0f); }

protected:
    bool processesInPlace() const override { return inPlace_; }
    void prepare(double rate, uint32_t) override {
        rate_ = rate;
        // One block of 64 slots for each possible channel, laid end to end. It is allocated here
        // because process is noexcept, where a failed allocation would end the program.
        line_.assign(BufferList::maxChannels * 64, 0.0f);
    }
    void process(const BufferList& in, BufferList& out, uint32_t frames) noexcept override {
        for (uint32_t c = 0; c < out.count; ++c)
            for (uint32_t i = 0; i < frames; ++i) {
                float* line = &line_[c * 64];
                // Taken before the output is written: in place, input and output are the same
                // memory, and the delayed sample would otherwise overwrite x before it is stored.
                const float x = in.buffers[c].data[i] * gain_;
                if (delay_ == 0) {
                    out.buffers[c].data[i] = x;
                } else {
                    // The oldest sample leaves before the new one enters. With a delay of 3, frame
                    // 0 goes into line[0], moves to line[1] and line[2] on the next two frames,
                    // and comes out at frame 3.
                    out.buffers[c].data[i] = line[delay_ - 1];
                    // Moves from the old end down; going upwards would copy line[0] into every
                    // slot.
                    for (int k = delay_ - 1; k > 0; --k) line[k] = line[k - 1];
                    line[0] = x;
                }
            }
    }

private:
    bool inPlace_;
    float gain_ = 1;
    int delay_ = 0;
    double rate_ = 48000;
    std::vector<float> line_;
};

// Swaps the two channels: it reads a channel after writing the other, so it cannot work in place.
class SwapUnit final : public EffectUnit {
public:
    SwapUnit() : EffectUnit({}, "Swap") {}
    float value(uint64_t) const override { return 0; }
    void setValue(uint64_t, float) override {}

protected:
    void prepare(double, uint32_t) override {}
    void process(const BufferList& in, BufferList& out, uint32_t frames) noexcept override {
        for (uint32_t i = 0; i < frames; ++i) {
            out.buffers[0].data[i] = in.buffers[1].data[i];
            out.buffers[1].data[i] = in.buffers[0].data[i];
        }
    }
};

ComponentDescription scaleComponent() {
    return {ComponentDescription::effectType, ComponentDescription::code("scal"), ComponentDescription::code("Test")};
}

// Plays the same samples on both channels and returns the left one. The last block is cut to what
// is left: 20 frames in blocks of 7 render as 7, 7 and 6.
std::vector<float> renderMono(OfflineRenderGraph& graph, const std::vector<float>& input, uint32_t block) {
    std::vector<float> left = input, right = input, outL(block), outR(block), result;
    const float* channels[2] = {left.data(), right.data()};
    graph.schedule(channels, input.size());
    while (result.size() < input.size()) {
        BufferList out;
        out.count = 2;
        out.buffers[0] = {outL.data(), 4 * block};
        out.buffers[1] = {outR.data(), 4 * block};
        const uint32_t n = uint32_t(std::min<size_t>(block, input.size() - result.size()));
        const auto r = graph.renderOffline(n, out);
        EXPECT_EQ(r.status, OfflineRenderGraph::RenderStatus::success);
        // EXPECT_EQ does not stop the function, and a failed block adds nothing to result, so
        // without this the loop would go on failing.
        if (r.status != OfflineRenderGraph::RenderStatus::success) break;
        result.insert(result.end(), outL.begin(), outL.begin() + r.frames);
    }
    return result;
}

} // namespace

TEST(ComponentDescription, FourCharacterCodesRoundTripAndZeroMatchesAnything) {
    EXPECT_EQ(ComponentDescription::code("aufx"), 0x61756678u);
    EXPECT_EQ(ComponentDescription::text(ComponentDescription::code("nbeq")), "nbeq");
    // The first character sits in the highest byte, and a short code is filled up with zero bytes
    // at the low end.
    EXPECT_EQ(ComponentDescription::code("ab"), 0x61620000u);
    const ComponentDescription eq = NBandEQUnit::description();
    // The zeros that match anything are those of the argument, the pattern; a field that is set
    // there must agree, as the next line shows.
    EXPECT_TRUE(eq.matches({ComponentDescription::effectType, 0, 0}));
    EXPECT_FALSE(eq.matches({ComponentDescription::effectType, ComponentDescription::code("xxxx"), 0}));
}

TEST(UnitRegistry, FindsRegisteredUnitsAndRefusesUnknownOnes) {
    UnitRegistry registry;
    EXPECT_FALSE(registry.findNext(scaleComponent()));
    EXPECT_THROW(
        {
            try {
                registry.instantiate(scaleComponent());
            } catch (const UnitError& e) {
                EXPECT_EQ(e.status(), Status::componentNotFound);
                // EXPECT_THROW sees just the type, so the status is checked inside and the
                // exception thrown on; swallowed here, it would fail the outer check.
                throw;
            }
        },
        UnitError);
    registry.registerComponent(scaleComponent(), "Scale", [](const ComponentDescription& d) {
        return std::unique_ptr<EffectUnit>(new ScaleUnit(d));
    });
    ASSERT_TRUE(registry.findNext(scaleComponent()));
    auto unit = registry.instantiate(scaleComponent());
    EXPECT_EQ(unit->component(), scaleComponent());
    EXPECT_TRUE(UnitRegistry::shared().findNext(NBandEQUnit::description()));
}

TEST(EffectUnit, RenderBlockStatusCodes) {
    ScaleUnit unit(scaleComponent());
    // Two channels of 4096 frames each. The filling of 0.25 differs from the 2.0 and 0.5 expected
    // later, so memory left unwritten cannot pass for a result.
    std::vector<float> memory(8192, 0.25f);
    PullInput pull = [&](uint32_t frames, BufferList& into) {
        for (uint32_t c = 0; c < into.count; ++c) std::fill(into.buffers[c].data, into.buffers[c].data + frames, 0.5f);
        return Status::noError;
    };
    BufferList out;
    out.count = 2;
    out.buffers[0] = {memory.data(), 0};
    out.buffers[1] = {memory.data() + 4096, 0};
    EXPECT_EQ(unit.render(16, &pull, out), Status::noConnection);   // not allocated
    unit.allocateRenderResources();
    EXPECT_EQ(unit.render(16, nullptr, out), Status::noConnection);
    EXPECT_EQ(unit.render(8192, &pull, out), Status::tooManyFramesToProcess);
    PullInput failing = [](uint32_t, BufferList&) { return UnitStatus(-50); };
    // The status of a failing input comes back from render unchanged.
    EXPECT_EQ(unit.render(16, &failing, out), -50);
    unit.setValue(0, 9);   // clamped to 4
    EXPECT_EQ(unit.value(0), 4.0f);
    EXPECT_EQ(unit.render(16, &pull, out), Status::noError);
    // 0.5 from the input times the clamped gain of 4.
    EXPECT_EQ(memory[0], 2.0f);
    unit.setShouldBypassEffect(true);
    EXPECT_EQ(unit.render(16, &pull, out), Status::noError);
    EXPECT_EQ(memory[4096], 0.5f);
    // Output buffers without memory are rendered into the pulled input.
    BufferList bare;
    bare.count = 2;
    EXPECT_EQ(unit.render(16, &pull, bare), Status::noError);
    EXPECT_NE(bare.buffers[1].data, nullptr);
    // Bypass is still on, hence 0.5 and not 2.0.
    EXPECT_EQ(bare.buffers[1].data[3], 0.5f);

    unit.setFormats({48000, 2}, {44100, 2});
    // Input and output rates differ, which allocation refuses. The unit had been allocated before,
    // yet must count as unallocated afterwards.
    EXPECT_THROW(unit.allocateRenderResources(), UnitError);
    EXPECT_FALSE(unit.renderResourcesAllocated());
}

TEST(OfflineRenderGraph, RunsUnitsInOrderAcrossBlocksAndPlaysSilenceAfterTheInput) {
    ScaleUnit a(scaleComponent()), b(scaleComponent());
    a.setValue(0, 2);
    b.setValue(1, 3);   // three frames late
    // The graph is given plain pointers to the units, which are declared ahead of it and so are
    // destroyed after it.
    OfflineRenderGraph graph({48000, 2}, 7);
    graph.start({&a, &b});
    EXPECT_DOUBLE_EQ(b.latency(), 3 / 48000.0);
    std::vector<float> input(20);
    for (size_t i = 0; i < input.size(); ++i) input[i] = float(i + 1);
    const auto out = renderMono(graph, std::vector<float>(input.begin(), input.end()), 7);
    ASSERT_EQ(out.size(), input.size());
    // The delay has to survive the block ends at 7 and 14: frame 7, the first of the second block,
    // is 2 * input[4] = 10, a sample that went in during the first block.
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], i < 3 ? 0.0f : 2 * input[i - 3]) << i;
    BufferList tooSmall;
    // Asks for 8 frames from a graph made for 7, with a list that was given no buffers.
    EXPECT_EQ(graph.renderOffline(8, tooSmall).status, OfflineRenderGraph::RenderStatus::cannotDoInCurrentContext);
    graph.stop();
    EXPECT_FALSE(a.renderResourcesAllocated());
}

// Chains of units that work in place, units that do not, and a mix, with one unit bypassed: each
// renders what the units do in order, block after block, left and right kept apart.
TEST(OfflineRenderGraph, InPlaceAndCopyingChainsRenderTheSame) {
    struct Case {
        const char* name;
        bool firstInPlace, swapInMiddle, lastInPlace, bypassFirst;
    };
    const Case cases[] = {
        {"all in place", true, false, true, false},
        {"all copying", false, false, false, false},
        {"mixed", true, false, false, false},
        {"in place, first bypassed", true, false, true, true},
        {"a unit that cannot work in place between", true, true, true, false},
    };
    std::vector<float> left(50), right(50);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = float(i + 1);
        // Differs from the left in sign and size at every frame, so exchanged or mixed channels
        // cannot compare equal.
        right[i] = -0.5f * float(i + 1);
    }
    for (const Case& c : cases) {
        // New units for each case, so no delayed samples or settings carry over from the one
        // before.
        ScaleUnit first(scaleComponent(), c.firstInPlace), last(scaleComponent(), c.lastInPlace);
        SwapUnit swap;
        first.setValue(0, 2);
        first.setShouldBypassEffect(c.bypassFirst);
        last.setValue(0, 3);
        last.setValue(1, 2);   // two frames late, across block ends
        std::vector<EffectUnit*> chain{&first};
        if (c.swapInMiddle) chain.push_back(&swap);
        chain.push_back(&last);
        OfflineRenderGraph graph({48000, 2}, 8);
        graph.start(chain);
        const float* channels[2] = {left.data(), right.data()};
        graph.schedule(channels, left.size());
        std::vector<float> outL(8), outR(8), gotL, gotR;
        while (gotL.size() < left.size()) {
            BufferList out;
            out.count = 2;
            out.buffers[0] = {outL.data(), 32};
            out.buffers[1] = {outR.data(), 32};
            // Blocks of 7 in a graph that allows 8; 50 frames leave a last block of a single
            // frame, shorter than the delay of 2.
            const auto r = graph.renderOffline(uint32_t(std::min<size_t>(7, left.size() - gotL.size())), out);
            ASSERT_EQ(r.status, OfflineRenderGraph::RenderStatus::success) << c.name;
            gotL.insert(gotL.end(), outL.begin(), outL.begin() + r.frames);
            gotR.insert(gotR.end(), outR.begin(), outR.begin() + r.frames);
        }
        // Bypassing the first unit takes away its factor of 2 but not the last unit's 3 or its
        // delay: 6 normally, 3 when bypassed. At frame 2 the left channel gives 6 * 1 = 6, or 6 *
        // -0.5 = -3 with the swap between.
        const float gain = (c.bypassFirst ? 1 : 2) * 3;
        const std::vector<float>& fromL = c.swapInMiddle ? right : left;
        const std::vector<float>& fromR = c.swapInMiddle ? left : right;
        for (size_t i = 0; i < gotL.size(); ++i) {
            EXPECT_EQ(gotL[i], i < 2 ? 0.0f : gain * fromL[i - 2]) << c.name << " frame " << i;
            EXPECT_EQ(gotR[i], i < 2 ? 0.0f : gain * fromR[i - 2]) << c.name << " frame " << i;
        }
    }
}

TEST(EffectUnit, RenderInPlaceChecksItsBuffersAndCopiesForAUnitThatNeedsIt) {
    SwapUnit swap;
    std::vector<float> a(16, 1.0f), b(16, 2.0f);
    BufferList buffers;
    buffers.count = 2;
    buffers.buffers[0] = {a.data(), 64};
    buffers.buffers[1] = {b.data(), 64};
    EXPECT_EQ(swap.renderInPlace(16, buffers), Status::noConnection);   // not allocated
    swap.setMaximumFramesToRender(16);
    swap.allocateRenderResources();
    EXPECT_FALSE(swap.rendersInPlace());
    EXPECT_EQ(swap.renderInPlace(17, buffers), Status::tooManyFramesToProcess);
    BufferList oneShort = buffers;
    oneShort.count = 1;
    EXPECT_EQ(swap.renderInPlace(16, oneShort), Status::noConnection);
    // Changes the copy of the list; buffers still points to both channels for the render that
    // succeeds below.
    BufferList bare = buffers;
    bare.buffers[1].data = nullptr;
    EXPECT_EQ(swap.renderInPlace(16, bare), Status::noConnection);
    ASSERT_EQ(swap.renderInPlace(16, buffers), Status::noError);
    EXPECT_EQ(a[15], 2.0f);
    // This is the check that catches a missing copy: run directly on the shared memory, the unit
    // would first put 2 into a, then read that 2 back into b.
    EXPECT_EQ(b[0], 1.0f);
    ScaleUnit scale(scaleComponent(), true);
    EXPECT_FALSE(scale.rendersInPlace());   // asked at allocation
    scale.allocateRenderResources();
    EXPECT_TRUE(scale.rendersInPlace());
}

TEST(NBandEQUnit, MeasuredResponseFollowsItsOwnCurve) {
    NBandEQUnit eq;
    struct Band { int type; float frequency, gain, width; };
    const Band bands[] = {{2, 80, 0, 0.5f}, {7, 150, 4, 0.5f}, {0, 700, -6, 1.2f}, {0, 3000, 5, 0.5f}, {8, 9000, -3, 0.5f}, {1, 15000, 0, 0.5f}};
    for (uint64_t i = 0; i < std::size(bands); ++i) {
        // An address is the setting's base plus the band's index: the frequency of band 2, 700,
        // goes to 3002.
        eq.setValue(1000 + i, 0);
        eq.setValue(2000 + i, float(bands[i].type));
        eq.setValue(3000 + i, bands[i].frequency);
        eq.setValue(4000 + i, bands[i].gain);
        eq.setValue(5000 + i, bands[i].width);
    }
    eq.setValue(0, 1.5f);
    OfflineRenderGraph graph({48000, 2}, 4096);
    graph.start({&eq});
    // A single 1 followed by silence draws out the impulse response, which describes a linear
    // filter fully. The four blocks of 4096 frames must be long enough for the ringing to die
    // away, as what is cut off is missing from the sum.
    std::vector<float> impulse(16384, 0.0f);
    impulse[0] = 1;
    const auto h = renderMono(graph, impulse, 4096);
    for (double f : {40.0, 100.0, 300.0, 700.0, 2000.0, 3000.0, 8000.0, 12000.0, 18000.0}) {
        std::complex<double> sum = 0;
        // The Fourier sum at one frequency, which therefore need not fall on the grid of a
        // transform. At 12000 Hz the factor turns a quarter circle per frame. Summed in double to
        // keep rounding over 16384 terms small.
        for (size_t n = 0; n < h.size(); ++n) sum += double(h[n]) * std::polar(1.0, -2 * M_PI * f * double(n) / 48000);
        // Compares magnitudes in decibels, within 0.05; the phase is not looked at.
        EXPECT_NEAR(20 * std::log10(std::abs(sum)), eq.response(f, 48000), 0.05) << f;
    }
}
