#pragma once
// The FX screen's shelf of the plug-ins installed on this computer. Shown, it asks the host for a
// scan, which tries new plug-ins on a thread of its own: while it runs the shelf tells how far it
// has come and offers to stop it. Then each plug-in the scan listed has a button that puts it on
// the board, and on request the ones it left out are shown, each with its sentence.
#include <QWidget>

class QVBoxLayout;

namespace OxbaneStudio {

class EffectsRack;
class StudioButton;
class StudioText;

class PlugInShelf : public QWidget {
public:
    explicit PlugInShelf(EffectsRack& rack, QWidget* parent = nullptr);

    StudioText* progress() const { return progress_; }
    StudioButton* stopButton() const { return stop_; }
    StudioButton* leftOutButton() const { return leftOutButton_; }
    QWidget* plugIns() const { return plugIns_; }
    QWidget* leftOut() const { return leftOut_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void follow();
    // The scan's line and its Stop button.
    void followLine();
    void rebuild();

    EffectsRack& rack_;
    StudioText* progress_;
    StudioButton* stop_;
    StudioButton* leftOutButton_;
    QWidget* plugIns_;
    QWidget* leftOut_;
    bool showLeftOut_ = false;
    bool asked_ = false;
    QString shownRows_, shownLeftOut_;   // what the lists were last built from
};

}  // namespace OxbaneStudio
