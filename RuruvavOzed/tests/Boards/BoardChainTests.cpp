#include "RuruvavOzed/Boards/BoardChain.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Boards/SpacePedalUnit.h"

#include "Platform/Units/NBandEQUnit.h"
#include "TrackerEngine/space_kernel/sk_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace RuruvavOzed;
namespace Units = Platform::Units;

namespace {

// Delays by a whole number of frames (parameter 0) and reports it, plus a fraction of a frame
// (parameter 1) that it only reports, as a unit with look-ahead would.
class LateUnit final : public Units::EffectUnit {
public:
    explicit LateUnit(const Units::ComponentDescription& d) : EffectUnit(d, "Late") {
        parameters_.push_back({"frames", "Frames", 0, 0, 512, Units::UnitParameter::readable | Units::UnitParameter::writable, 0});
        parameters_.push_back({"fraction", "Fraction", 1, -1, 1, Units::UnitParameter::readable | Units::UnitParameter::writable, 0});
        parameters_.push_back({"fixed", "Fixed", 2, 0, 1, Units::UnitParameter::readable, 0.25f});
    }
    float value(uint64_t a) const override { return a == 0 ? float(frames_) : a == 1 ? fraction_ : a == 2 ? fixed_ : 0; }
    void setValue(uint64_t a, float v) override {
        if (a == 0) frames_ = int(v);
        if (a == 1) fraction_ = v;
        if (a == 2) fixed_ = v;   // only a host that ignores the flags would write it
    }
    double latency() const override { return (frames_ + fraction_) / rate_; }
    void reset() override { std::fill(line_.begin(), line_.end(), 0.0f), at_ = 0; }

protected:
    void prepare(double rate, uint32_t) override {
        rate_ = rate;
        line_.assign(size_t(frames_) + 1, 0.0f);
        at_ = 0;
    }
    void process(const Units::BufferList& in, Units::BufferList& out, uint32_t n) noexcept override {
        for (uint32_t i = 0; i < n; ++i) {
            const float x = in.buffers[0].data[i];
            line_[at_] = x;
            const size_t from = (at_ + line_.size() - size_t(frames_)) % line_.size();
            const float y = line_[from];
            at_ = (at_ + 1) % line_.size();
            for (uint32_t c = 0; c < out.count; ++c) out.buffers[c].data[i] = y;
        }
    }

private:
    int frames_ = 0;
    float fraction_ = 0, fixed_ = 0.25f;
    double rate_ = 48000;
    std::vector<float> line_;
    size_t at_ = 0;
};

const EffectComponent lateComponent{EffectComponent::code("aufx"), EffectComponent::code("late"), EffectComponent::code("Test")};

PedalDesign fittedDesign() {
    PedalProfile p;
    p.id = "chain-fuzz";
    p.name = "Chain Fuzz";
    p.rate = 48000;
    p.preHighPassHz = 120;
    p.preLowPassHz = 5000;
    p.driveDB = 20;
    p.asymmetry = 1;
    p.hardness = 0.4;
    p.levelDB = -12;
    p.post = {0.1f, 0.3f, 0.4f, 0.3f, 0.1f};
    p.postDelay = 2;
    return PedalDesign(p.id, p.name, {p}, "");
}

Units::UnitRegistry& registry() {
    static Units::UnitRegistry* r = [] {
        auto* registry = new Units::UnitRegistry;
        registry->registerComponent(Units::NBandEQUnit::description(), "EQ", [](const Units::ComponentDescription& d) {
            return std::unique_ptr<Units::EffectUnit>(new Units::NBandEQUnit(d));
        });
        registry->registerComponent({lateComponent.type, lateComponent.subType, lateComponent.manufacturer}, "Late",
                                    [](const Units::ComponentDescription& d) {
                                        return std::unique_ptr<Units::EffectUnit>(new LateUnit(d));
                                    });
        SpacePedals::registerInto(*registry);
        ProfilePedals::registerDesign(fittedDesign());
        ProfilePedals::registerUnitsInto(*registry);
        return registry;
    }();
    return *r;
}

BoardSlot slot(const std::string& name, const EffectComponent& component, ParameterValues values = {}, bool on = true) {
    return BoardSlot{QUuid::createUuid(), name, component, std::move(values), on};
}

Board spaceBoard(bool on = true) {
    return Board("Space", {slot("Chain Fuzz", ProfilePedals::component("chain-fuzz"), {{"0", 7}}, on),
                           slot("Dust", SpacePedals::component(SpacePedal::tape), {{"3", 6}}, on),
                           slot("Mirage", SpacePedals::component(SpacePedal::chorus), {}, on),
                           slot("Mesa Squeeze", SpacePedals::component(SpacePedal::compressor), {}, on),
                           slot("Canyon", SpacePedals::component(SpacePedal::reverb), {{"3", 4}}, on),
                           slot("Late", lateComponent, {{"0", 100}}, on),
                           slot("EQ", EffectComponent::eq, EQShape::role(TrackRole::bass)->values(), on)});
}

std::vector<float> guitarish(size_t frames) {
    std::vector<float> x(frames);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    for (size_t i = 0; i < frames; ++i) x[i] = 0.4f * float(std::sin(2 * M_PI * 110 * double(i) / 48000)) + noise(random);
    return x;
}

} // namespace

TEST(BoardChain, SixtySecondsThroughSpaceAndFittedPedalsComeOutExactlyAsLong) {
    BoardChain chain(spaceBoard(), 48000, registry());
    ASSERT_EQ(chain.units().size(), 7u);
    EXPECT_GT(chain.latencyPad(), 100);   // the fitted pedal reports its filter's delay too
    const auto input = guitarish(60 * 48000);
    int calls = 0;
    double last = 0;
    const auto out = chain.render(input, [&](double f) { ++calls, last = f; });
    EXPECT_EQ(out.size(), input.size());
    EXPECT_EQ(calls, int((int64_t(input.size()) + chain.latencyPad() + 4095) / 4096));
    EXPECT_DOUBLE_EQ(last, 1.0);
    bool changed = false, finite = true;
    for (size_t i = 0; i < out.size(); ++i) {
        changed = changed || out[i] != input[i];
        finite = finite && std::isfinite(out[i]);
    }
    EXPECT_TRUE(changed);
    EXPECT_TRUE(finite);
}

TEST(BoardChain, LatencyIsCompensated) {
    struct Case {
        std::vector<std::pair<float, float>> late;   // frames, reported fraction per unit
        int64_t pad;
    };
    const Case cases[] = {{{{64, 0}}, 64}, {{{30, 0}, {34, 0}}, 64}, {{{0, 0.5f}}, 1}, {{{0, -1}}, 0}};
    for (const Case& c : cases) {
        std::vector<BoardSlot> late;
        for (auto [frames, fraction] : c.late) late.push_back(slot("Late", lateComponent, {{"0", frames}, {"1", fraction}}));
        BoardChain chain(Board("L", late), 48000, registry());
        EXPECT_EQ(chain.latencyPad(), c.pad);
        std::vector<float> impulse(9000, 0.0f);
        impulse[0] = 1;
        impulse[8999] = 0.5f;
        const auto out = chain.render(impulse);
        ASSERT_EQ(out.size(), impulse.size());
        // Frames the units delay by come out on time; only a reported fraction may shift by one.
        const bool whole = c.late[0].second == 0;
        if (whole) {
            EXPECT_EQ(out[0], 1.0f) << c.pad;
            EXPECT_EQ(out[8999], 0.5f) << c.pad;
        }
    }
    // Through real space pedals and a late unit: the chain's first output frame is the dry impulse's.
    Board board("Space", {slot("Late", lateComponent, {{"0", 300}}), slot("Squeeze", SpacePedals::component(SpacePedal::compressor))});
    BoardChain chain(board, 48000, registry());
    std::vector<float> impulse(48000, 0.0f);
    impulse[0] = 1;
    const auto out = chain.render(impulse);
    size_t loudest = 0;
    for (size_t i = 0; i < out.size(); ++i)
        if (std::fabs(out[i]) > std::fabs(out[loudest])) loudest = i;
    EXPECT_LT(loudest, 8u);
}

TEST(BoardChain, BypassedBoardPrintsTheSameBits) {
    const auto input = guitarish(48000 * 2);
    BoardChain off(spaceBoard(false), 48000, registry());
    EXPECT_TRUE(off.isEmpty());
    const auto same = off.render(input);
    EXPECT_EQ(std::memcmp(same.data(), input.data(), input.size() * sizeof(float)), 0);

    // Units switched to bypass still run through the graph and hand the input on untouched.
    Board board("B", {slot("Dust", SpacePedals::component(SpacePedal::tape)), slot("EQ", EffectComponent::eq, EQShape::role(TrackRole::kick)->values())});
    BoardChain chain(board, 48000, registry());
    for (const auto& unit : chain.units()) unit->setShouldBypassEffect(true);
    const auto out = chain.render(input);
    ASSERT_EQ(out.size(), input.size());
    EXPECT_EQ(std::memcmp(out.data(), input.data(), input.size() * sizeof(float)), 0);
}

TEST(BoardChain, CancellingStopsWithinOneBlockAndTheChainStaysUsable) {
    BoardChain chain(spaceBoard(), 48000, registry());
    const auto input = guitarish(48000 * 5);
    RenderCancel cancel;
    int blocksAfterCancel = -1;
    try {
        chain.render(input, [&](double) { ++blocksAfterCancel, cancel.cancel(); }, &cancel);
        FAIL() << "not cancelled";
    } catch (const BoardRenderError& e) {
        EXPECT_EQ(e.kind(), BoardRenderError::Kind::cancelled);
        EXPECT_STREQ(e.what(), "The render was stopped.");
    }
    EXPECT_EQ(blocksAfterCancel, 0);
    EXPECT_EQ(chain.render(input).size(), input.size());

    RenderCancel before;
    before.cancel();
    EXPECT_THROW(chain.render(input, {}, &before), BoardRenderError);
    EXPECT_TRUE(chain.render({}, {}, &before).empty());   // nothing to print: nothing checked
}

TEST(BoardChain, BuildingAppliesStoredValuesAndRefusesMissingUnits) {
    const EffectComponent missing{EffectComponent::code("aufx"), EffectComponent::code("none"), EffectComponent::code("Test")};
    try {
        BoardChain chain(Board("M", {slot("Big Muff", missing)}), 48000, registry());
        FAIL();
    } catch (const BoardRenderError& e) {
        EXPECT_EQ(e.kind(), BoardRenderError::Kind::notInstalled);
        EXPECT_STREQ(e.what(), "Big Muff is not installed on this computer.");
    }
    BoardChain chain(Board("V", {slot("Dust", SpacePedals::component(SpacePedal::tape), {{"0", 99}, {"7", 1}, {"1", NAN}}),
                                 slot("Late", lateComponent, {{"2", 0.9f}})}),
                     48000, registry());
    EXPECT_EQ(chain.units()[0]->value(0), 10.0f);   // clamped to the maximum
    EXPECT_EQ(chain.units()[0]->value(1), 0.0f);    // NaN becomes the minimum
    EXPECT_EQ(chain.units()[1]->value(2), 0.25f);   // not writable: untouched
}

TEST(SpacePedals, TableAndComponents) {
    EXPECT_EQ(SpacePedals::allCases().size(), 17u);
    EXPECT_EQ(SpacePedals::of(EffectComponent{EffectComponent::code("aufx"), EffectComponent::code("Srev"), EffectComponent::code("Oxbn")}),
              SpacePedal::reverb);
    EXPECT_FALSE(SpacePedals::of(EffectComponent{EffectComponent::code("aufx"), EffectComponent::code("Srev"), EffectComponent::code("appl")}));
    EXPECT_FALSE(SpacePedals::fromRaw(17));
    EXPECT_EQ(SpacePedals::rest(SpacePedal::reverb, 0), 5.0f);
    EXPECT_EQ(SpacePedals::rest(SpacePedal::tremolo, 3), 0.0f);
    EXPECT_EQ(SpacePedals::rest(SpacePedal::tape, 4), 5.0f);

    SpacePedals::registerAll();
    SpacePedals::registerAll();
    // Registering twice leaves each space pedal there once. The shared registry also holds the house's
    // other units that earlier tests in this process registered, so only the space pedals are counted.
    std::vector<SpacePedal> registered;
    for (const auto& component : Units::UnitRegistry::shared().components({0, 0, EffectComponent::code("Oxbn")}))
        if (const auto pedal = SpacePedals::of(EffectComponent{component.description.type, component.description.subType,
                                                               component.description.manufacturer}))
            registered.push_back(*pedal);
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(registered, std::vector<SpacePedal>(SpacePedals::allCases().begin(), SpacePedals::allCases().end()));
    auto unit = Units::UnitRegistry::shared().instantiate({EffectComponent::code("aufx"), EffectComponent::code("Stap"), EffectComponent::code("Oxbn")});
    EXPECT_EQ(unit->name(), "Oxbane: Dust");
    EXPECT_EQ(unit->parameters()[0].identifier, "time");
    EXPECT_EQ(unit->tailTime(), 12.0);
    SpacePedalUnit stray({EffectComponent::code("aufx"), EffectComponent::code("zzzz"), EffectComponent::code("Oxbn")});
    EXPECT_EQ(stray.pedal(), SpacePedal::tape);

    // A stereo input of +1 and -1 feeds the kernel silence.
    auto gate = Units::UnitRegistry::shared().instantiate(
        {EffectComponent::code("aufx"), EffectComponent::code("Scmp"), EffectComponent::code("Oxbn")});
    gate->allocateRenderResources();
    Units::PullInput pull = [](uint32_t n, Units::BufferList& into) {
        std::fill(into.buffers[0].data, into.buffers[0].data + n, 1.0f);
        std::fill(into.buffers[1].data, into.buffers[1].data + n, -1.0f);
        return Units::Status::noError;
    };
    std::vector<float> l(256, 9), r(256, 9);
    Units::BufferList out;
    out.count = 2;
    out.buffers[0] = {l.data(), 1024};
    out.buffers[1] = {r.data(), 1024};
    EXPECT_EQ(gate->render(256, &pull, out), Units::Status::noError);
    for (float v : l) EXPECT_NEAR(v, 0.0f, 1e-6f);
    EXPECT_EQ(gate->render(8192, &pull, out), Units::Status::tooManyFramesToProcess);
}

// The unit hands the caller's buffers to the kernel where it can; however the input and output
// lists share memory, each block comes out as the kernel gives it for the mono mix.
TEST(SpacePedalUnit, EveryWayOfSharingBuffersGivesTheKernelsFrames) {
    enum Buffer { a, b, l, r };
    struct Layout {
        const char* name;
        Buffer in[2], out[2];
    };
    const Layout layouts[] = {
        {"stereo into its own outputs", {a, b}, {l, r}},
        {"stereo in place", {a, b}, {a, b}},
        {"mono into its own outputs", {a, a}, {l, r}},
        {"mono over the left", {a, a}, {a, r}},
        {"mono over the right", {a, a}, {l, a}},
    };
    constexpr uint32_t n = 300;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> d(-0.5f, 0.5f);
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        SpacePedalUnit unit({EffectComponent::code("aufx"), EffectComponent::code("Stap"), EffectComponent::code("Oxbn")});
        unit.allocateRenderResources();
        sk_kernel* reference = sk_create(uint32_t(SpacePedal::tape), 48000);
        sk_reset(reference);
        for (int block = 0; block < 4; ++block) {
            std::vector<float> memory[4] = {std::vector<float>(n), std::vector<float>(n), std::vector<float>(n, 9),
                                            std::vector<float>(n, 9)};
            for (uint32_t i = 0; i < n; ++i) memory[a][i] = d(rng), memory[b][i] = d(rng);
            std::vector<float> mono(n), left(n), right(n);
            for (uint32_t i = 0; i < n; ++i)
                mono[i] = layout.in[1] == a ? memory[a][i] : 0.5f * (memory[a][i] + memory[b][i]);
            sk_process(reference, mono.data(), left.data(), right.data(), int32_t(n));
            Units::BufferList in, out;
            in.count = out.count = 2;
            for (int c = 0; c < 2; ++c) {
                in.buffers[c] = {memory[layout.in[c]].data(), 4 * n};
                out.buffers[c] = {memory[layout.out[c]].data(), 4 * n};
            }
            ASSERT_EQ(unit.renderBlock(n, in, out), Units::Status::noError);
            for (uint32_t i = 0; i < n; ++i) {
                ASSERT_EQ(out.buffers[0].data[i], left[i]) << "block " << block << " frame " << i;
                ASSERT_EQ(out.buffers[1].data[i], right[i]) << "block " << block << " frame " << i;
            }
        }
        sk_destroy(reference);
    }
}

#include "RuruvavOzed/Boards/SpaceModel.h"

TEST(SpaceModel, SetsKnobsAndRendersBothSides) {
    SpaceModel plate(SpacePedal::plate, 48000);
    plate.set({7, 5, 5, 10, 3});   // a fifth value is ignored
    EXPECT_TRUE(plate.render({}).first.empty());
    std::vector<float> impulse(4800, 0.0f);
    impulse[0] = 1;
    const auto [left, right] = plate.render(impulse);
    ASSERT_EQ(left.size(), impulse.size());
    ASSERT_EQ(right.size(), impulse.size());
    double energy = 0;
    for (size_t i = 100; i < left.size(); ++i) energy += double(left[i]) * left[i];
    EXPECT_GT(energy, 0);   // the plate rings on after the impulse
    EXPECT_FALSE(SpacePedals::kind(SpacePedal::plate).empty());
}

TEST(BoardChain, APrintReadInBlocksOfAnySizeIsTheWholeRender) {
    // A fresh chain for every print: the chorus's drift wanders on from one print to the next.
    const auto input = guitarish(48000 * 3 + 77);
    const auto whole = BoardChain(spaceBoard(), 48000, registry()).render(input);
    // Block sizes that fall across the graph's blocks, the latency pad and the input's end.
    for (const size_t block : {size_t(1000), size_t(4096), size_t(4097), size_t(48000)}) {
        SCOPED_TRACE(block);
        BoardChain chain(spaceBoard(), 48000, registry());
        std::vector<int64_t> asked;
        BoardChain::Stream print(chain, int64_t(input.size()), [&](int64_t from, size_t frames, float* out) {
            asked.push_back(from);
            std::copy_n(input.data() + from, frames, out);
        });
        std::vector<float> out(input.size() + 500, 1.0f);
        for (size_t at = 0; at < out.size(); at += block)
            print.read(std::min(block, out.size() - at), out.data() + at);
        EXPECT_EQ(std::memcmp(out.data(), whole.data(), whole.size() * sizeof(float)), 0);
        EXPECT_TRUE(std::all_of(out.begin() + std::ptrdiff_t(input.size()), out.end(), [](float x) { return x == 0; }));
        EXPECT_TRUE(std::is_sorted(asked.begin(), asked.end())) << "the input is read once, in order";
    }
}
