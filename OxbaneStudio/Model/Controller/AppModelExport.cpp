// The controller's export: the sheet's way in, the master binding it edits, and the background
// task that writes the package and brings the user to it; and the progress and stop of the long
// jobs that offer them (export, print, import, master match).

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Controller/Background.h"
#include "OxbaneStudio/Model/Controller/ProgressHandOver.h"

#include "RuruvavOzed/Boards/BoardChain.h"
#include "RuruvavOzed/Export/LoudnessTarget.h"
#include "RuruvavOzed/Export/SongExporter.h"

#include <QCoreApplication>
#include <QPointer>

#include <map>

namespace OxbaneStudio {

using namespace RuruvavOzed;

void AppModel::setBusy(std::optional<std::string> value)
{
    if (!value) {
        busyCancel_.reset();
        busyProgress = std::nullopt; // announced with the title below
    }
    if (busy == value && value)
        return;
    busy = std::move(value);
    emit changed();
}

std::shared_ptr<RenderCancel> AppModel::beginStoppable(std::string title)
{
    busyCancel_ = std::make_shared<RenderCancel>();
    busyProgress = 0.0;
    busy = std::move(title);
    emit changed();
    return busyCancel_;
}

std::function<void(double)> AppModel::busyReporter()
{
    QPointer<AppModel> self(this);
    std::weak_ptr<RenderCancel> job = busyCancel_;
    return ProgressHandOver::reporter([self, job](int percent) {
        const auto running = job.lock();
        if (self && running && self->busyCancel_ == running)
            self->publish(&AppModel::busyProgress, std::optional<double>(percent / 100.0));
    });
}

void AppModel::stopBusy()
{
    if (busyCancel_)
        busyCancel_->cancel();
}

bool AppModel::stopBusyAndWait(std::chrono::milliseconds limit)
{
    stopBusy();
    if (!busyJobs_.waitForDone(int(limit.count())))
        return false;
    // The job's end was posted to the main thread; delivered here, its clean-up and its message
    // come before the caller goes on, whether or not an event loop still runs.
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    return true;
}

void AppModel::beginExport()
{
    if (whenTakesIn([this] { beginExport(); }))
        return;
    if (!doc || doc->song.takes.empty())
        return;
    stop();
    publish(&AppModel::exportSheet, true);
}

void AppModel::exportPackage(const ExportOptions& options)
{
    // One long job at a time: a second would take the busy card, and its end would clear it under the first.
    if (!doc || busy)
        return;
    stop();
    if (whenTakesIn([this, options] { exportPackage(options); }))
        return;
    saveNow();

    // One chain per board, built here so that a board that cannot be prepared stops the export
    // before anything is written.
    auto chains = std::make_shared<std::map<QUuid, std::shared_ptr<BoardChain>>>();
    for (const Track& track : boardedTracks()) {
        const std::optional<Board> board = doc->song.board(track.id);
        if (!board || chains->count(board->id))
            continue;
        try {
            (*chains)[board->id] = std::make_shared<BoardChain>(*board, static_cast<double>(doc->song.sampleRate));
        } catch (const std::exception& error) {
            setMessage(std::string("\u26a0\ufe0e ") + error.what());
            return;
        }
    }
    const std::shared_ptr<RenderCancel> cancel = beginStoppable("Exporting\u2026");
    const std::function<void(double)> progress = busyReporter();

    SongDocument document = *doc;
    // Each print takes its board's chain while it runs: the export prints one track at a time.
    const Exporter::Print through = [chains, cancel, song = document.song](const Track& track, std::int64_t length,
                                                                           Exporter::DryAudio dry) {
        const std::optional<Board> board = song.board(track.id);
        const auto chain = board ? chains->find(board->id) : chains->end();
        if (chain == chains->end())
            return Exporter::TrackPrint{};
        auto print = std::make_shared<BoardChain::Stream>(*chain->second, length, std::move(dry), cancel.get());
        return Exporter::TrackPrint([print, owner = chain->second](std::size_t frames, float* out) {
            print->read(frames, out);
        });
    };

    struct Outcome {
        std::optional<ExportResult> result;
        std::string failure;
    };
    const std::filesystem::path folder = document.url;
    inBackground<Outcome>(
        this,
        [document = std::move(document), options, through, progress, cancel]() {
            Outcome outcome;
            try {
                outcome.result =
                    Exporter::exportSong(document, ExportPreset::pellor, true, options, through, progress, cancel.get());
            } catch (const std::exception& error) {
                outcome.failure = error.what();
            }
            return outcome;
        },
        [this, folder](Outcome outcome) { exportFinished(outcome.result, outcome.failure, folder); }, &busyJobs_);
}

void AppModel::exportFinished(const std::optional<ExportResult>& result, const std::string& failure,
                              const std::filesystem::path& folder)
{
    setBusy(std::nullopt);
    if (!result) {
        setMessage(failure);
        return;
    }
    std::string text = "Exported " + result->folder.filename().string();
    const Master master = masterBinding().get();
    if (doc && doc->url == folder && result->masterGain && master.on && master.gain != *result->masterGain) {
        Master matched = master;
        matched.gain = *result->masterGain;
        masterBinding().set(matched);
        if (result->masterLoudness && result->masterLoudness->integratedLUFS)
            text += " \u2014 master gain " + Master::dbText(masterBinding().get().gain) + ", " +
                    LoudnessTarget::number(*result->masterLoudness->integratedLUFS, 1, true) + " LUFS";
    }
    setMessage(text);
    publish(&AppModel::freshExport, std::optional<std::filesystem::path>(result->folder));
    setSection(StudioSection::exports);
}

} // namespace OxbaneStudio
