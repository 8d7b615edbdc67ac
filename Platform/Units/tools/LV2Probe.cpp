// Tries one LV2 plug-in in a process of its own, so that one that crashes or hangs when it is
// instantiated or run takes only this process down: oxb-lv2-probe <plug-in URI>. Prints the
// plug-in's latency in frames after one silent block; exits 0 when all went well.

#include "Platform/Units/LV2Plugins.h"

int main(int argc, char** argv) {
    if (argc != 2) return 64;
    return Platform::Units::LV2Plugins::probeMain(argv[1]);
}
