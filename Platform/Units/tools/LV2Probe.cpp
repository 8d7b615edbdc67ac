// Tries one LV2 plug-in in a process of its own, so that one that crashes or hangs when it is
// instantiated or run takes only this process down: oxb-lv2-probe <plug-in URI> [sample rate].
// Prints "instantiated" once the plug-in exists and "passed <latency in frames>" when all went
// well; exits 0 then.

#include "Platform/Units/LV2Plugins.h"

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return 64;
    const double rate = argc == 3 ? std::atof(argv[2]) : 48000.0;
    return Platform::Units::LV2Plugins::probeMain(argv[1], rate > 0 ? rate : 48000.0);
}
