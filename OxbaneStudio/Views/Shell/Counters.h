#pragma once
// The transport bar's two position readouts, bar · beat and time, each a caption over a value in a
// column 96 points wide, 12 points apart. They follow the live playhead: a tick that changes neither
// text repaints nothing, and nothing else of the bar repaints for them.
#include "RuruvavOzed/Song/TempoGrid.h"

#include <QWidget>

namespace OxbaneStudio {

class AppModel;

class Counters : public QWidget {
public:
    static constexpr int columnWidth = 96;
    static constexpr int columnGap = 12;

    explicit Counters(AppModel& model, QWidget* parent = nullptr);
    QString barBeat() const { return barBeat_; }
    QString time() const { return time_; }
    QSize sizeHint() const override;

    // "12 · 3".
    static QString barBeatText(const RuruvavOzed::TempoGrid& grid, qint64 playhead);
    // "1:15.25": minutes and seconds, rounded to hundredths before they are split.
    static QString timeText(qint64 playhead, double sampleRate);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    AppModel& model_;
    QString barBeat_, time_;
};

}  // namespace OxbaneStudio
