#pragma once
// The page of one pedal, laid over the section while the effects host holds it as its details: the
// pedal in 3D to spin and play, what it is and where it comes from, the boards that hold it, demos
// of the dry take looping live through it, and the button that puts it on the current board or
// takes it off. Back (or Escape) closes it and stops the demo.
#include "OxbaneStudio/Model/EffectsHost/PedalDetailsSubject.h"

#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace OxbaneStudio {

class DemoCuts;
class EffectsRack;
class StudioButton;
class StudioText;
class WrappedText;

// Words as capsules, three to a row.
class FlowChips : public QWidget {
public:
    explicit FlowChips(const QStringList& words, QWidget* parent = nullptr);
    // The rows the words are cut into.
    static QList<QStringList> rows(const QStringList& words);
};

class PedalDetailsView : public QWidget {
public:
    PedalDetailsView(EffectsRack& rack, PedalDetailsSubject subject, QWidget* parent = nullptr);
    ~PedalDetailsView() override;

    const PedalDetailsSubject& subject() const { return subject_; }
    const DemoCuts& demos() const { return *demos_; }

    // Back: stops a playing demo and lets the host drop the page.
    void close();
    // What the board button does.
    void toggleBoard();
    bool onBoard() const;

    static QString kindWord(RuruvavOzed::PedalKind kind);
    // "The design …, N voices": the design line of the source row.
    static QString designLine(const std::string& id, size_t voices);
    // The names of the boards that hold the subject's pedal, in registry order.
    static QStringList boardsHolding(const EffectsRack& rack, const PedalDetailsSubject& subject);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* header();
    QWidget* hero();
    QWidget* facts();
    QWidget* source(const RuruvavOzed::Pedal& pedal);
    QWidget* bottom();
    void refresh();

    EffectsRack& rack_;
    PedalDetailsSubject subject_;
    DemoCuts* demos_;
    StudioText* boards_ = nullptr;
    StudioButton* boardButton_ = nullptr;
    WrappedText* note_ = nullptr;
};

}  // namespace OxbaneStudio
