#pragma once
// The pedal page's demo block: the heading, the note while there is no demo, and a row per demo with
// its play/stop button, title, length and line, and, in the row that loops, the footswitch (Ctrl+B)
// that bypasses the pedal. Looping and bypassing are the effects host's; the rows follow it.
#include "OxbaneStudio/Model/EffectsHost/PedalDetailsSubject.h"

#include <QWidget>

class QVBoxLayout;

namespace OxbaneStudio {

class DemoCuts;
class EffectsRack;
class StudioText;
class WrappedText;

class DemoBlock : public QWidget {
public:
    DemoBlock(EffectsRack& rack, PedalDetailsSubject subject, DemoCuts& cuts, QWidget* parent = nullptr);

    // What a row's button does: loops the demo through the pedal, or stops it when it loops.
    void play(const std::string& demo);
    // The footswitch: the demo pedal on or bypassed.
    void stomp();

private:
    void refresh();

    EffectsRack& rack_;
    PedalDetailsSubject subject_;
    DemoCuts& cuts_;
    WrappedText* note_;
    QVBoxLayout* rows_;
    QString shown_;
};

}  // namespace OxbaneStudio
