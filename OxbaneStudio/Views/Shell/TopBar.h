#pragma once
// The strip across the top of the main window: the brand at the left and, while a song is open, its
// name, tempo and key in the middle. The desktop draws the window's own title bar and buttons above it.
#include <QWidget>

#include <optional>

namespace OxbaneStudio {

class AppModel;

class TopBar : public QWidget {
public:
    static constexpr int barHeight = 44;
    static constexpr int brandInset = 78;   // where the brand row starts
    static constexpr int centreMargin = 270; // the song line keeps this much room on either side

    explicit TopBar(AppModel& model, QWidget* parent = nullptr);

    // What the middle of the bar shows of the open song: name ("Untitled" for none), "120 BPM", key.
    struct SongLine {
        QString name, tempo, key;
        bool operator==(const SongLine&) const = default;
    };
    static std::optional<SongLine> songLine(const AppModel& model);
    std::optional<SongLine> shownLine() const { return line_; }
    QWidget* brandRow() const { return brand_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    AppModel& model_;
    QWidget* brand_;
    std::optional<SongLine> line_;
};

}  // namespace OxbaneStudio
