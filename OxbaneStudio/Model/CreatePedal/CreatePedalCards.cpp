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
    auto renamed = *night;
    std::optional<CaptureFolder> where;
    try {
        where = renamed.name(number, name, knobWords);
    } catch (const std::exception& error) {
        message = error.what();
        publish();
        return;
    }
    if (!where)
        return;
    night = renamed;
    if (const auto host = rack.lock()) {
        const auto registry = host->registry();
        const auto pedal = std::find_if(registry.pedals.begin(), registry.pedals.end(), [&where](const Pedal& p) {
            return p.capture && p.capture->pedalID() == where->pedalID;
        });
        const std::string given = CapturePedal::trimmed(name);
        if (pedal != registry.pedals.end() && !given.empty())
            host->renameCard(pedal->id, given);
    }
    queueListenPage(*night);
    publish();
}

std::optional<fs::path> CaptureSession::cardSoundURL(const SittingRecord::Card& card, SittingCardSound what) const
{
    if (!night)
        return std::nullopt;
    const auto where = night->cardFolder(card);
    if (!where)
        return std::nullopt;
    const auto captured = CaptureState::load(*where);
    if (!captured)
        return std::nullopt;
    fs::path file;
    switch (what) {
    case SittingCardSound::pass: {
        const auto keeper = captured->keeper();
        if (!keeper || !isInnerPath(keeper->file))
            return std::nullopt;
        file = where->url(keeper->file);
        break;
    }
    case SittingCardSound::hardware:
        file = where->reampURL(SittingNight::runName, *captured);
        break;
    case SittingCardSound::model:
        file = where->root / "analysis" / "model.wav";
        break;
    }
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return std::nullopt;
    return file;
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
