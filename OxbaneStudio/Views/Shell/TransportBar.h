#pragma once
// The strip that runs the song: back to bar 1, play or stop, record; the counters; the click's
// settings (on, sound, level, output pair); import and export. It shows the first of four arrangements
// that fits its width: one row, then two, then two with the click on the second row, then three.
#include "RuruvavOzed/Song/Song.h"

#include <QWidget>

#include <functional>

namespace Platform::ViewKit {
class RowArrangements;
}

namespace OxbaneStudio {

class AppModel;
class Counters;
class ExportButton;
class OutputPairPicker;
class StudioButton;
class StudioPicker;
class StudioSlider;
class ToggleChip;
class TransportButton;

class TransportBar : public QWidget {
public:
    explicit TransportBar(AppModel& model, QWidget* parent = nullptr);
    Platform::ViewKit::RowArrangements* arrangements() const { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void follow();

    AppModel& model_;
    Platform::ViewKit::RowArrangements* rows_;
    TransportButton* back_;
    TransportButton* play_;
    TransportButton* record_;
    Counters* counters_;
    ToggleChip* click_;
    StudioPicker* sound_;
    StudioSlider* level_;
    OutputPairPicker* output_;
    StudioButton* import_;
    ExportButton* export_;
};

}  // namespace OxbaneStudio
