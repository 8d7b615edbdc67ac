#pragma once
// The strip with the song's own settings: name, tempo (typed or tapped), time signature, count-in and
// key. Tempo and signature lock once the song holds a take. Every edit goes through the controller's
// song binding, which keeps the values in range and saves the song; none is an undo step.
#include "RuruvavOzed/Song/Song.h"

#include <QWidget>

#include <functional>

class QLineEdit;

namespace Platform::ViewKit {
class RowArrangements;
}

namespace OxbaneStudio {

class AppModel;
class KeyMenu;
class StudioButton;
class StudioPicker;
class StudioStepper;
class StudioText;

class SongBar : public QWidget {
public:
    static const QString lockedHelp;
    static const QString unlockedHelp;

    explicit SongBar(AppModel& model, QWidget* parent = nullptr);
    Platform::ViewKit::RowArrangements* arrangements() const { return rows_; }

    // "Count-in 2 bars", "Count-in 1 bar".
    static QString countInLabel(qint64 bars);
    // The tempo as the field shows it: 0 to 2 decimals in the user's locale.
    static QString tempoText(double bpm);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void commitTempo();

    AppModel& model_;
    Platform::ViewKit::RowArrangements* rows_;
    QLineEdit* name_;
    QLineEdit* tempo_;
    StudioButton* tap_;
    StudioPicker* numerator_;
    StudioPicker* denominator_;
    QWidget* tempoGroup_;
    QWidget* signatureGroup_;
    StudioText* lock_;
    StudioStepper* countIn_;
    KeyMenu* key_;
};

}  // namespace OxbaneStudio
