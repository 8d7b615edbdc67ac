#pragma once
// Installed LV2 effects as units: a scan of LV2_PATH through lilv for plug-ins that take and give
// audio, are no instruments and need only the features we give; each gets a component of its own
// from its URI, the same on every machine, and plays in-process like the studio's own pedals.
//
// A plug-in is tried once in a child process before it joins (instantiated, one silent block run,
// its latency read, torn down; killed after five seconds): one that crashes or stalls there is
// left out with a sentence and remembered by URI and bundle time until its bundle changes.

#include "Platform/Units/ComponentDescription.h"

#include <cstdint>
#include <filesystem>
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
};

namespace LV2Plugins {

// 'aufx' with the halves of the URI's 64-bit FNV-1a as subtype and manufacturer; a half that would
// read 0, 'Oxbn' or 'appl' is moved by one so it never meets the studio's own or the EQ.
ComponentDescription description(const std::string& uri);

// Scans LV2_PATH (lilv's default search path when unset). `probe` is the probe program; empty:
// no child process. `memory` is the file remembering probe verdicts; empty: nothing remembered.
LV2ScanResult scan(const std::filesystem::path& probe, const std::filesystem::path& memory);

// Registers the scanned effects (named "author: name") with factories that instantiate them.
void registerInto(UnitRegistry& registry, const std::vector<LV2Effect>& effects);

// The probe's work, run in the child: instantiate the plug-in at 48 kHz, run one silent block of
// 64 frames, print its latency in frames, tear it down. Returns the process's exit status.
int probeMain(const std::string& uri);

} // namespace LV2Plugins
} // namespace Platform::Units
