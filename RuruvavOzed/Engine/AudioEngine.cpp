#include "RuruvavOzed/Engine/AudioEngine.h"

#include "RuruvavOzed/Engine/AudioDevices.h"
#include "RuruvavOzed/Engine/EngineError.h"

#include "Platform/Audio/ServerCalls.h"
#include "Platform/Process/HandedOver.h"
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/record/te_record_bank.h"

#include <QObject>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace RuruvavOzed {

namespace {

// How long a take's finish waits for the cycle after its last one, where the device tells only
// then of a place lost just before it (a JACK server): a few periods of a busy server.
constexpr auto lastPlaceWait = std::chrono::milliseconds(100);

// Callers pass indexes and positions the kernel holds in 32 bits; anything wider is a caller's bug.
int32_t narrow(int64_t value)
{
    assert(value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max());
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

DiskWriter::RingAccess ringsOf(te_engine* e)
{
    DiskWriter::RingAccess access;
    access.source = e;
    access.read = [](void* s, int32_t ring, float* destination, uint32_t max) {
        return te_ring_read(static_cast<te_engine*>(s), ring, destination, max);
    };
    access.overflows = [](void* s, int32_t ring) { return te_ring_overflows(static_cast<te_engine*>(s), ring); };
    return access;
}

template <class Audio>
const float* dataOrNull(const Audio& samples)
{
    return !samples || samples->empty() ? nullptr : samples->data();
}

template <class Audio>
int64_t sizeOf(const Audio& samples)
{
    return samples ? int64_t(samples->size()) : 0;
}

} // namespace

// What the owner and the device threads share; it stays while any holds it, so a thread still held
// by a server at the quit never reaches an engine that went.
struct AudioEngine::DeviceJobs {
    std::mutex mutex;
    std::condition_variable moved;
    uint64_t newest = 0;   // the number of the newest job given
    uint64_t finished = 0; // the newest job that has ended
    int running = 0;     // device threads on their way
    // The engine went while a job moved the device: the kernel is left to the threads, which close
    // its device (see `left`).
    bool abandoned = false;
    // The engine and its kernel went while no job moved the device: the jobs still on their way do
    // nothing more.
    bool ended = false;
    // Held while a job opens or closes the kernel's device, taken before `mutex`.
    std::mutex kernel;

    // The kernel and the audio its cycles may read, ended together: the kernel first, so that no
    // cycle runs once the audio goes.
    struct Kernel {
        te_engine* e = nullptr;
        std::array<Held, tracks> buffers;
        std::vector<std::pair<int, Held>> retired;
        std::vector<std::shared_ptr<const TrackRing>> fading; // the old sides of crossfades
        Kernel() = default;
        Kernel(const Kernel&) = delete;
        Kernel& operator=(const Kernel&) = delete;
        ~Kernel() { te_destroy(e); }
    };
    // What an engine that went left to the threads: the last one to let go ends it, once it has
    // closed the device.
    std::unique_ptr<Kernel> left;
};

// A job's right to move the device: the kernel's, while it is still the newest job.
struct AudioEngine::DeviceSide::Claim {
    std::unique_lock<std::mutex> kernel;

    explicit Claim(const DeviceSide& side) : kernel(side.jobs_->kernel)
    {
        std::lock_guard lock(side.jobs_->mutex);
        if (side.jobs_->abandoned || side.jobs_->ended || side.jobs_->newest != side.number_)
            throw std::runtime_error("a newer device job was given");
    }
};

AudioEngine::AudioEngine()
    : e_(te_create()), jobs_(std::make_shared<DeviceJobs>()), jobAnswers_(std::make_unique<QObject>())
{
    // Without its kernel the studio cannot do anything at all.
    if (!e_)
        std::abort();
    if (te_rings_locked(e_) < TE_RECORD_RINGS)
        lockRefusals_.refused();
    reader_ = std::make_unique<RingReader>(e_);
}

std::vector<std::string> AudioEngine::lockRefusals()
{
    // A device's or a plug-in's code locked since the engine was made may have found no room but
    // the farthest rings'.
    if (te_rings_locked(e_) < TE_RECORD_RINGS)
        lockRefusals_.refused();
    return lockRefusals_.told();
}

AudioEngine::~AudioEngine()
{
    bool held = false;
    {
        // A job that waits for a server before it moves the device (a scan) finds the engine gone
        // and moves nothing; one held by a server while it moves the device holds the kernel: the
        // threads then close the device once they are let go, and the last of them ends the kernel.
        std::unique_lock kernel(jobs_->kernel, std::try_to_lock);
        std::lock_guard lock(jobs_->mutex);
        held = !kernel.owns_lock();
        (held ? jobs_->abandoned : jobs_->ended) = true;
    }
    // Nothing of the engine's is told any more.
    jobAnswers_.reset();
    // The disk thread, a take's last drain and the ring reader read the kernel's rings: they end
    // here, on this side of the kernel's end, whoever ends it.
    if (disk_) {
        te_stop(e_);
        te_wait_cycles_ended(e_, te_cycles_begun(e_));
        disk_->finish();
        disk_.reset();
    }
    if (stopped_)
        stopped_->finish();
    auto kernel = std::make_unique<DeviceJobs::Kernel>();
    kernel->fading = reader_->takeRetired();
    reader_.reset();
    kernel->e = e_;
    kernel->buffers = std::move(buffers_);
    kernel->retired = std::move(retired_);
    std::lock_guard lock(jobs_->mutex);
    // A server that never answers holds its job for ever: the quit does not wait for it.
    if (held && jobs_->running > 0)
        jobs_->left = std::move(kernel);
    // Else no cycle can read the audio any more once the kernel has gone, here.
}

bool AudioEngine::isOpen() const { return !changingDevice() && te_is_open(e_) != 0; }
double AudioEngine::sampleRate() const { return te_sample_rate(e_); }
int AudioEngine::bufferFrames() const { return int(te_buffer_frames(e_)); }
bool AudioEngine::isPlaying() const { return te_is_playing(e_) != 0; }
int64_t AudioEngine::position() const { return te_position(e_); }
int64_t AudioEngine::ioOffset() const { return te_io_offset(e_); }
uint64_t AudioEngine::xruns() const { return te_xruns(e_); }
uint64_t AudioEngine::dropouts() const { return te_dropouts(e_); }
uint64_t AudioEngine::lateSwaps()
{
    const uint64_t late = te_late_swaps(e_);
    return late - std::exchange(lateSwapsTold_, late);
}

std::vector<AudioEngine::ReadFailure> AudioEngine::readFailures()
{
    std::vector<ReadFailure> said;
    for (const RingReader::Failure& failure : reader_->failures()) {
        ReadFailure one{-1, std::strerror(failure.error)};
        if (const auto file = failure.file.lock())
            for (int track = 0; track < tracks; ++track)
                if (const auto& ring = buffers_[size_t(track)].ring; ring && ring->file() == file)
                    one.track = track;
        said.push_back(std::move(one));
    }
    return said;
}
float AudioEngine::drumBusReduction() const { return changingDevice() ? 0.0f : te_drums_reduction(e_); }
float AudioEngine::masterReduction() const { return changingDevice() ? 0.0f : te_master_reduction(e_); }

AudioEngine::MeterLoudness AudioEngine::meterLoudness() const
{
    return {te_meter_momentary(e_), te_meter_short_term(e_), te_meter_integrated(e_)};
}

void AudioEngine::open(uint32_t deviceID, double sampleRate, int64_t bufferFrames)
{
    // The kernel is the device thread's while a job runs: an open then goes through changeDevice.
    assert(!changingDevice());
    DeviceSide side(e_, jobs_, given_);
    try {
        side.open(deviceID, sampleRate, bufferFrames);
    } catch (...) {
        if (side.moved_)
            device_.reset();
        throw;
    }
    device_ = side.opened_;
    fitRings();
}

void AudioEngine::close()
{
    if (changingDevice()) {
        changeDevice([](DeviceSide& side) -> Landing {
            side.close();
            return {};
        }, true);
        return;
    }
    stop();
    te_close(e_);
    device_.reset();
}

AudioDeviceInfo AudioEngine::DeviceSide::open(uint32_t deviceID, double sampleRate, int64_t bufferFrames)
{
    if (bufferFrames < 0 || bufferFrames > int64_t(std::numeric_limits<uint32_t>::max()))
        throw std::out_of_range("buffer frames out of range");
    const Claim claim(*this);
    moved_ = true;
    opened_.reset();
    if (const int32_t status = te_open(e_, deviceID, uint32_t(bufferFrames), sampleRate); status != 0)
        throw EngineError::open(status);
    opened_ = AudioDevices::info(deviceID);
    return *opened_;
}

void AudioEngine::DeviceSide::close()
{
    const Claim claim(*this);
    moved_ = true;
    opened_.reset();
    te_close(e_);
}

void AudioEngine::changeDevice(DeviceJob job, bool elsewhere)
{
    // A take under way ends as a close ends it, before the kernel is the device thread's.
    if (!changingDevice() && (isPlaying() || disk_))
        stop();
    if (!changingDevice())
        deviceBefore_ = device_;
    const uint64_t number = ++given_;
    device_.reset();
    std::unique_lock lock(jobs_->mutex);
    jobs_->newest = number;
    if (!elsewhere && jobs_->running == 0) {
        lock.unlock();
        DeviceSide side(e_, jobs_, number);
        const Landing landing = job(side);
        {
            std::lock_guard done(jobs_->mutex);
            jobs_->finished = std::max(jobs_->finished, number);
        }
        landDevice(number, side, landing);
        return;
    }
    ++jobs_->running;
    lock.unlock();
    std::thread([this, jobs = jobs_, e = e_, answers = jobAnswers_.get(), job = std::move(job), number] {
        pthread_setname_np(pthread_self(), "oxb-device"); // the song's device opens and closes
        DeviceSide side(e, jobs, number);
        Landing landing;
        try {
            // A server that keeps the job's open (its client's activation) unanswered holds the kernel
            // only until a newer job is given: this one then stops waiting, and the newer one opens.
            const Platform::Audio::ServerCalls::WaitWhile newest([&jobs, number] {
                std::lock_guard lock(jobs->mutex);
                return !jobs->abandoned && !jobs->ended && jobs->newest == number;
            });
            landing = job(side);
        } catch (...) {
            // The job's own errors are its landing's; one a newer job overtook tells nothing.
        }
        std::unique_ptr<DeviceJobs::Kernel> last; // ended once the lock below is let go
        std::unique_lock lock(jobs->mutex);
        if (jobs->abandoned) {
            lock.unlock();
            {
                std::lock_guard kernel(jobs->kernel);
                te_close(e);
            }
            lock.lock();
        } else if (!jobs->ended && number == jobs->newest) {
            // Posted under the lock: the engine's end takes it before its answers go. Handed over, as
            // Qt may drop its hold of the call here once the window's thread ran it (its captures'
            // destruction then comes after that thread's reads).
            QMetaObject::invokeMethod(
                answers, Platform::Process::handedOver([this, number, side, landing] { landDevice(number, side, landing); }),
                Qt::QueuedConnection);
        }
        jobs->finished = std::max(jobs->finished, number);
        // Every thread closed the device before it let go: the last one ends what the engine left.
        if (--jobs->running == 0)
            last = std::move(jobs->left);
        jobs->moved.notify_all();
    }).detach();
}

void AudioEngine::landDevice(uint64_t number, const DeviceSide& side, const Landing& landing)
{
    if (number != given_)
        return;
    landed_ = number;
    device_ = side.moved_ ? side.opened_ : deviceBefore_;
    fitRings();
    // What a track played before the job can go now: the device's cycles have seen its successor.
    if (!retired_.empty()) {
        cyclesUnderWayEnd();
        retired_.clear();
        watchRings();
    }
    if (landing)
        landing();
}

void AudioEngine::cyclesUnderWayEnd()
{
    // A cycle that begins after the stores before this reads what they stored; one begun before may
    // still read what they replaced, until it ends. A cycle under way ends within its own work,
    // whatever its server does next: a server that stopped answering starts no cycle, and this
    // returns at once, where waiting for cycles to come would wait for the server. The count itself
    // orders the stores before it (te_engine.h), so no fence stands before it.
    te_wait_cycles_ended(e_, te_cycles_begun(e_));
}

bool AudioEngine::settleDevice(std::chrono::milliseconds limit)
{
    std::unique_lock lock(jobs_->mutex);
    // Once the newest job has ended, one given before it and still held by a server never moves the
    // device: the quit does not wait for it.
    return jobs_->moved.wait_for(lock, limit, [&] { return jobs_->running == 0 || jobs_->finished >= jobs_->newest; });
}

void AudioEngine::play(int64_t from)
{
    if (!isOpen())
        throw EngineError::notOpen();
    // The reader fills the start's landing; the transport waits there for it (te_engine.h).
    reader_->hold({from});
    // The cycles take the start up when they come: a server that stopped answering starts it once
    // it goes on, and the window never waits for it.
    te_play(e_, from, 0, 0);
}

void AudioEngine::seek(int64_t to)
{
    if (!isOpen())
        return;
    reader_->hold({to});
    te_seek(e_, to);
}

std::vector<RecordedFile> AudioEngine::stop()
{
    const std::shared_ptr<Stopped> stopped = handOver();
    return stopped ? stopped->finish() : std::vector<RecordedFile>{};
}

std::shared_ptr<AudioEngine::Stopped> AudioEngine::handOver()
{
    te_stop(e_);
    // The cycles that may still record: the take ends where the last of them leaves it.
    const uint64_t begun = te_cycles_begun(e_);
    // A device job stopped any take before it began, and the device may not be cycling meanwhile.
    if (changingDevice())
        return {};
    // Every cycle that begins from here on finds the transport stopped.
    cyclesUnderWayEnd();
    if (!disk_)
        return nullptr;
    stopped_ = std::make_shared<Stopped>(e_, std::move(disk_), begun);
    return stopped_;
}

AudioEngine::Stopped::Stopped(te_engine* kernel, std::unique_ptr<DiskWriter> disk, uint64_t begun)
    : e_(kernel), disk_(std::move(disk)), begun_(begun)
{
}

std::vector<RecordedFile> AudioEngine::Stopped::finish()
{
    std::unique_lock guard(lock_);
    if (started_) {
        done_.wait(guard, [this] { return finished_; });
        return files_;
    }
    started_ = true;
    guard.unlock();
    // The take is what the cycles recorded, however late the last of them ends on a busy machine:
    // once none that began before the stop runs, the rings hold their last sample, and the disk
    // thread's last drain takes it into the files. Samples a write lost count as dropouts.
    te_wait_cycles_ended(e_, begun_);
    std::vector<RecordedFile> files;
    const std::vector<DiskWriter::Finished> finished = disk_->finish();
    // A JACK server's jump shows one cycle late: the cycle after the take's last one tells of a
    // place just before it. It comes within a period of the stop, later on a busy server, and
    // never on one that stopped: waited for that long at most, on this thread (never the window's:
    // the studio finishes its takes on a thread of their own). Where it has not come by then, the
    // place the device said that last cycle owes counts (te_ring_gaps): a call that would take it
    // back is one the server gave with the last one, long come by now.
    const auto told = [&] {
        for (size_t ring = 0; ring < finished.size(); ++ring)
            if (!te_ring_told(e_, int32_t(ring)))
                return false;
        return true;
    };
    for (const auto given = std::chrono::steady_clock::now();
         !told() && std::chrono::steady_clock::now() - given < lastPlaceWait;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (size_t ring = 0; ring < finished.size(); ++ring) {
        const DiskWriter::Finished& f = finished[ring];
        // The places the device lost count only where they lie inside the take (see
        // te_bank_note_lost): a cycle lost while the count-in ran, in the compensation the file
        // drops, or after the stop misses the take nothing. A file whose write-back failed may
        // miss any of its samples on the disk: flagged too.
        const uint64_t dropouts = f.overflows + te_ring_gaps(e_, int32_t(ring)) + f.lost;
        files.push_back({f.url, f.frames, dropouts > 0 || f.error.empty() ? dropouts : 1, f.error});
    }
    disk_.reset();
    for (int32_t ring = 0; ring < int32_t(maxTargets); ++ring)
        te_set_rec_slot(e_, ring, -1);
    guard.lock();
    files_ = files;
    finished_ = true;
    done_.notify_all();
    return files;
}

bool AudioEngine::Stopped::finishedWithin(std::chrono::milliseconds limit)
{
    std::unique_lock guard(lock_);
    return done_.wait_for(guard, limit, [this] { return finished_; });
}

AudioEngine::Takes AudioEngine::createTakes(double sampleRate, const std::vector<RecordTarget>& targets)
{
    const size_t kept = std::min(targets.size(), maxTargets);
    const auto date = std::chrono::system_clock::now();
    Takes takes;
    for (size_t i = 0; i < kept; ++i) {
        const RecordTarget& t = targets[i];
        auto writer = std::make_unique<WAVWriter>(t.url, int(sampleRate), 1, t.timeReference, t.tempo, "", date, t.exclusive);
        writer->writeBehind(WAVWriter::recordingStretch);
        // The song's file that names the take is written once the take is in: the take is on the
        // disk by then, flushed on the take's own thread as it is finished.
        writer->flushAtFinish();
        takes.inputs.push_back(t.input);
        takes.files.push_back({int32_t(i), std::move(writer), t.skipFrames, 0, {}});
    }
    return takes;
}

void AudioEngine::Takes::discard()
{
    for (DiskWriter::Slot& slot : files) {
        const std::filesystem::path url = slot.writer->url();
        slot.writer.reset();
        std::error_code ignored;
        std::filesystem::remove(url, ignored);
    }
    files.clear();
    inputs.clear();
}

void AudioEngine::record(int64_t playFrom, int64_t punchAt, const std::vector<RecordTarget>& targets)
{
    if (!isOpen())
        throw EngineError::notOpen();
    // A file that cannot be created ends here, before any ring is armed.
    recordInto(playFrom, punchAt, createTakes(te_sample_rate(e_), targets));
}

void AudioEngine::recordInto(int64_t playFrom, int64_t punchAt, Takes&& takes)
{
    if (!isOpen())
        throw EngineError::notOpen();
    // A take whose transport was stopped behind the owner's back is finished too, before its
    // rings are re-armed for the new one.
    if (isPlaying() || disk_)
        stop();
    if (stopped_) {
        stopped_->finish();
        stopped_.reset();
    }
    const size_t kept = std::min(takes.inputs.size(), maxTargets);
    for (size_t ring = 0; ring < maxTargets; ++ring) {
        const int64_t skip = ring < takes.files.size() ? takes.files[ring].skip : 0;
        te_set_rec_skip(e_, int32_t(ring), uint64_t(std::max<int64_t>(0, skip)));
        te_set_rec_slot(e_, int32_t(ring), ring < kept ? takes.inputs[ring] : -1);
    }
    disk_ = std::make_unique<DiskWriter>(ringsOf(e_), std::move(takes.files));
    takes.inputs.clear();
    disk_->start();
    reader_->hold({std::min(punchAt, playFrom), punchAt});
    te_play(e_, std::min(punchAt, playFrom), 1, punchAt);
}

void AudioEngine::setGrid(const TempoGrid& grid)
{
    te_set_tempo(e_, narrow(grid.numerator), narrow(grid.denominator), grid.bpm);
}

void AudioEngine::setClick(bool on, double gain, int32_t output)
{
    te_set_click(e_, on ? 1 : 0, output, float(gain));
}

void AudioEngine::setClickSound(ClickSound sound)
{
    te_set_click_sound(e_, sound == ClickSound::drums ? 1 : 0);
}

void AudioEngine::setMusicOutput(int32_t firstChannelOfPair) { te_set_music_out(e_, firstChannelOfPair); }
void AudioEngine::setTrackGain(int32_t track, double gain) { te_set_track_gain(e_, track, float(gain)); }
void AudioEngine::setTrackPan(int32_t track, double pan) { te_set_track_pan(e_, track, float(pan)); }

void AudioEngine::setSend(int32_t track, ReturnKind kind, double level)
{
    te_set_send(e_, track, engineIndex(kind), float(level));
}

void AudioEngine::setTrackBus(int32_t track, bool drums) { te_set_track_bus(e_, track, drums ? 1 : 0); }

void AudioEngine::setTrackRides(int32_t track, RideParam param, const std::vector<RidePoint>& points)
{
    std::vector<te_ride_point> converted;
    converted.reserve(points.size());
    for (const RidePoint& p : points)
        converted.push_back({p.sample, float(p.value)});
    te_set_track_rides(e_, track, engineIndex(param), converted.empty() ? nullptr : converted.data(),
                       narrow(int64_t(converted.size())));
}

void AudioEngine::setReturn(const ReturnBus& bus)
{
    // A device job rebuilds the returns' effects for its rate meanwhile.
    if (changingDevice())
        return;
    const int32_t index = engineIndex(bus.kind);
    te_set_return_level(e_, index, float(bus.level));
    for (size_t k = 0; k < std::min<size_t>(4, bus.knobs.size()); ++k)
        te_set_return_knob(e_, index, int32_t(k), float(bus.knobs[k]));
}

void AudioEngine::setMaster(const Master& master)
{
    if (changingDevice())
        return;
    const auto values = master.engineValues();
    for (int32_t p = 0; p < 8; ++p)
        te_set_master(e_, p, values[size_t(p)]);
    te_set_master_on(e_, master.on ? 1 : 0);
}

void AudioEngine::setDrumBus(const Master& drumBus)
{
    if (changingDevice())
        return;
    const auto values = drumBus.engineValues();
    for (int32_t p = 0; p < 8; ++p)
        te_set_drums(e_, p, values[size_t(p)]);
    te_set_drums_on(e_, drumBus.on ? 1 : 0);
}

float AudioEngine::drumBusPeak(int32_t channel) { return te_drums_peak(e_, channel); }
float AudioEngine::masterPeak(int32_t channel) { return te_master_peak(e_, channel); }
float AudioEngine::returnPeak(ReturnKind kind) { return te_return_peak(e_, engineIndex(kind)); }
float AudioEngine::inputPeak(int32_t channel) { return te_input_peak(e_, channel); }
float AudioEngine::trackPeak(int32_t track) { return te_track_peak(e_, track); }

void AudioEngine::setTap(std::optional<int32_t> input) { te_set_tap(e_, input.value_or(-1)); }

int AudioEngine::readTap(std::vector<float>& into, int max)
{
    if (max <= 0)
        return 0;
    std::vector<float> read(static_cast<size_t>(max));
    const uint32_t n = te_tap_read(e_, read.data(), uint32_t(max));
    into.insert(into.end(), read.begin(), read.begin() + n);
    return int(n);
}

void AudioEngine::prepareHeadless(double sampleRate) { te_prepare(e_, sampleRate); }

void AudioEngine::testCycle(const float* input, uint32_t inputChannels, uint32_t frames)
{
    std::vector<float> output(size_t(frames) * 2, 0.0f);
    te_test_cycle(e_, input, input ? inputChannels : 0, output.data(), 2, frames);
}

void AudioEngine::setTrackAudio(int track, const std::vector<float>& samples)
{
    setTrackAudio(track, samples.empty() ? nullptr : std::make_shared<const std::vector<float>>(samples));
}

void AudioEngine::setTrackAudio(int track, TrackAudio samples) { setHeld(track, Held{std::move(samples), nullptr}); }

void AudioEngine::setTrackFile(int track, TrackFile file) { setHeld(track, Held{nullptr, ringFor(std::move(file))}); }

std::shared_ptr<const TrackRing> AudioEngine::ringFor(TrackFile file)
{
    if (!file || file->empty())
        return nullptr;
    try {
        auto ring = std::make_shared<const TrackRing>(std::move(file), RingReader::ringBlocks(te_sample_rate(e_)));
        if (!ring->locked())
            lockRefusals_.refused();
        return ring;
    } catch (const std::bad_alloc&) {
        // No memory for the ring: the track plays nothing rather than the studio ending.
        return nullptr;
    }
}

void AudioEngine::setHeld(int track, Held held)
{
    if (track < 0 || track >= tracks)
        return;
    if (isPlaying())
        stop();
    // The reader starts on the new ring before the kernel may read it.
    if (held.ring)
        watchRings(held.ring);
    if (held.ring)
        te_set_track_ring(e_, track, held.ring->ring());
    else
        te_set_track_buffer(e_, track, dataOrNull(held.heap), sizeOf(held.heap));
    Held old = std::exchange(buffers_[size_t(track)], std::move(held));
    if (changingDevice()) {
        // A device the job opens may cycle once before it takes up the new audio: the old goes
        // when the job lands.
        if (sizeOf(old.heap) > 0 || old.ring)
            retired_.emplace_back(track, std::move(old));
        watchRings();
        return;
    }
    watchRings();
    // The old sides of crossfades the reader holds go too: once the cycles under way end, the
    // slots play only what they were set to.
    std::vector<std::shared_ptr<const TrackRing>> fading = reader_->takeRetired();
    if (sizeOf(old.heap) > 0 || old.ring) {
        cyclesUnderWayEnd();
        old = {};
    } else if (retired_.empty() && fading.empty()) {
        return;
    } else {
        cyclesUnderWayEnd();
    }
    retired_.clear();
    watchRings();
}

bool AudioEngine::swapTrackAudio(int track, const std::vector<float>& samples, int64_t fadeFrames)
{
    return swapTrackAudio(track, samples.empty() ? nullptr : std::make_shared<const std::vector<float>>(samples), fadeFrames);
}

bool AudioEngine::swapTrackAudio(int track, TrackAudio samples, int64_t fadeFrames)
{
    return swapHeld(track, Held{std::move(samples), nullptr}, fadeFrames);
}

bool AudioEngine::swapTrackFile(int track, TrackFile file, int64_t fadeFrames)
{
    // A swap the kernel would refuse makes no ring: the retries on a busy track cost nothing.
    if (track >= 0 && track < tracks && isOpen() && isPlaying()) {
        releaseRetired();
        if (te_track_swap_busy(e_, track))
            return false;
    }
    return swapHeld(track, Held{nullptr, ringFor(std::move(file))}, fadeFrames);
}

bool AudioEngine::swapHeld(int track, Held held, int64_t fadeFrames)
{
    if (track < 0 || track >= tracks)
        return false;
    if (!isOpen() || !isPlaying()) {
        setHeld(track, std::move(held));
        return true;
    }
    releaseRetired();
    if (te_track_swap_busy(e_, track))
        return false;
    const int32_t fade = int32_t(std::clamp<int64_t>(fadeFrames, 0, std::numeric_limits<int32_t>::max()));
    // The reader fills the new ring around the playhead; the kernel takes the swap up once it
    // holds the fade's stretch, the old audio playing on meanwhile (te_engine.h).
    if (held.ring)
        watchRings(held.ring);
    const int32_t swapped = held.ring ? te_swap_track_ring(e_, track, held.ring->ring(), fade)
                                      : te_swap_track_buffer(e_, track, dataOrNull(held.heap), sizeOf(held.heap), fade);
    if (!swapped) {
        // Nothing will play the refused ring: the reader lets it go now.
        if (held.ring)
            watchRings();
        return false;
    }
    Held old = std::exchange(buffers_[size_t(track)], std::move(held));
    // The old ring is the reader's from here: it fills it while the fade may read it and lets it
    // go, with its file, as the fade ends. A buffer waits here for the next look.
    if (old.ring)
        reader_->retire(track, std::move(old.ring));
    else if (sizeOf(old.heap) > 0)
        retired_.emplace_back(track, std::move(old));
    watchRings();
    return true;
}

void AudioEngine::watchRings(const std::shared_ptr<const TrackRing>& coming)
{
    std::vector<std::shared_ptr<const TrackRing>> rings;
    if (coming)
        rings.push_back(coming);
    for (const Held& held : buffers_)
        if (held.ring)
            rings.push_back(held.ring);
    for (const auto& [track, held] : retired_)
        if (held.ring)
            rings.push_back(held.ring);
    reader_->watch(std::move(rings));
}

void AudioEngine::fitRings()
{
    // A device just opened or moved is stopped; one a job still holds is fitted when it lands.
    if (isPlaying() || changingDevice())
        return;
    const std::int32_t blocks = RingReader::ringBlocks(te_sample_rate(e_));
    bool remade = false;
    for (int track = 0; track < tracks; ++track) {
        Held& held = buffers_[size_t(track)];
        if (!held.ring || te_play_ring_blocks(held.ring->ring()) == blocks)
            continue;
        std::shared_ptr<const TrackRing> fitted = ringFor(held.ring->file());
        if (!fitted)
            continue; // no memory for a larger ring: the one it has plays on
        // The reader starts on the new ring before the kernel may read it; the old one goes once
        // the cycles have seen the change.
        watchRings(fitted);
        te_set_track_ring(e_, track, fitted->ring());
        retired_.emplace_back(track, std::exchange(held, Held{nullptr, std::move(fitted)}));
        remade = true;
    }
    if (!remade)
        return;
    watchRings();
    cyclesUnderWayEnd();
    retired_.clear();
    watchRings();
}

void AudioEngine::releaseRetired()
{
    // The kernel reads the old half of a slot only while it crossfades and clears busy after the
    // fade's last frame, so a buffer whose track is no longer busy can go.
    if (std::erase_if(retired_, [this](const auto& entry) { return te_track_swap_busy(e_, entry.first) == 0; }) > 0)
        watchRings();
}

} // namespace RuruvavOzed
