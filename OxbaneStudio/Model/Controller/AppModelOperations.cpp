// Import: the importer does the work in the background on a copy of the document; this is the
// order, undo, busy text, progress, stop and messages around it.

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Controller/Background.h"

#include "RuruvavOzed/Import/Importer.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

// File names compared by Unicode code points after canonical composition: upper case before lower
// case, "T10" before "T2".
std::vector<uint> nameKey(const std::filesystem::path& file)
{
    const QList<uint> points =
        QString::fromStdString(file.filename().string()).normalized(QString::NormalizationForm_C).toUcs4();
    return {points.begin(), points.end()};
}

// "Riff.wav ends early: imported 5.0 s of 10.0 s." What a cut file gave is said, so that a take
// shorter than the file the user chose never passes for the whole of it.
std::string endedEarlyLine(const std::filesystem::path& file, const Importer::Shortfall& shortfall)
{
    const auto seconds = [&](std::int64_t frames) {
        return QString::number(double(frames) / double(shortfall.rate), 'f', 1).toStdString() + " s";
    };
    std::string line = file.filename().string() + " ends early: imported " + seconds(shortfall.frames);
    if (shortfall.declared > 0)
        line += " of " + seconds(shortfall.declared);
    return line + ".";
}

// A take file the import wrote, known by the inode it made as well as by its name.
struct WrittenTake {
    std::filesystem::path file;
    dev_t device = 0;
    ino_t node = 0;
};

WrittenTake writtenTake(std::filesystem::path file)
{
    struct stat info {};
    const bool known = ::lstat(file.c_str(), &info) == 0;
    return {std::move(file), known ? info.st_dev : 0, known ? info.st_ino : 0};
}

// The files of a stopped import go, each only while its name still holds the file the import wrote:
// the history is put back, so a recording or an import after the stop may take the same name for a
// file of its own, which a removal that comes late must leave alone. Take files are made exclusively,
// so a name that still holds the import's file holds no newer one. Waits on the disk: a worker's.
void removeWritten(const std::vector<WrittenTake>& takes)
{
    for (const WrittenTake& take : takes) {
        struct stat standing {};
        if (take.node != 0 && ::lstat(take.file.c_str(), &standing) == 0 && standing.st_dev == take.device &&
            standing.st_ino == take.node)
            ::unlink(take.file.c_str());
    }
}

struct ImportOutcome {
    SongDocument doc;
    std::size_t filledTracks = 0;
    std::vector<std::string> failures;
    std::vector<std::string> endedEarly; // files imported in part, said after the count
    std::vector<WrittenTake> written; // the take files of the files imported
    bool stopped = false;
};

} // namespace

std::vector<std::filesystem::path> AppModel::importOrder(std::vector<std::filesystem::path> files)
{
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return nameKey(a) < nameKey(b); });
    return files;
}

void AppModel::importAudio()
{
    if (!window.openFilesPanel)
        return;
    const std::vector<std::filesystem::path> files = window.openFilesPanel({"Import Audio at Bar 1", {}});
    if (!files.empty())
        importFiles(files);
}

void AppModel::importFiles(const std::vector<std::filesystem::path>& files)
{
    if (!doc || files.empty() || busy)
        return;
    stop();
    // A stopped import puts the history back as it was, with the oldest step the new one may push out.
    auto before = std::make_shared<EditHistory<Song>>(history);
    remember("Import");
    const std::shared_ptr<RenderCancel> cancel = beginStoppable("Importing\u2026");
    const std::function<void(double)> progress = busyReporter();

    const std::filesystem::path folder = doc->url;
    inBackground<ImportOutcome>(
        this,
        [copy = *doc, files, progress, cancel, longest = takeLimit()]() mutable {
            ImportOutcome outcome{std::move(copy), 0, {}, {}, {}, false};
            std::set<std::int64_t> filled;
            const std::vector<std::filesystem::path> ordered = importOrder(files);
            for (std::size_t i = 0; i < ordered.size() && !outcome.stopped; ++i) {
                const std::filesystem::path& file = ordered[i];
                const auto within = [&progress, i, n = ordered.size()](double fraction) {
                    progress((double(i) + fraction) / double(n));
                };
                std::optional<Importer::Shortfall> shortfall;
                const auto endedEarly = [&shortfall](const Importer::Shortfall& found) { shortfall = found; };
                bool cut = false;
                const auto cutAtTheLongest = [&cut](std::int64_t) { cut = true; };
                try {
                    for (const Take& take : Importer::importFile(
                             file, outcome.doc, {within, cancel.get(), endedEarly, longest, cutAtTheLongest})) {
                        filled.insert(take.track);
                        outcome.written.push_back(writtenTake(outcome.doc.audioURL() / take.file));
                    }
                    if (shortfall)
                        outcome.endedEarly.push_back(endedEarlyLine(file, *shortfall));
                    if (cut)
                        outcome.endedEarly.push_back(file.filename().string() + " lasts past 12 hours, the longest a song can last: imported its first 12 hours.");
                } catch (const ImportError& error) {
                    if (error.kind() == ImportError::Kind::stopped)
                        outcome.stopped = true;
                    else if (error.kind() == ImportError::Kind::unreadable)
                        outcome.failures.push_back(error.what()); // it names the file already
                    else
                        outcome.failures.push_back(file.filename().string() + ": " + error.what());
                } catch (const std::exception& error) {
                    outcome.failures.push_back(file.filename().string() + ": " + error.what());
                }
            }
            outcome.filledTracks = filled.size();
            // Stopped: what it wrote goes here, before the window is told.
            if (outcome.stopped)
                removeWritten(std::exchange(outcome.written, {}));
            return outcome;
        },
        [this, folder, before, cancel](ImportOutcome outcome) {
            setBusy(std::nullopt);
            // A stop asked before the result is taken in still counts: nothing of the import stays.
            // The files of one that had ended go on the take files' thread, ahead of the files of a
            // recording started next.
            if (outcome.stopped || cancel->isCancelled()) {
                if (!outcome.written.empty())
                    takeFiles_.start(Platform::Process::handedOver(
                        [written = std::move(outcome.written)] { removeWritten(written); }));
                if (!doc || doc->url != folder)
                    return;
                history = std::move(*before);
                setMessage("Import stopped.");
                emit changed();
                return;
            }
            // The result belongs to the song it was made from: another song opened meanwhile keeps
            // its own tracks (the imported files are left for the orphan sweep of that folder).
            if (!doc || doc->url != folder)
                return;
            doc = std::move(outcome.doc);
            resyncTracks();
            saveNow();
            pushParams();
            std::vector<std::string> lines = std::move(outcome.failures);
            if (lines.empty()) {
                const std::size_t n = outcome.filledTracks;
                lines.push_back("Imported " + std::to_string(n) + " track" + (n == 1 ? "" : "s") + " at bar 1.");
            }
            lines.insert(lines.end(), outcome.endedEarly.begin(), outcome.endedEarly.end());
            std::string text;
            for (const std::string& line : lines)
                text += (text.empty() ? "" : "  \u00b7  ") + line;
            setMessage(text);
            emit changed();
        },
        &busyJobs_);
}

} // namespace OxbaneStudio
