#pragma once
// Installed LV2 effects as units: a scan of LV2_PATH through lilv that accounts for every plug-in
// it sees, listed or left out with one sentence; each listed one gets a component of its own from
// its URI, the same on every machine, and plays in-process like the studio's own pedals, with
// every port connected and the features it needs given.
//
// A plug-in is tried once in a child process before it joins (instantiated, run over noise with
// every control swept, its latency read, torn down; stopped when it stalls): one that crashes or
// stalls there is left out with a sentence and remembered by URI and bundle time until its bundle
// changes.

#include "Platform/Units/ComponentDescription.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Platform::Units {

class UnitRegistry;

struct LV2Effect {
    std::string uri;
    std::string name;     // the plug-in's own name
    std::string author;   // its maker, "LV2" when it names none
    std::string bundle;   // the bundle folder
    int64_t bundleTime = 0;
    ComponentDescription description;
};

struct LV2LeftOut {
    std::string uri;
    std::string name;
    std::string sentence;   // why it is not in the list
};

struct LV2ScanResult {
    std::vector<LV2Effect> effects;
    std::vector<LV2LeftOut> leftOut;
    bool stopped = false;   // stopped before every plug-in was tried: those not tried are in neither list
};

// A scan's line to its caller: asked to stop (between plug-ins), told its progress (from the
// scan's own thread) as plug-ins tried of plug-ins to try.
struct LV2ScanControl {
    std::atomic<bool> stop{false};
    std::function<void(size_t tried, size_t toTry)> progress;
    double sampleRate = 48000;   // the rate plug-ins are tried at: the studio's
};

namespace LV2Plugins {

// 'aufx' with the halves of the URI's 64-bit FNV-1a as subtype and manufacturer; a half that would
// read 0, 'Oxbn' or 'appl' is moved by one so it never meets the studio's own or the EQ.
ComponentDescription description(const std::string& uri);

// Scans LV2_PATH (lilv's default search path when unset). `probe` is the probe program; empty:
// no child process. `memory` is the file remembering probe verdicts; empty: nothing remembered.
// Safe to run on a thread of its own; a few probes run at once.
LV2ScanResult scan(const std::filesystem::path& probe, const std::filesystem::path& memory,
                   LV2ScanControl* control = nullptr);

// Registers the scanned effects (named "author: name") with factories that instantiate them.
void registerInto(UnitRegistry& registry, const std::vector<LV2Effect>& effects);

// The probe's work, run in the child: instantiate the plug-in at `rate`, activate it, run 64 blocks
// of sizes up to the largest a board asks over noise at -20 dBFS with every control swept from its
// minimum to its maximum, read its latency, deactivate it and tear it down, then print the answer
// line "passed <latency in frames>". Returns the process's exit status.
int probeMain(const std::string& uri, double rate);

// Where plug-ins keep the files they make (state paths): the open song's folder for the studio.
void setFilesFolder(const std::filesystem::path& folder);

// What keeps a plug-in's code in memory once an instance of it is first activated (its run() is the
// cycle's code too): the studio's, which locks against the memory-lock limit off the activating
// thread; none until it is set. `code` holds the functions of the plug-in's library the cycle calls,
// run() first (then connect_port() where it has one: activate() and deactivate() run in no cycle);
// `handle` is the instance's, which no cycle runs yet while the keeper is called; `name` is the
// plug-in's own.
using CodeKeeper = void (*)(const std::vector<const void*>& code, const void* handle, const std::string& name);
void setCodeKeeper(CodeKeeper keeper);

} // namespace LV2Plugins
} // namespace Platform::Units
