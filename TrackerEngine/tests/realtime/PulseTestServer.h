#pragma once

// A private PulseAudio server for the tests that open ALSA's pulse pcm, as a desktop's default pcm
// is: pulseaudio with one null sink and its native protocol on a socket in the test's folder, and
// nothing else (no default script, so no card, no bus, no X11 module). It runs with a home, a
// runtime folder and a configuration folder of the test's own, and without the user's session bus
// or display, so it never meets the user's server or session nor another run's. The test's clients
// reach it by its socket (PULSE_SERVER), with anonymous access, their cookie a file of the test's.

#include "TrackerEngine/tests/realtime/SoundServerProcess.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace CycleResidency {

class PulseTestServer : public SoundServerProcess {
public:
    // Starts the server in `folder` (made anew), all it prints into the folder's server.log.
    explicit PulseTestServer(const std::filesystem::path& folder)
        : SoundServerProcess("pulseaudio", (folder / "runtime" / "native").string(), folder / "server.log"), folder_(folder)
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        for (const char* sub : {"home", "runtime", "config"})
            std::filesystem::create_directories(folder_ / sub, ignored);
        std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all, ignored);
        std::ofstream(folder_ / "client.conf") << "autospawn = no\n";
        const std::filesystem::path script = folder_ / "server.pa";
        std::ofstream(script) << "load-module module-null-sink sink_name=oxb_null\n"
                                 "load-module module-native-protocol-unix socket="
                              << socket() << " auth-anonymous=1\n"
                                             "set-default-sink oxb_null\n";
        start({"--daemonize=no", "--use-pid-file=no", "--system=no", "-n", "-F", script.string(), "--exit-idle-time=-1",
               "--log-target=stderr", "--log-level=info",
               // Ordinary scheduling: its threads take no priority over the machine's other tests.
               "--realtime=no", "--high-priority=no"},
              // No display, and a session bus where none answers (a bus it finds would be the user's).
              {"PATH=/usr/bin:/bin", "HOME=" + (folder_ / "home").string(), "XDG_RUNTIME_DIR=" + (folder_ / "runtime").string(),
               "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
               "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folder_ / "no-bus").string()});
    }

    // What a client of this process is given to reach the server, and only it: its socket, a
    // configuration of its own (none of the user's), a cookie file in the test's folder.
    std::vector<std::pair<std::string, std::string>> clientEnvironment() const
    {
        return {{"PULSE_SERVER", "unix:" + socket()},
                {"PULSE_CLIENTCONFIG", (folder_ / "client.conf").string()},
                {"PULSE_COOKIE", (folder_ / "cookie").string()}};
    }

private:
    std::filesystem::path folder_;
};

} // namespace CycleResidency
