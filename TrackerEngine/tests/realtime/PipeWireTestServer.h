#pragma once

// A private PipeWire server for the tests that open ALSA's pipewire pcm, as most desktops' default
// pcm is now: the daemon with its native protocol on a socket in the test's folder, a dummy driver
// that runs the graph's cycles off a timer, and nothing else (no card, no session manager, no bus).
// It runs with a home, a runtime folder and a configuration folder of the test's own, and without
// the user's session bus or display, so it never meets the user's server or session nor another
// run's. Its clients find its socket by the runtime folder (PIPEWIRE_RUNTIME_DIR) and their own
// configuration in the same folder as its (PIPEWIRE_CONFIG_DIR), none of the machine's.

#include "TrackerEngine/tests/realtime/SoundServerProcess.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace CycleResidency {

class PipeWireTestServer : public SoundServerProcess {
public:
    // Starts the server in `folder` (made anew), all it prints into the folder's server.log.
    explicit PipeWireTestServer(const std::filesystem::path& folder)
        : SoundServerProcess("pipewire", (folder / "runtime" / "pipewire-0").string(), folder / "server.log"), folder_(folder)
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        for (const char* sub : {"home", "runtime", "config"})
            std::filesystem::create_directories(folder_ / sub, ignored);
        std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all, ignored);
        // The graph's clock at the device's rate. No real-time module: its threads, and its clients',
        // take no priority over the machine's other tests. The access module grants each client its
        // objects (without it a client's first request waits for ever).
        std::ofstream(folder_ / "config" / "pipewire.conf") << R"(context.properties = {
    core.daemon = true
    core.name = pipewire-0
    support.dbus = false
    default.clock.rate = 48000
    default.clock.allowed-rates = [ 48000 ]
    log.level = 2
}
context.spa-libs = {
    audio.convert.* = audioconvert/libspa-audioconvert
    support.* = support/libspa-support
}
context.modules = [
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-spa-node-factory }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-access args = { } }
    { name = libpipewire-module-adapter }
]
context.objects = [
    { factory = spa-node-factory args = { factory.name = support.node.driver node.name = oxb-dummy-driver priority.driver = 20000 } }
]
)";
        // What the pipewire pcm's client loads. With no session manager to link a stream and set its
        // ports up, the stream makes its own ports and asks to be processed unlinked, so that the
        // dummy driver runs it every cycle (it plays into nothing, records silence).
        std::ofstream(folder_ / "config" / "client-rt.conf") << R"(context.properties = {
    support.dbus = false
    log.level = 1
}
context.spa-libs = {
    audio.convert.* = audioconvert/libspa-audioconvert
    support.* = support/libspa-support
}
context.modules = [
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-adapter }
]
stream.properties = {
    node.always-process = true
    adapter.auto-port-config = { mode = dsp monitor = false control = false position = preserve }
}
)";
        start({},
              // No display, and a session bus where none answers (a bus it finds would be the user's).
              {"PATH=/usr/bin:/bin", "HOME=" + (folder_ / "home").string(), "XDG_RUNTIME_DIR=" + (folder_ / "runtime").string(),
               "PIPEWIRE_CONFIG_DIR=" + (folder_ / "config").string(),
               "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folder_ / "no-bus").string()});
    }

    // What a client of this process is given to reach the server, and only it: the runtime folder
    // its socket is in, the configuration of its own.
    std::vector<std::pair<std::string, std::string>> clientEnvironment() const
    {
        return {{"PIPEWIRE_RUNTIME_DIR", (folder_ / "runtime").string()}, {"PIPEWIRE_CONFIG_DIR", (folder_ / "config").string()}};
    }

private:
    std::filesystem::path folder_;
};

} // namespace CycleResidency
