// What the window shows of the disk and the audio system, read on a worker: the interfaces, the
// library's captures (unfinished ones, chains calibrated before, lenders of a dry take) and the
// sounds of the night's cards. Listing the interfaces may probe ALSA or JACK and the library is
// one capture.json per pedal: the window's thread waits for neither, it shows what was read last.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"

#include "RuruvavOzed/Engine/AudioDevices.h"
#include "RuruvavOzed/Song/QueuedFiles.h"

#include <QDateTime>

#include <algorithm>

namespace OxbaneStudio {

using namespace RuruvavOzed;
namespace fs = std::filesystem;

struct CaptureSession::Asked {
    fs::path library;
    std::optional<CaptureState> state;
    std::optional<SittingNight> night;
    uint64_t libraryRead = 0;
    std::optional<uint64_t> deviceRead; // the interfaces are listed too
};

struct CaptureSession::Reading {
    std::optional<std::vector<AudioDeviceInfo>> devices;
    std::optional<std::string> preferredUID;
    std::vector<CaptureState> unfinished;
    std::vector<CaptureChain> calibrated;
    std::vector<CaptureState> lenders;
    std::map<std::pair<int, std::string>, CardSounds> sounds;
};

namespace {

using Sound = CaptureSession::SittingCardSound;
using Sounds = std::array<std::optional<fs::path>, 3>;

// The other captures of the library whose keeper this one may borrow: same chain, calibrated in
// the last six hours, the take's file still there.
std::vector<CaptureState> lendersOf(const CaptureState& state, const std::vector<CaptureState>& all,
                                    const fs::path& library)
{
    std::vector<CaptureState> found;
    const auto now = QDateTime::currentDateTimeUtc();
    for (const auto& other : all) {
        if (other.pedal.id == state.pedal.id || other.chain.sampleRate != state.chain.sampleRate
            || other.chain.deviceUID != state.chain.deviceUID || other.chain.input != state.chain.input)
            continue;
        const auto keeper = other.keeper();
        if (!keeper || !other.calibration)
            continue;
        const auto calibrated = QDateTime::fromString(QString::fromStdString(other.calibration->date), Qt::ISODate);
        if (!calibrated.isValid() || calibrated.secsTo(now) >= 21600)
            continue;
        // The lender's id and file come from its capture.json: only a bare name and a path inside
        // its folder are followed.
        const auto lender = CaptureFolder::in(library, other.pedal.id);
        if (lender.root.empty() || !isInnerPath(keeper->file))
            continue;
        std::error_code error;
        if (!fs::exists(lender.url(keeper->file), error))
            continue;
        found.push_back(other);
    }
    return found;
}

// A card's three sounds that are on disk.
Sounds soundsOf(const SittingNight& night, const SittingRecord::Card& card)
{
    Sounds sounds;
    const auto where = night.cardFolder(card);
    if (!where)
        return sounds;
    const auto captured = CaptureState::load(*where);
    if (!captured)
        return sounds;
    for (const Sound what : CaptureSession::allCardSounds) {
        fs::path file;
        switch (what) {
        case Sound::pass: {
            const auto keeper = captured->keeper();
            if (!keeper || !isInnerPath(keeper->file))
                continue;
            file = where->url(keeper->file);
            break;
        }
        case Sound::hardware:
            file = where->reampURL(SittingNight::runName, *captured);
            break;
        case Sound::model:
            file = where->root / "analysis" / "model.wav";
            break;
        }
        std::error_code error;
        if (fs::is_regular_file(file, error))
            sounds[size_t(what)] = file;
    }
    return sounds;
}

} // namespace

CaptureSession::Reading CaptureSession::readAll(const Asked& asked)
{
    Reading read;
    if (asked.deviceRead) {
        read.devices.emplace();
        for (auto& info : AudioDevices::all())
            if (info.inputChannels() > 0 && info.outputChannels() > 0)
                read.devices->push_back(std::move(info));
        if (const auto preferred = AudioDevices::preferred())
            read.preferredUID = preferred->uid;
    }
    const auto all = CaptureFolder::all(asked.library);
    for (const auto& state : all) {
        if (!state.registered)
            read.unfinished.push_back(state);
        if (state.calibration)
            read.calibrated.push_back(state.chain);
    }
    if (asked.state)
        read.lenders = lendersOf(*asked.state, all, asked.library);
    if (asked.night)
        for (const auto& card : asked.night->record.cards)
            read.sounds[{card.number, card.pedalID}] = soundsOf(*asked.night, card);
    return read;
}

void CaptureSession::refresh()
{
    read(true);
}

void CaptureSession::readLibrary()
{
    read(false);
}

void CaptureSession::read(bool interfaces)
{
    Asked asked{library, state, night, ++libraryReads_, std::nullopt};
    if (interfaces)
        asked.deviceRead = ++deviceReads_;
    if (!QueuedFiles::onItsThread()) {
        take(readAll(asked), asked);
        return;
    }
    ++readsOnTheirWay_;
    // Runs on by itself from the event loop; it frees its frame when it ends.
    reading(std::move(asked), alive_);
}

QCoro::Task<> CaptureSession::reading(Asked asked, std::weak_ptr<bool> alive)
{
    // The capture just left, or a card just named, may still be on its way to the disk: the read
    // starts once it landed, so it never finds the older file.
    std::vector<fs::path> files(named_.begin(), named_.end());
    if (!saved_.empty())
        files.push_back(saved_);
    auto writes = landed(std::move(files));
    co_await writes;
    std::optional<Reading> read;
    if (const auto living = alive.lock(); living && *living) {
        const bool wanted = asked.libraryRead == libraryReads_ || (asked.deviceRead && *asked.deviceRead == deviceReads_);
        if (wanted) {
            auto work = background([asked] { return readAll(asked); });
            read = co_await work;
        }
    }
    const auto living = alive.lock();
    if (!living || !*living)
        co_return;
    --readsOnTheirWay_;
    if (read)
        take(std::move(*read), asked);
    else
        publish();
}

void CaptureSession::take(Reading read, const Asked& asked)
{
    if (asked.libraryRead == libraryReads_) {
        if (!state)
            unfinished = std::move(read.unfinished);
        calibrated_ = std::move(read.calibrated);
        lenders_ = std::move(read.lenders);
        lendersFor_ = asked.state ? lendersKey(*asked.state) : std::string();
        cardSounds_ = std::move(read.sounds);
    }
    if (read.devices && asked.deviceRead == deviceReads_) {
        devices = std::move(*read.devices);
        if (!device()) {
            const auto listed = std::find_if(devices.begin(), devices.end(),
                                             [&](const AudioDeviceInfo& d) { return read.preferredUID == d.uid; });
            if (listed != devices.end())
                pick(*listed);
            else if (!devices.empty())
                pick(devices.front());
        }
    }
    publish();
}

std::string CaptureSession::lendersKey(const CaptureState& of)
{
    return of.pedal.id + "\n" + std::to_string(of.chain.sampleRate) + "\n" + of.chain.deviceUID + "\n"
         + std::to_string(of.chain.input);
}

std::vector<CaptureState> CaptureSession::lendable() const
{
    // Lenders read for another capture or chain are no answer for this one.
    if (!state || lendersKey(*state) != lendersFor_)
        return {};
    return lenders_;
}

std::optional<fs::path> CaptureSession::cardSoundURL(const SittingRecord::Card& card, SittingCardSound what) const
{
    if (!night)
        return std::nullopt;
    const auto sounds = cardSounds_.find({card.number, card.pedalID});
    if (sounds == cardSounds_.end())
        return std::nullopt;
    return sounds->second[size_t(what)];
}

} // namespace OxbaneStudio
