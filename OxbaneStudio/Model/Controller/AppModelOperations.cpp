// Import: the importer does the work in the background on a copy of the document; this is the
// order, undo, busy text and messages around it.

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Controller/Background.h"

#include "RuruvavOzed/Import/Importer.h"

#include <QString>

#include <algorithm>
#include <set>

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

struct ImportOutcome {
    SongDocument doc;
    std::size_t filledTracks = 0;
    std::vector<std::string> failures;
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
    if (!doc || files.empty())
        return;
    stop();
    remember("Import");
    setBusy("Importing\u2026");

    const std::filesystem::path folder = doc->url;
    inBackground<ImportOutcome>(
        this,
        [copy = *doc, files]() mutable {
            ImportOutcome outcome{std::move(copy), 0, {}};
            std::set<std::int64_t> filled;
            for (const std::filesystem::path& file : importOrder(files)) {
                try {
                    for (const Take& take : Importer::importFile(file, outcome.doc))
                        filled.insert(take.track);
                } catch (const std::exception& error) {
                    outcome.failures.push_back(file.filename().string() + ": " + error.what());
                }
            }
            outcome.filledTracks = filled.size();
            return outcome;
        },
        [this, folder](ImportOutcome outcome) {
            setBusy(std::nullopt);
            // The result belongs to the song it was made from: another song opened meanwhile keeps
            // its own tracks (the imported files are left for the orphan sweep of that folder).
            if (!doc || doc->url != folder)
                return;
            doc = std::move(outcome.doc);
            resyncTracks();
            saveNow();
            pushParams();
            if (!outcome.failures.empty()) {
                std::string text;
                for (const std::string& line : outcome.failures)
                    text += (text.empty() ? "" : "  \u00b7  ") + line;
                setMessage(text);
            } else {
                const std::size_t n = outcome.filledTracks;
                setMessage("Imported " + std::to_string(n) + " track" + (n == 1 ? "" : "s") + " at bar 1.");
            }
            emit changed();
        });
}

} // namespace OxbaneStudio
