// Asks a JACK server what the studio's device list needs of it, in a process of its own:
// oxb-jack-probe <parent pid> <server name>. A server that is stopped or hung keeps a client's open
// inside libjack until it goes on, or for ever, holding libjack's own locks; here that holds only
// this process, which the studio kills once it no longer wants the answer, and which ends with the
// studio (it is killed when the thread that started it ends).
//
// Prints, one per line: "rate <Hz>", "frames <buffer frames>", "capture-latency <frames>",
// "playback-latency <frames>", then "capture <port>" for each physical capture port and "playback
// <port>" for each physical playback port, in the server's order, and "end". A server that takes no
// client prints "none". Exits 0 either way.
//
// Every path ends with the answer flushed and _Exit, never with exit: libjack runs its threads with
// asynchronous cancellation and ends them with pthread_cancel (a failed open ends the notification
// thread it started so, a close every thread of its client), and a thread cancelled while it held the
// loader's lock (its first steps, a symbol bound late) leaves that held; exit's walk of the loaded
// objects' destructors then waits on it for ever, with the answer still in stdio's buffer. The client
// is closed after the answer is out all the same: a server takes a client whose process ended
// through its deactivation, which waits for the graph to switch, and a server that is quitting (its
// driver stopped) waits there ten client timeouts before it ends.

#include <jack/jack.h>

#include <sys/prctl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void quiet(const char*) {}

[[noreturn]] void end(int status)
{
    std::fflush(stdout);
    std::_Exit(status);
}

void printPorts(jack_client_t* client, unsigned long flags, const char* word)
{
    const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | flags);
    for (const char** p = ports; p && *p; ++p)
        std::printf("%s %s\n", word, *p);
    if (ports)
        jack_free(ports);
}

jack_nframes_t latencyOfFirst(jack_client_t* client, unsigned long flags, jack_latency_callback_mode_t mode)
{
    const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | flags);
    jack_nframes_t frames = 0;
    if (ports && *ports)
        if (jack_port_t* port = jack_port_by_name(client, *ports)) {
            jack_latency_range_t range{};
            jack_port_get_latency_range(port, mode, &range);
            frames = range.max;
        }
    if (ports)
        jack_free(ports);
    return frames;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        end(64);
    // Ends with the thread of the studio that started it, however the studio ends; one that ended
    // before this line ran left this process to another parent.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (std::to_string(getppid()) != argv[1])
        end(65);
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    jack_status_t status;
    jack_client_t* client
        = jack_client_open("Oxbane Studio probe", JackOptions(JackNoStartServer | JackServerName), &status, argv[2]);
    if (!client) {
        std::printf("none\n");
        end(0);
    }
    // The server's capture ports are outputs of its graph, its playback ports inputs.
    std::printf("rate %u\nframes %u\n", unsigned(jack_get_sample_rate(client)), unsigned(jack_get_buffer_size(client)));
    std::printf("capture-latency %u\n", unsigned(latencyOfFirst(client, JackPortIsOutput, JackCaptureLatency)));
    std::printf("playback-latency %u\n", unsigned(latencyOfFirst(client, JackPortIsInput, JackPlaybackLatency)));
    printPorts(client, JackPortIsOutput, "capture");
    printPorts(client, JackPortIsInput, "playback");
    std::printf("end\n");
    std::fflush(stdout);
    jack_client_close(client);
    end(0);
}
