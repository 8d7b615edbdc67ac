// Two short jobs on the interface that record no capture file: playing a recorded file back on the
// monitor output, and checking that the send reaches the return before calibrating.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"

#include "RuruvavOzed/Capture/CaptureCalibration.h"
#include "RuruvavOzed/Song/WAVFile.h"

namespace OxbaneStudio {

using namespace RuruvavOzed;

void CaptureSession::listen(const std::filesystem::path& url, const std::string& label,
                            const std::optional<CaptureChain>& chain)
{
    start([this, url, label, chain] { return listenJob(url, label, chain); });
}

QCoro::Task<> CaptureSession::listenJob(std::filesystem::path url, std::string label, std::optional<CaptureChain> given)
{
    auto reading = background([url] {
        auto contents = WAVFile::read(url);
        return contents.channels.empty() ? std::vector<float>{} : std::move(contents.channels.front());
    });
    const auto samples = co_await reading;
    if (!given && !state)
        throw CaptureError::noDevice();
    if (songIsPlaying && songIsPlaying())
        throw CaptureError::songIsPlaying();
    if (given) {
        auto copy = *given;
        openEngine(copy, true);
    } else {
        open();
    }
    const CaptureChain chain = given ? *given : state->chain;
    const auto length = int64_t(samples.size());

    engine_->stop();
    engine_->setTrackAudio(0, samples);
    engine_->setTrackGain(0, 1.0);
    engine_->setMusicOutput(chain.monitorOutput);
    engine_->setClick(false, 0, chain.monitorOutput);
    engine_->play(0);
    activity = Activity::playing("Listening — " + label);
    listening = url;
    publish();

    // Like a pass, an interface that stops moving for over two seconds ends the wait.
    auto following = follow(length, [this, length](int64_t p) {
        // An empty file has nothing to play, so nothing to show as played.
        progress = length == 0 ? 0.0 : std::min(1.0, double(p) / double(length));
        publish();
        return false;
    });
    co_await following;
}

void CaptureSession::checkSend()
{
    // The tone goes out on the channels chosen now: the capture and its chain are brought up to
    // date from the form first, as going on from the wire step would.
    if (activity.isBusy() || !begin() || !openChain())
        return;
    sendCheck.reset();
    start([this] { return checkSendJob(); });
}

QCoro::Task<> CaptureSession::checkSendJob()
{
    if (!state)
        throw CaptureError::noDevice();
    const int rate = state->chain.sampleRate;
    const auto tone = CaptureSignals::tone(1000, CaptureCalibration::targetDBFS, 2, rate);
    auto checking = pass("the send check", tone, std::nullopt, int64_t(tone.size()), std::nullopt, std::nullopt, {});
    const auto returned = co_await checking;
    const size_t n = std::min(returned.samples.size(), tone.size());
    const auto level = CaptureCalibration::read(returned.samples.data(), n, rate, 1000);
    sendCheck = level.toneDBFS;
    if (level.toneDBFS < CaptureCalibration::sendFloorDBFS)
        message = "Nothing came back from " + (state ? state->chain.outputName : std::string("the send"))
                + ". Check the two cables and that the pedal is switched off, or pick another output: on some "
                  "interfaces only the first pair carries the computer's playback.";
    publish();
}

} // namespace OxbaneStudio
