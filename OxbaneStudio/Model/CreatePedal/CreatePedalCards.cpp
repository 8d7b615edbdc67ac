// The night's cards once the pedals are captured: their names and knob words, their three sounds,
// the listening page and the night's folder.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"
#include "Platform/Process/UserEnvironment.h"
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
    // The card's files (its pedal's capture.json and profile, the night's sitting.json) are written
    // together off the window's thread, in order with the night's other namings: the card takes its
    // name once they are all on the disk, and keeps the old one in every file, saying why, when one
    // could not be written. A write not begun gives way to the next one, so each write carries
    // every naming still on its way.
    std::vector<SittingNight::CardNaming> carried;
    std::vector<std::shared_ptr<std::atomic<bool>>> landed;
    for (const auto& waiting : namings_) {
        if (waiting->night != naming->night)
            continue; // its own night's writes carry it
        carried.push_back({waiting->where, waiting->name, waiting->knobWords});
        landed.push_back(waiting->landed);
    }
    const fs::path record = renamed.recordURL();
    named_.insert(record);
    const std::weak_ptr<bool> alive = alive_;
    QueuedFiles::shared().start(
        record,
        [snapshot = renamed, carried = std::move(carried), landed = std::move(landed)] {
            snapshot.nameTogether(carried);
            for (const auto& flag : landed)
                *flag = true;
        },
        [this, alive, id = naming->night](const std::string& why) {
            if (const auto living = alive.lock(); !living || !*living)
                return;
            // The newest write failed, every file then as the last write that landed left it: a
            // naming an older write carried is in them, the others are not. (An older write ended
            // before the newest began: they share one writer.)
            for (const auto& waiting : namings_)
                if (waiting->night == id && !*waiting->landed && !waiting->failure)
                    waiting->failure = why;
        });
    QueuedFiles::shared().afterWrites(record, [this, alive, naming] {
        if (const auto living = alive.lock(); !living || !*living)
            return;
        settleNaming(naming);
    });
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
        message = *naming->failure;
        // The names still on their way are built on the card's old name again.
        if (SittingRecord::Card* pending = namedNight_ ? cardOf(*namedNight_) : nullptr; pending && shown)
            pending->name = shown->name;
    } else if (shown) {
        shown->name = naming->given;
        if (const auto it = sittingCards.find(naming->number);
            it != sittingCards.end() && it->second.folder.pedalID == naming->where.pedalID) {
            // A card written again later (a redo) keeps its name and words.
            SittingNight::nameState(it->second.state, naming->name, naming->knobWords);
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
    // The page of the night's last change may still be on its way to the disk, or wait for a card's
    // naming to land first: it opens once it is there.
    const std::weak_ptr<bool> alive = alive_;
    QueuedFiles::shared().afterWrites(night->recordURL(), [this, page, alive] {
        if (alive.expired())
            return;
        QueuedFiles::shared().afterWrites(page, [this, page, alive] {
            std::error_code error;
            if (alive.expired() || !fs::is_regular_file(page, error))
                return;
            (workspace.open ? workspace.open : openWithDesktop)(page);
        });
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
