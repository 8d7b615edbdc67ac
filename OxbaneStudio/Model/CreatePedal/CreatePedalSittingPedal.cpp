// The commands of a sitting that work on one pedal: its run of the pass and the test signals as
// the player set it, the tone once more, the fit, and its card on the board.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Capture/CaptureAligner.h"
#include "RuruvavOzed/Capture/CaptureCalibration.h"
#include "RuruvavOzed/Capture/CaptureSignal.h"
#include "RuruvavOzed/Fitting/PedalProfile.h"
#include "RuruvavOzed/Sitting/SittingFitter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaObject>

namespace OxbaneStudio {

using namespace RuruvavOzed;
using Event = Sitting::Event;

namespace {

constexpr int runParts = int(CaptureSignalInfo::reampSet.size()) + 1;

} // namespace

QCoro::Task<Event> CaptureSession::recordSittingRun(SittingNight work, int number)
{
    if (!sittingPass)
        throw CaptureError::noKeeper();
    const std::vector<float> passAudio = *sittingPass;
    const int rate = work.rate();
    const int64_t loop = work.latency();
    const CaptureChain chain = work.record.chain;
    const std::string pedal = "pedal " + std::to_string(number);

    SittingCard card;
    if (const auto it = sittingCards.find(number); it != sittingCards.end()) {
        card = it->second;
        card.state.redo(SittingNight::runName);
        // Its sounds are recorded again: those read before are no longer the card's.
        cardSounds_.erase({number, card.folder.pedalID});
    } else {
        const std::string name = Sitting::cardName(number, QDateTime::currentDateTime());
        auto beginning = background([work, number, name, passAudio] { return work.beginPedal(number, name, passAudio, "black"); });
        auto begun = co_await beginning;
        checkpoint();
        card = SittingCard{begun.first, begun.second};
    }
    sittingCards.insert_or_assign(number, card);

    std::vector<std::string> flags;
    part = {1, runParts};
    auto playing = pass(pedal + " \u2014 the pass", passAudio, std::nullopt, int64_t(passAudio.size()), chain, loop, {});
    const auto passReturn = co_await playing;
    passReturn.judge("the pass", flags);

    std::vector<std::pair<CaptureSignal, std::vector<float>>> tests;
    for (size_t i = 0; i < CaptureSignalInfo::reampSet.size(); ++i) {
        const CaptureSignal signal = CaptureSignalInfo::reampSet[i];
        part = {int(i) + 2, runParts};
        publish();
        auto rendering = background([signal, rate] { return make(signal, rate); });
        const auto audio = co_await rendering;
        const std::string title(RuruvavOzed::title(signal));
        auto testPass = pass(pedal + " \u2014 " + title, audio, std::nullopt, int64_t(audio.size()), chain, loop, {});
        const auto returned = co_await testPass;
        returned.judge(title, flags);
        tests.emplace_back(signal, CaptureAligner::shift(returned.samples, loop, int64_t(audio.size())));
    }

    activity = Activity::working("Writing pedal " + std::to_string(number));
    publish();
    const auto aligned = CaptureAligner::shift(passReturn.samples, loop, int64_t(passAudio.size()));
    std::optional<std::string> flag;
    for (const auto& f : flags)
        flag = flag ? *flag + "; " + f : f;
    auto storing = background([work, card, aligned, tests, flag]() mutable {
        work.storeRun(card.folder, card.state, aligned, tests, flag);
        return card.state;
    });
    card.state = co_await storing;
    checkpoint();
    sittingCards.insert_or_assign(number, card);
    co_return Event::runRecorded(flag);
}

QCoro::Task<Event> CaptureSession::loopCheck(SittingNight work, int number)
{
    const int rate = work.rate();
    const int64_t loop = work.latency();
    const auto tone = CaptureSignals::tone(1000, CaptureCalibration::targetDBFS, 2, rate);
    auto playing = pass("pedal " + std::to_string(number) + " \u2014 the tone once more", tone, std::nullopt,
                        int64_t(tone.size()), work.record.chain, loop, {});
    const auto returned = co_await playing;
    const auto aligned = CaptureAligner::shift(returned.samples, loop, int64_t(tone.size()));
    co_return Event::loopChecked(CaptureCalibration::read(aligned.data(), aligned.size(), rate, 1000).toneDBFS);
}

QCoro::Task<Event> CaptureSession::fitSittingPedal(int number)
{
    const auto it = sittingCards.find(number);
    if (it == sittingCards.end())
        throw CaptureError::noKeeper();
    const SittingCard card = it->second;
    const std::string n = std::to_string(number);
    activity = Activity::working("Fitting pedal " + n);
    fitStep = "Reading the capture";
    publish();

    // The fitter speaks from its own thread; the step reaches the session on the main thread,
    // and only while the session is there.
    const std::weak_ptr<bool> alive = alive_;
    PedalFitter::Progress told = [this, alive](const std::string& step) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), Platform::Process::handedOver([this, alive, step] {
            const auto living = alive.lock();
            if (!living || !*living)
                return;
            fitStep = step;
            if (!fitStep.empty())
                fitStep[0] = char(std::toupper(static_cast<unsigned char>(fitStep[0])));
            publish();
        }));
    };
    const VornAPIKit::CancellationToken token = task_;
    const PedalFitter::Stop stop = [token] { return token.isCancelled(); };
    const int evaluations = sittingEvaluations;
    std::optional<SittingFitter::Outcome> outcome;
    std::optional<std::string> failure;
    try {
        auto fitting = background([card, evaluations, told, stop] {
            return SittingFitter::fit(card.folder, card.state, evaluations, told, stop);
        });
        outcome = co_await fitting;
    } catch (const PedalFitStopped&) {
        throw VornAPIKit::CancelledError();
    } catch (const std::exception& error) {
        failure = AtomicFile::inWords(error);
    }
    checkpoint();
    fitStep.clear();
    if (failure) {
        message = "Pedal " + n + " could not be fitted: " + *failure + " \u2014 kept as captured, no model.";
        co_return Event::fitFailed(*failure);
    }
    if (outcome->reason)
        message = "Pedal " + n + ": " + *outcome->reason + " \u2014 kept as captured, no model.";
    co_return Event::fitted(outcome->isModel(), outcome->error);
}

QCoro::Task<Event> CaptureSession::writeCard(SittingNight work, int number)
{
    const auto it = sittingCards.find(number);
    if (it == sittingCards.end() || !sitting)
        throw CaptureError::noKeeper();
    const auto heard = std::find_if(sitting->pedals.begin(), sitting->pedals.end(),
                                    [number](const SittingPedal& p) { return p.number == number; });
    if (heard == sitting->pedals.end())
        throw CaptureError::noKeeper();
    const SittingPedal pedal = *heard;
    SittingCard card = it->second;
    if (card.state.sitting) {
        card.state.sitting->fitted = pedal.fitted;
        card.state.sitting->fitError = pedal.fitError;
    }
    card.state.registered = true;

    activity = Activity::working("Writing the card for pedal " + std::to_string(number));
    publish();
    auto writing = background([card] {
        card.folder.writeAllManifests(card.state);
        card.state.save(card.folder);
    });
    co_await writing;
    checkpoint();
    sittingCards.insert_or_assign(number, card);

    if (const auto host = rack.lock()) {
        const auto registry = host->registry();
        const auto registered = std::find_if(registry.pedals.begin(), registry.pedals.end(), [&card](const Pedal& p) {
            return p.capture && p.capture->pedalID() == card.folder.pedalID;
        });
        const QUuid id = registered != registry.pedals.end() ? registered->id
                                                               : registerOnBoard(*host, card.folder, card.state.pedal).id;
        if (pedal.fitted == true) {
            // The profile and the unit file's subtype are read off the window's thread.
            auto reading = background([root = card.folder.root] {
                return std::pair{PedalProfile::load(root), ProfilePedals::storedSubtype(root)};
            });
            const auto [profile, stored] = co_await reading;
            checkpoint();
            if (const auto again = rack.lock(); again && profile)
                again->attachProfile(id, *profile, stored);
        }
    }

    SittingRecord::Card written;
    written.number = number;
    written.name = card.state.pedal.name;
    written.pedalID = card.folder.pedalID;
    written.fitted = pedal.fitted == true;
    written.fitError = pedal.fitError;
    written.flag = pedal.flag;
    // Adding the card saves the night's record.
    auto adding = background([work, written]() mutable {
        work.addCard(written);
        return work;
    });
    work = co_await adding;
    checkpoint();
    queueListenPage(work);
    night = std::move(work);
    readLibrary();
    co_return Event::cardWritten(written.name);
}

} // namespace OxbaneStudio
