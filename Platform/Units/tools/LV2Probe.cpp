// Tries one LV2 plug-in in a process of its own, so that one that crashes or hangs when it is
// instantiated or run takes only this process down: oxb-lv2-probe <plug-in URI> [sample rate].
// Prints "instantiated" once the plug-in exists and "passed <latency in frames>" when all went
// well; exits 0 then.

#include "Platform/Units/LV2Plugins.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// In a sanitizer build the verdict must still be the plug-in's own: a crash ends this process by
// its signal, as it does in the studio's build, instead of becoming the sanitizer's report and
// status 1, and what a plug-in's library keeps to the end is not reported as leaks that fail it.
extern "C" const char* __asan_default_options() { return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:detect_leaks=0"; }
#endif

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return 64;
    const double rate = argc == 3 ? std::atof(argv[2]) : 48000.0;
    return Platform::Units::LV2Plugins::probeMain(argv[1], rate > 0 ? rate : 48000.0);
}
