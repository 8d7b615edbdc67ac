#include "Platform/Audio/AlsaDevice.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/JackDevice.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Platform::Audio;

namespace {

struct Counter {
    std::atomic<int> calls{0};
    std::atomic<uint32_t> frames{0};
    std::atomic<uint32_t> inputs{0};
    std::atomic<double> lastTime{-1};
    static int32_t proc(const oxb_audio_buffer_list* in, const oxb_audio_time* inTime, oxb_audio_buffer_list* out,
                        const oxb_audio_time*, void* self)
    {
        auto* c = static_cast<Counter*>(self);
        if (out && out->count) {
            c->frames.store(out->buffers[0].bytes / (out->buffers[0].channels * 4));
            for (uint32_t b = 0; b < out->count; ++b)
                for (uint32_t s = 0; s < out->buffers[b].bytes / 4; ++s)
                    out->buffers[b].data[s] = 0.1f;
        }
        c->inputs.store(in ? in->count : 0);
        c->lastTime.store(inTime->sample_time);
        c->calls.fetch_add(1);
        return 0;
    }
};

bool waitFor(const std::function<bool()>& done, int ms)
{
    for (int i = 0; i < ms / 10; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// A private jackd with the dummy driver under a server name of its own, so the test never meets
// the user's server.
class JackServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        name_ = "oxb-test-" + std::to_string(getpid());
        setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
        pid_ = fork();
        if (pid_ == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execlp("jackd", "jackd", "--no-realtime", "-n", name_.c_str(), "-d", "dummy", "-r", "48000", "-p", "256",
                   "-C", "2", "-P", "2", static_cast<char*>(nullptr));
            _exit(127);
        }
        bool up = pid_ > 0 && waitFor([&] {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return true;
            }
            jack_status_t s;
            jack_client_t* c = jack_client_open("probe", JackNoStartServer, &s);
            if (!c)
                return false;
            jack_client_close(c);
            return true;
        }, 5000);
        if (!up || pid_ <= 0)
            GTEST_SKIP() << "jackd could not start";
    }
    void TearDown() override
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        unsetenv("JACK_DEFAULT_SERVER");
    }
    std::string name_;
    pid_t pid_ = -1;
};

} // namespace

TEST_F(JackServer, ServerIsOneDeviceThatRunsClients)
{
    auto& system = AudioSystem::shared();
    system.rescanHardware();
    std::shared_ptr<AudioDevice> jack;
    for (DeviceID id : system.devices()) {
        std::string uid;
        system.device(id)->uid(uid);
        if (uid == "jack:" + name_)
            jack = system.device(id);
    }
    ASSERT_NE(jack, nullptr);
    EXPECT_EQ(system.defaultOutputDevice(), jack->id());

    std::vector<uint32_t> in, out;
    jack->streamConfiguration(Scope::input, in);
    jack->streamConfiguration(Scope::output, out);
    EXPECT_EQ(in, (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(out, (std::vector<uint32_t>{1, 1}));
    double rate = 0;
    jack->nominalSampleRate(rate);
    EXPECT_EQ(rate, 48000);
    EXPECT_NE(jack->setNominalSampleRate(44100), kNoError);
    std::string channel;
    EXPECT_EQ(jack->channelName(Scope::output, 2, channel), kNoError);
    EXPECT_EQ(channel, "system:playback_2");

    Counter a, b;
    IOProcID ia = 0, ib = 0;
    ASSERT_EQ(jack->createIOProcID(&Counter::proc, &a, ia), kNoError);
    ASSERT_EQ(jack->createIOProcID(&Counter::proc, &b, ib), kNoError);
    ASSERT_EQ(jack->start(ia), kNoError);
    ASSERT_EQ(jack->start(ib), kNoError);
    EXPECT_TRUE(waitFor([&] { return a.calls.load() > 5 && b.calls.load() > 5; }, 3000));
    jack->destroyIOProcID(ia);
    jack->destroyIOProcID(ib);
    EXPECT_EQ(a.frames.load(), 256u);
    EXPECT_EQ(a.inputs.load(), 2u);
    EXPECT_GT(a.lastTime.load(), 0);

    // The server quitting takes the device out of the list at the next scan.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    waitFor([&] { return !jack->isAlive(); }, 2000);
    system.rescanHardware();
    EXPECT_EQ(system.device(jack->id()), nullptr);
}

TEST(AlsaDevice, NullPcmRunsFloatCycles)
{
    // The "null" PCM exists without a sound card; it takes float through the same path as a card.
    auto alsa = AlsaDevice::probe("null");
    if (!alsa)
        GTEST_SKIP() << "no ALSA null device";
    std::string uid;
    alsa->uid(uid);
    EXPECT_EQ(uid, "alsa:null");
    EXPECT_EQ(alsa->setNominalSampleRate(44100), kNoError);
    alsa->setBufferFrameSize(300);
    uint32_t frames = 0;
    alsa->bufferFrameSize(frames);
    EXPECT_GT(frames, 0u);

    Counter c;
    IOProcID id = 0;
    ASSERT_EQ(alsa->createIOProcID(&Counter::proc, &c, id), kNoError);
    ASSERT_EQ(alsa->start(id), kNoError);
    EXPECT_TRUE(waitFor([&] { return c.calls.load() > 3; }, 3000));
    EXPECT_EQ(alsa->setNominalSampleRate(48000), kIllegalOperation);
    alsa->stop(id);
    alsa->bufferFrameSize(frames);
    EXPECT_EQ(c.frames.load(), frames);
}

TEST(AlsaDevice, MissingPcmIsNoDevice)
{
    EXPECT_EQ(AlsaDevice::probe("oxb_no_such_pcm"), nullptr);
}
