#pragma once
// The Exports screen: what the song's exports folder holds, newest first; each package's loudness
// measured once in the background and graded against the chosen delivery target; the package the
// last export wrote marked with a pulsing dot; a way to show an entry in the file manager.

#include "RuruvavOzed/Export/ExportLoudness.h"

#include <QDateTime>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace OxbaneStudio {

class AppModel;
class StudioPicker;

class ExportsView : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* targetKey = "exportLoudnessTarget";

    explicit ExportsView(AppModel& model, QWidget* parent = nullptr);

    // Opens the file manager with the entry selected; tests put their own in its place.
    static std::function<void(const std::filesystem::path&)>& reveal();

    // The entries as the folder was last listed, newest first.
    const std::vector<std::filesystem::path>& items() const { return items_; }
    QString targetID() const;
    void setTargetID(const QString& id);
    // Lists the folder again on a worker, the list showing what was listed before until it is back,
    // and measures what is not known yet.
    void reload();
    // Whether a listing is on its way.
    bool isReading() const { return listing_ != listed_; }
    // Clears the fresh mark when `entry` carries it.
    void seen(const std::filesystem::path& entry);
    // True while any measurement of this screen is queued or running.
    bool measuring() const { return !pending_.empty(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // An entry of the folder as it was listed.
    struct Entry {
        QDateTime modified;
        bool folder = false;
    };
    struct Listing;
    // The folder's entries newest first, with what the loudness cache knows of its package folders;
    // sweeps the leftovers of killed exports first when `sweep`. Runs on a worker.
    static Listing list(const std::filesystem::path& exports, bool sweep);
    void take(Listing listing);
    void measure(const std::vector<std::filesystem::path>& folders);
    void rebuildList();
    QWidget* makeRow(const std::filesystem::path& entry);
    QWidget* loudnessLine(const std::string& key, QWidget* parent);

    AppModel& model_;
    StudioPicker* picker_;
    QLabel* note_;
    QScrollArea* scroll_;
    QVBoxLayout* list_;
    std::vector<std::filesystem::path> items_;
    std::map<std::filesystem::path, Entry> entries_;
    uint64_t listing_ = 0, listed_ = 0;
    bool swept_ = false;
    std::map<std::string, RuruvavOzed::ExportLoudness> loudness_;
    std::map<std::string, std::string> unmeasured_;
    std::set<std::string> pending_;
    std::optional<std::string> lastBusy_;
    std::optional<std::filesystem::path> lastFresh_;
    bool shown_ = false;
};

} // namespace OxbaneStudio
