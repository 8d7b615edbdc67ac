#pragma once
// An LV2 effect as a unit. A mono plug-in runs twice, once per channel of the stereo chain; the
// control inputs are its parameters, addressed by port index.
//
// The latency comes from an instance of its own, run over a silent block at the unit's current
// values whenever they change, off the audio thread: the instances that play start as fresh as a
// plug-in made for one print, and the figure follows the values the slot sets.

#include "Platform/Units/EffectUnit.h"
#include "Platform/Units/LV2World.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform::Units::LV2 {

class Instance;

class Unit final : public EffectUnit {
public:
    // Holds world().lock while it reads the plug-in.
    Unit(const ComponentDescription& description, std::string name, const LilvPlugin* plugin);
    ~Unit() override;

    float value(uint64_t address) const override;
    void setValue(uint64_t address, float value) override;
    double latency() const override;
    bool processesInPlace() const override;

protected:
    void prepare(double sampleRate, uint32_t capacity) override;
    void unprepare() override;
    void process(const BufferList& input, BufferList& output, uint32_t frames) noexcept override;

private:
    // An audio port of an instance and the channel it plays, with the buffer it was last given.
    struct Wire {
        Instance* instance;
        uint32_t port;
        uint32_t channel;
        const float* connected;
    };
    static void connect(std::vector<Wire>& wires, const BufferList& list) noexcept;
    void measureLatency();

    const LilvPlugin* plugin_;
    Ports ports_;
    std::vector<float> controls_;                     // what the playing instances read, set at each run
    std::unique_ptr<std::atomic<float>[]> values_;    // what the host set
    std::vector<std::unique_ptr<Instance>> instances_;
    std::vector<Wire> inWires_, outWires_;
    std::atomic<uint32_t> edits_{0};                   // setValue calls so far
    uint32_t seen_ = 0;                                // the edits the plug-in's values hold
    bool inPlace_ = true;
    double rate_ = 0;

    // The latency instance, its values and its silent block; `latencyLock_` keeps a measure from
    // meeting a re-allocation. Never touched by the audio thread.
    std::mutex latencyLock_;
    std::unique_ptr<Instance> latencyInstance_;
    std::vector<float> latencyControls_, latencyIn_, latencyOut_;
    std::atomic<float> latencyFrames_{0};
};

} // namespace Platform::Units::LV2
