#pragma once
// One instance of an LV2 plug-in with every port connected, as LV2 requires before a run: control
// inputs to the values array its owner hands in, control outputs to its own, atom inputs to an
// empty sequence set again before every run, atom outputs to a buffer whose capacity is set again
// before every run, CV and any other port to silence (or to a sink when it is an output). Audio
// ports are the owner's to connect. The features it is made with live as long as it does: the
// URID map, the block lengths and rate as options, bounded blocks, file paths under the plug-in
// files folder, and a worker when the plug-in has one.

#include "Platform/Units/LV2World.h"

#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Units::LV2 {

class Worker;

// Where plug-ins keep the files they make (a sampler's recordings, a convolver's copy): the song's
// folder once the studio sets it; before that, a folder of the user's.
void setFilesFolder(const std::filesystem::path& folder);
std::filesystem::path filesFolder();

// Called with the plug-in's functions the cycle calls, run() first, its instance's handle and its
// name as each instance is first activated (see LV2Plugins::setCodeKeeper).
void setCodeKeeper(void (*keeper)(const std::vector<const void*>& code, const void* handle, const std::string& name));

class Instance {
public:
    // Holds world().lock while it reads the plug-in; throws UnitError when lilv cannot make it.
    // `controls` is indexed by port and read by the plug-in at each run.
    Instance(const LilvPlugin* plugin, const Ports& ports, double rate, uint32_t maximumFrames, float* controls);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    void connectAudio(uint32_t port, float* data) noexcept { lilv_instance_connect_port(instance_, port, data); }
    void activate();
    void deactivate();
    // Sets the atom ports up for the block, runs, then hands over what the worker answered.
    void run(uint32_t frames) noexcept;
    // A control output's value after the last run.
    float output(uint32_t port) const { return outputs_[port]; }

private:
    struct Paths {
        std::filesystem::path folder;
        LV2_State_Map_Path map;
        LV2_State_Make_Path make;
        LV2_State_Free_Path free;
    };

    void keepCode();

    LilvInstance* instance_ = nullptr;
    bool active_ = false;
    std::vector<float> outputs_;                 // control outputs, by port
    std::vector<std::vector<uint64_t>> atoms_;   // one buffer per atom port, 8-byte aligned
    std::vector<std::pair<uint32_t, uint64_t*>> atomInputs_, atomOutputs_;
    std::vector<uint32_t> atomCapacity_;         // bytes of each atom output's buffer
    std::vector<float> silence_, sink_;
    uint32_t sequenceType_ = 0, chunkType_ = 0;
    int32_t maximumBlock_, minimumBlock_ = 1, nominalBlock_;
    float rate_;
    const LilvPlugin* plugin_;
    bool kept_ = false; // its code handed to the keeper (at its first activation)
    LV2_Options_Option options_[5];
    std::unique_ptr<Paths> paths_;
    std::unique_ptr<Worker> worker_;
    std::vector<LV2_Feature> features_;
    std::vector<const LV2_Feature*> featureList_;
};

} // namespace Platform::Units::LV2
