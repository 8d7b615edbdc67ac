// The capture's audio chain, the session's own engine on it, and the pass: the one primitive that
// plays a signal out of the send output and records what comes back on the return input.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"

#include "RuruvavOzed/Engine/AudioDevices.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

// A channel outside the reported names falls back to its kind and a number counted from one: with
// two input names, channel 2 becomes "Input 3".
std::string channelName(const std::vector<std::string>& names, int channel, const char* kind)
{
    if (channel >= 0 && channel < int(names.size()))
        return names[size_t(channel)];
    return std::string(kind) + " " + std::to_string(channel + 1);
}

// Removes the pass's temporary recording however the pass ends.
struct TemporaryFile {
    std::filesystem::path url;
    // The error code overload keeps the destructor from throwing when the file was never created,
    // as when a pass fails before recording begins.
    ~TemporaryFile()
    {
        std::error_code ignored;
        std::filesystem::remove(url, ignored);
    }
};

} // namespace

// Moves the form's interface and channels into the capture's state, opens the engine on them and
// saves. On false the reason is in the message, but a failure to open comes after the state has
// taken the new chain.
bool CaptureSession::openChain()
{
    const auto chosen = device();
    if (!chosen || !state) {
        message = "Pick an interface with inputs and outputs.";
        publish();
        return false;
    }
    const auto& old = state->chain;
    // Runs already on disk hold the old rate, so a locked capture refuses another one and the form
    // goes back to the rate it was started at.
    if (isLocked() && sampleRate != old.sampleRate) {
        message = "This capture was started at " + std::to_string(old.sampleRate) + " Hz; its files cannot change rate.";
        sampleRate = old.sampleRate;
        publish();
        return false;
    }
    // The buffer size is carried over from the old chain, so this comparison cannot differ by it;
    // open() compares the size the engine really runs at.
    const CaptureChain chain = chainOn(*chosen, sampleRate, old.bufferFrames);
    if (chain != old)
        calibratedNow = false;
    state->chain = chain;
    state->pedal.mode = mode;
    try {
        open();
    } catch (const std::exception& error) {
        message = error.what();
        publish();
        return false;
    }
    return save();
}

CaptureChain CaptureSession::chainOn(const AudioDeviceInfo& chosen, int rate, int64_t bufferFrames) const
{
    CaptureChain chain;
    chain.interface = chosen.name;
    chain.deviceUID = chosen.uid;
    chain.sampleRate = rate;
    chain.bufferFrames = bufferFrames;
    chain.output = output;
    chain.outputName = channelName(chosen.outputNames, output, "Output");
    chain.input = input;
    chain.inputName = channelName(chosen.inputNames, input, "Input");
    chain.monitorOutput = monitorOutput;
    return chain;
}

// The guitar and its position can change only until the first run is recorded. After that the
// form's values are ignored and the answer is true without a save.
bool CaptureSession::keepGuitar()
{
    if (!state)
        return false;
    if (!state->runs.empty())
        return true;
    const auto trimmed = CapturePedal::trimmed(guitarName);
    state->guitarID = trimmed.empty() ? "my-guitar" : CapturePedal::slug(trimmed);
    state->pos = pos;
    return save();
}

void CaptureSession::open()
{
    if (!state)
        throw CaptureError::noDevice();
    // The engine works on a copy, so a throw leaves the state's chain as it was. When the engine
    // opened at another rate or buffer, the state and form take the real values, and the
    // calibration no longer counts as current.
    auto chain = state->chain;
    if (openEngine(chain, isLocked())) {
        state->chain = chain;
        sampleRate = chain.sampleRate;
        calibratedNow = false;
        publish();
    }
}

// Returns true when the engine runs at a rate or buffer other than the chain's, after writing the
// real values into the chain. A caller that must keep its chain passes a copy.
bool CaptureSession::openEngine(CaptureChain& chain, bool locked)
{
    const auto found = AudioDevices::find(chain.deviceUID);
    if (!found)
        throw CaptureError::noDevice();
    const auto& range = found->bufferRange;
    int64_t buffer = found->bufferFrames;
    // A reported buffer outside the interface's own range is replaced by 256 frames brought into
    // it: a range of 512 to 2048 gives 512. The inner max keeps the upper bound from falling below
    // the lower one, which std::clamp does not allow.
    if (buffer < range.lowerBound || buffer > range.upperBound)
        buffer = std::clamp<int64_t>(256, range.lowerBound, std::max(range.lowerBound, range.upperBound));
    int rate = chain.sampleRate;
    // When host names this same interface, its rate and buffer replace the wanted ones. A locked
    // chain cannot follow to another rate, so it throws instead.
    if (host && host->uid == found->uid) {
        if (host->rate != chain.sampleRate && locked)
            throw CaptureError::rate(chain.sampleRate, host->rate);
        rate = host->rate;
        buffer = host->buffer;
    }
    // The engine is reopened only when the interface, rate or buffer differs, so passes in a row
    // on one chain keep it open.
    const bool same = engine_->isOpen() && engine_->device() && engine_->device()->uid == found->uid
                   && int(engine_->sampleRate()) == rate && engine_->bufferFrames() == buffer;
    if (!same) {
        engine_->close();
        engine_->open(found->id, rate, buffer);
    }
    const int openRate = int(engine_->sampleRate());
    const int openBuffer = engine_->bufferFrames();
    if (openRate == chain.sampleRate && openBuffer == chain.bufferFrames)
        return false;
    chain.sampleRate = openRate;
    chain.bufferFrames = openBuffer;
    return true;
}

// Reports the position about every 40 ms until it reaches the end or the callback returns true.
// The callback runs before the end is tested, so it sees the final position too.
QCoro::Task<> CaptureSession::follow(int64_t end, std::function<bool(int64_t)> each)
{
    const auto token = task_;
    double lastMoved = clock.now();
    // No real position is -1, so the first reading counts as movement and starts the two seconds
    // afresh, even at position 0.
    int64_t lastPosition = -1;
    // A job that resumes late can find the interface already past the end: it still reports where it is once.
    if (const int64_t p = engine_->position(); p >= end) {
        each(p);
        co_return;
    }
    // One reading of the position a round, both reported and tested against the end: reading it again
    // for the test could find the end passed after a report short of it, and the last report would
    // never reach the end.
    for (;;) {
        auto pause = clock.sleep(0.04, token);
        co_await pause;
        const int64_t p = engine_->position();
        if (p == lastPosition) {
            if (clock.now() - lastMoved > 2.0)
                throw CaptureError::stalled();
        } else {
            lastPosition = p;
            lastMoved = clock.now();
        }
        if (each(p) || p >= end)
            break;
    }
}

// Plays and records in a fixed order: open the engine, stop it, set track and click, record,
// follow, stop, then read the file. A given chain is used without touching the state's chain;
// otherwise open() may update that first.
QCoro::Task<CaptureSession::PassResult> CaptureSession::pass(std::string label, std::optional<std::vector<float>> audio,
                                                             std::optional<TempoGrid> click, int64_t frames,
                                                             std::optional<CaptureChain> chainArgument,
                                                             std::optional<int64_t> latencyArgument,
                                                             std::function<bool(int64_t)> tick)
{
    if (!chainArgument && !state)
        throw CaptureError::noDevice();
    if (songIsPlaying && songIsPlaying())
        throw CaptureError::songIsPlaying();
    if (const auto host = rack.lock(); host && host->isMonitoring())
        host->stopMonitoring();
    if (chainArgument) {
        auto copy = *chainArgument;
        openEngine(copy, true);
    } else {
        open();
    }
    const CaptureChain chain = chainArgument ? *chainArgument : state->chain;

    engine_->stop();
    // A pass without audio still sets the track, to nothing, so that the signal of an earlier pass
    // does not stay on it.
    engine_->setTrackAudio(0, audio ? *audio : std::vector<float>{});
    engine_->setTrackGain(0, 1.0);
    engine_->setMusicOutput(chain.output);
    if (click) {
        engine_->setGrid(*click);
        engine_->setClick(true, 0.5, chain.monitorOutput);
    } else {
        engine_->setClick(false, 0, chain.monitorOutput);
    }

    TemporaryFile recording{std::filesystem::temp_directory_path()
                            / ("oxbane-studio-capture-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()
                               + ".wav")};
    // What comes back is late, so recording runs on after the signal. At 48000 Hz a latency of
    // 2000 gives 16384 + 12000 = 28384 extra frames, and one of 20000 gives 32000. Without audio
    // there is no tail.
    int64_t tail = 0;
    if (audio) {
        const int64_t loop = latencyArgument ? *latencyArgument : state && state->calibration ? state->calibration->latencySamples : 0;
        tail = std::max<int64_t>(16384, loop) + int64_t(engine_->sampleRate()) / 4;
    }
    const int64_t total = frames + tail;

    RecordTarget target;
    target.input = chain.input;
    target.url = recording.url;
    engine_->record(0, 0, {target});

    activity = Activity::playing(label);
    progress = 0;
    publish();
    auto following = follow(total, [&](int64_t p) {
        // Progress is measured against the signal without its tail, so it reaches 1 when the tail
        // begins and is held there. The max avoids dividing by zero frames.
        progress = std::min(1.0, double(p) / double(std::max<int64_t>(frames, 1)));
        liveLevel = engine_->inputPeak(chain.input);
        if (click)
            bar = click->barIndex(p);
        // The caller's tick first, so what it derives from this position is published with it.
        const bool enough = tick && tick(p);
        publish();
        return enough;
    });
    co_await following;
    const auto files = engine_->stop();

    activity = Activity::working("Reading " + label);
    publish();
    // The worker gets its own copy of the path. The temporary file itself stays until this
    // coroutine ends, which is after the reading has been awaited.
    const auto url = recording.url;
    auto reading = background([url] {
        auto contents = WAVFile::read(url);
        return contents.channels.empty() ? std::vector<float>{} : std::move(contents.channels.front());
    });
    PassResult result;
    result.samples = co_await reading;
    result.dropouts = files.empty() ? 0 : int64_t(files.front().dropouts);
    co_return result;
}

} // namespace OxbaneStudio
