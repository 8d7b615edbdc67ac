// The night's cards once the pedals are captured: their names and knob words, their three sounds,
// the listening page and the night's folder.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"
#include "Platform/Process/UserEnvironment.h"
#include "RuruvavOzed/Fitting/PedalProfile.h"
#include "RuruvavOzed/Song/QueuedFiles.h"

#include <QUrl>

namespace OxbaneStudio {

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

void openWithDesktop(const fs::path& file)
{
    Platform::Process::openWithDesktop(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

} // namespace

std::string_view CaptureSession::phrase(SittingCardSound sound)
{
    switch (sound) {
    case SittingCardSound::pass:
        return "the pass";
    case SittingCardSound::hardware:
        return "the hardware";
    case SittingCardSound::model:
        return "the model";
    }
    return {};
}

void CaptureSession::nameCard(int number, const std::string& name, const std::string& knobWords)
{
    if (activity.isBusy() || !night)
        return;
    auto renamed = *night;
    const auto where = renamed.rename(number, name);
    if (!where)
        return;
    night = renamed;
    const auto card = std::find_if(night->record.cards.begin(), night->record.cards.end(),
                                   [number](const SittingRecord::Card& c) { return c.number == number; });
    const std::string given = card->name;
    const std::optional<std::string> words = knobWords;
    // The card's name shows at once; its three files are written off the window's thread, each in
    // order with the other writes of it, and a write that failed says so where the cards are.
    const auto failed = [this, alive = std::weak_ptr<bool>(alive_)](const std::string& why) {
        if (const auto living = alive.lock(); !living || !*living)
            return;
        message = "The card could not be saved: " + why;
        publish();
    };
    const auto queue = [this, &failed](const fs::path& file, std::function<void()> write) {
        named_.insert(file);
        QueuedFiles::shared().start(file, std::move(write), failed);
    };
    queue(where->stateURL(), [where = *where, given, words] { SittingNight::nameCapture(where, given, words); });
    if (!CapturePedal::trimmed(name).empty())
        queue(PedalProfile::url(where->root), [where = *where, given] { SittingNight::nameProfile(where, given); });
    queue(night->recordURL(), [snapshot = *night] { snapshot.save(); });
    if (const auto it = sittingCards.find(number); it != sittingCards.end() && it->second.folder.pedalID == where->pedalID) {
        // A card written again later (a redo) keeps its name and words.
        SittingNight::nameState(it->second.state, given, words);
    }
    if (const auto host = rack.lock()) {
        const auto registry = host->registry();
        const auto pedal = std::find_if(registry.pedals.begin(), registry.pedals.end(), [&where](const Pedal& p) {
            return p.capture && p.capture->pedalID() == where->pedalID;
        });
        const std::string trimmed = CapturePedal::trimmed(name);
        if (pedal != registry.pedals.end() && !trimmed.empty())
            host->renameCard(pedal->id, trimmed);
    }
    queueListenPage(*night);
    publish();
    readLibrary();
}

void CaptureSession::listenCard(const SittingRecord::Card& card, SittingCardSound what)
{
    const auto file = cardSoundURL(card, what);
    if (!file)
        return;
    listen(*file, card.name + " \u2014 " + std::string(phrase(what)), night->record.chain);
}

void CaptureSession::openListenPage()
{
    if (!night)
        return;
    const auto page = night->listenURL();
    // The page of the night's last change may still be on its way to the disk: it opens once it is there.
    RuruvavOzed::QueuedFiles::shared().afterWrites(page, [this, page, alive = std::weak_ptr<bool>(alive_)] {
        std::error_code error;
        if (alive.expired() || !fs::is_regular_file(page, error))
            return;
        (workspace.open ? workspace.open : openWithDesktop)(page);
    });
}

void CaptureSession::queueListenPage(const SittingNight& of)
{
    of.queueListenPage([this, alive = std::weak_ptr<bool>(alive_)](const std::string& why) {
        if (const auto living = alive.lock(); !living || !*living)
            return;
        message = "The listening page could not be written: " + why;
        publish();
    });
}

void CaptureSession::revealNight()
{
    if (!night)
        return;
    // Without the window's file browser, the desktop opens the folder itself.
    (workspace.reveal ? workspace.reveal : openWithDesktop)(night->folder);
}

} // namespace OxbaneStudio
