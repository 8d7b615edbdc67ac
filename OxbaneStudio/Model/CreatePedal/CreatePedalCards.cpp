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
    // Built on the names still on their way, so that the night's record written now keeps them.
    auto renamed = namedNight_ ? *namedNight_ : *night;
    const auto where = renamed.rename(number, name);
    if (!where)
        return;
    const auto card = std::find_if(renamed.record.cards.begin(), renamed.record.cards.end(),
                                   [number](const SittingRecord::Card& c) { return c.number == number; });
    auto naming = std::make_shared<Naming>();
    naming->night = renamed.record.id;
    naming->number = number;
    naming->name = name;
    naming->given = card->name;
    naming->knobWords = knobWords;
    naming->where = *where;
    namedNight_ = renamed;
    namings_.push_back(naming);
    // The card's three files are written off the window's thread, each in order with the other writes
    // of it; the card takes its name once all of them are on the disk, and keeps the old one, saying
    // why, when one could not be written. Only the newest write of a file tells its failure: it fails
    // every naming still waiting for that file, whose bytes it held too.
    const std::weak_ptr<bool> alive = alive_;
    const auto queue = [this, &naming, &alive](const fs::path& file, std::function<void()> write) {
        named_.insert(file);
        naming->waiting.insert(file);
        QueuedFiles::shared().start(file, std::move(write), [this, alive, file](const std::string& why) {
            if (const auto living = alive.lock(); !living || !*living)
                return;
            for (const auto& waiting : namings_)
                if (waiting->waiting.count(file) && !waiting->failure)
                    waiting->failure = why;
        });
        QueuedFiles::shared().afterWrites(file, [this, alive, naming, file] {
            if (const auto living = alive.lock(); !living || !*living)
                return;
            naming->waiting.erase(file);
            if (naming->waiting.empty())
                settleNaming(naming);
        });
    };
    const std::string given = naming->given;
    const std::optional<std::string> words = knobWords;
    queue(where->stateURL(), [where = *where, given, words] { SittingNight::nameCapture(where, given, words); });
    if (!CapturePedal::trimmed(name).empty())
        queue(PedalProfile::url(where->root), [where = *where, given] { SittingNight::nameProfile(where, given); });
    queue(renamed.recordURL(), [snapshot = renamed] { snapshot.save(); });
}

void CaptureSession::settleNaming(const std::shared_ptr<Naming>& naming)
{
    namings_.erase(std::remove(namings_.begin(), namings_.end(), naming), namings_.end());
    const auto cardOf = [&naming](SittingNight& of) {
        const auto found = std::find_if(of.record.cards.begin(), of.record.cards.end(),
                                        [&naming](const SittingRecord::Card& c) { return c.number == naming->number; });
        return found == of.record.cards.end() ? nullptr : &*found;
    };
    // A night left meanwhile keeps what its files say.
    SittingRecord::Card* shown = night && night->record.id == naming->night ? cardOf(*night) : nullptr;
    if (naming->failure) {
        message = "The card could not be saved: " + *naming->failure;
        // The names still on their way are built on the card's old name again.
        if (SittingRecord::Card* pending = namedNight_ ? cardOf(*namedNight_) : nullptr; pending && shown)
            pending->name = shown->name;
    } else if (shown) {
        shown->name = naming->given;
        if (const auto it = sittingCards.find(naming->number);
            it != sittingCards.end() && it->second.folder.pedalID == naming->where.pedalID) {
            // A card written again later (a redo) keeps its name and words.
            SittingNight::nameState(it->second.state, naming->given, naming->knobWords);
        }
        if (const auto host = rack.lock()) {
            const auto registry = host->registry();
            const auto pedal = std::find_if(registry.pedals.begin(), registry.pedals.end(), [&naming](const Pedal& p) {
                return p.capture && p.capture->pedalID() == naming->where.pedalID;
            });
            const std::string trimmed = CapturePedal::trimmed(naming->name);
            if (pedal != registry.pedals.end() && !trimmed.empty())
                host->renameCard(pedal->id, trimmed);
        }
        // A page that could not be written is no failure of the naming: the night's files hold it.
        night->queueListenPage({});
    }
    if (namings_.empty())
        namedNight_.reset();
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
